/*
 * Reads up to `limit` leading bytes of a file with one fread; the FILE is owned by a unique_ptr
 * whose deleter closes it on every return.
 */
#include "config/FileHead.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace tkx::config {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

FileHead ReadFileHead(const std::string& fileName, std::size_t limit) {
    FileHead head;
    // Cleared so LastError reports this open or read, falling back to EIO when the failing call
    // leaves errno at 0.
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        head.error = LastError();
        return head;
    }
    head.bytes.resize(limit);
    const std::size_t count = std::fread(head.bytes.data(), 1, limit, file.get());
    if (std::ferror(file.get())) {
        head.error = LastError();
        head.bytes.clear();
        return head;
    }
    head.bytes.resize(count);
    return head;
}

}  // namespace tkx::config
