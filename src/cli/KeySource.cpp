#include "cli/KeySource.h"

#include <cerrno>
#include <utility>

#include "cli/Messages.h"
#include "platform/Console.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"

namespace tkx::cli {
namespace {

// The key of the environment; empty when there is none.
std::string KeyVariable() { return platform::EnvironmentText(kKeyVariable); }

std::string LineError(int error) {
    if (error < 0) return Format(Tr("longer than {1} bytes"), {std::to_string(kKeyLineLimit)});
    return platform::ErrorText(error);
}

KeyText FromStandardInput() {
    KeyText key{true, {}, Tr("standard input"), {}};
    constexpr int kStandardInput = 0;
    // Messages are gathered until the end; the question of a console must be seen now.
    const int error = platform::IsConsole(kStandardInput)
                          ? platform::ReadUnseenLine(Tr("Key: "), key.text, kKeyLineLimit)
                          : platform::ReadLine(kStandardInput, key.text, kKeyLineLimit);
    if (error != 0) {
        key.error = Format(Tr("cannot read the key from standard input: {1}"), {LineError(error)});
    }
    return key;
}

KeyText FromFile(const std::string& option, const std::string& path) {
    KeyText key{true, {}, option + " " + path, {}};
    platform::FileSystem& fs = platform::RealFileSystem();
    // A FIFO is welcome here (--key-file <(pass show ...)): it is read up to the line end.
    const int fd = fs.Open(path, platform::open_flag::kRead, 0);
    int error = fd < 0 ? errno : 0;
    platform::FileStatus st;
    // Where a folder cannot be opened as a file (Windows), it is still called a folder.
    if (fd < 0 && fs.Stat(path, st) == 0 && st.kind == platform::FileKind::Folder) error = EISDIR;
    if (error == 0 && fs.StatOpen(fd, st) != 0) error = errno;
    if (error == 0 && st.kind == platform::FileKind::Folder) error = EISDIR;
    if (error == 0) error = platform::ReadLine(fd, key.text, kKeyLineLimit);
    if (fd >= 0) fs.Close(fd);
    if (error != 0) {
        key.error = Format(Tr("cannot read the key file {1}: {2}"), {path, LineError(error)});
    }
    return key;
}

}  // namespace

bool KeyGiven(const Arguments& args, const KeyOptionNames& names) {
    return args.Has(names.key) || args.Has(names.keyFile) || !KeyVariable().empty();
}

KeyText ReadKeyText(const Arguments& args, const KeyOptionNames& names) {
    if (const auto key = args.Value(names.key)) {
        if (*key == "-") return FromStandardInput();
        return {true, *key, names.key, {}};
    }
    if (const auto path = args.Value(names.keyFile)) return FromFile(names.keyFile, *path);
    if (std::string value = KeyVariable(); !value.empty()) {
        return {true, std::move(value), kKeyVariable, {}};
    }
    return {};
}

}  // namespace tkx::cli
