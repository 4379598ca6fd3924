// On Windows an output file is a regular file or none: it is replaced safely. A folder is never
// written; the console and pipes are written through the program's standard streams instead.
#include "platform/OutputFile.h"

#include <cerrno>

namespace tkx::platform {
namespace {

bool IsFolder(const std::string& path, WriteResult& refusal) {
    FileStatus st;
    if (CurrentFileSystem().Stat(path, st) != 0) {
        if (errno == ENOENT) return false;
        refusal = {WriteStatus::Failed, errno};
        return true;
    }
    if (st.kind == FileKind::File) return false;
    refusal = {WriteStatus::NotAFile, st.kind == FileKind::Folder ? EISDIR : 0};
    return true;
}

}  // namespace

WriteResult WriteOutputFile(const std::string& path, const Content& data,
                            std::optional<FileMode> mode, Owner owner) {
    WriteResult refusal;
    if (IsFolder(path, refusal)) return refusal;
    return WriteFileSafely(path, data, mode, owner);
}

WriteResult CheckOutputFile(const std::string& path, Owner owner) {
    WriteResult refusal;
    if (IsFolder(path, refusal)) return refusal;
    return CheckReplaceable(path, owner);
}

}  // namespace tkx::platform
