#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "platform/FileSystem.h"

namespace tkx::platform {
namespace {

// The process's own standard streams under their file names. Their /proc links name the open
// file (a pipe, a terminal, or the file the shell opened), so they are written through, never
// replaced.
bool IsStandardStream(const std::string& path) {
    constexpr std::string_view kStreams[] = {"/dev/stdout", "/dev/stderr"};
    constexpr std::string_view kFolders[] = {"/dev/fd/", "/proc/self/fd/"};
    for (const std::string_view stream : kStreams) {
        if (path == stream) return true;
    }
    for (const std::string_view folder : kFolders) {
        if (path.size() > folder.size() &&
            std::string_view(path).substr(0, folder.size()) == folder &&
            path.find_first_not_of("0123456789", folder.size()) == std::string::npos) {
            return true;
        }
    }
    return false;
}

// The path a chain of symbolic links ends at (the path itself when it is no link); a relative
// link is taken from the folder that holds it.
std::string LinkTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const auto slash = path.rfind('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = std::move(target);
    }
    return path;
}

bool IsWrittenThrough(FileKind kind) {
    return kind == FileKind::Fifo || kind == FileKind::CharacterDevice;
}

// Writes into an existing FIFO, device or stream as it is, without a rename.
WriteResult WritePlainly(const std::string& path, const Content& data, bool stream) {
    FileSystem& fs = CurrentFileSystem();
    const int fd = fs.Open(
        path, open_flag::kWrite | open_flag::kNoTerminal | (stream ? open_flag::kAppend : 0), 0);
    if (fd < 0) return {WriteStatus::Failed, errno};
    int error = 0;
    FileStatus st;
    if (fs.StatOpen(fd, st) != 0) {
        error = errno;
    } else if (!stream && !IsWrittenThrough(st.kind)) {
        error = -1;  // another file took the name meanwhile
    } else {
        error = WriteWhole(fd, data);
    }
    if (fs.Close(fd) != 0 && error == 0) error = errno;
    if (error == -1) return {WriteStatus::NotAFile, 0};
    return {error == 0 ? WriteStatus::Ok : WriteStatus::Failed, error};
}

// What writing the path would do, before anything is written.
enum class Way { Stream, Replace, Through, Refused };

Way WayOf(const std::string& path, Owner owner, WriteResult& refusal, FileStatus& st) {
    if (IsStandardStream(path)) return Way::Stream;
    if (CurrentFileSystem().Stat(path, st) != 0) {
        // No file, or a link to none: the file is made where the link points.
        if (errno != ENOENT) {
            refusal = {WriteStatus::Failed, errno};
            return Way::Refused;
        }
        return Way::Replace;
    }
    if (st.kind == FileKind::File) return Way::Replace;
    if (owner == Owner::OursOnly && st.kind == FileKind::Fifo && st.owner != EffectiveUser()) {
        refusal = {WriteStatus::NotReplaceable, EPERM, true};
        return Way::Refused;
    }
    if (IsWrittenThrough(st.kind)) return Way::Through;
    refusal = {WriteStatus::NotAFile, st.kind == FileKind::Folder ? EISDIR : 0};
    return Way::Refused;
}

}  // namespace

WriteResult WriteOutputFile(const std::string& path, const Content& data,
                            std::optional<FileMode> mode, Owner owner) {
    WriteResult refusal;
    FileStatus st;
    switch (WayOf(path, owner, refusal, st)) {
        case Way::Stream:
            return WritePlainly(path, data, true);
        case Way::Replace:
            return WriteFileSafely(LinkTarget(path), data, mode, owner);
        case Way::Through:
            return WritePlainly(path, data, false);
        case Way::Refused:
            break;
    }
    return refusal;
}

WriteResult CheckOutputFile(const std::string& path, Owner owner) {
    WriteResult refusal;
    FileStatus st;
    switch (WayOf(path, owner, refusal, st)) {
        case Way::Stream:
        case Way::Through:
            return {};
        case Way::Replace:
            return CheckReplaceable(LinkTarget(path), owner);
        case Way::Refused:
            break;
    }
    return refusal;
}

}  // namespace tkx::platform
