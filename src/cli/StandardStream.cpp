#include "cli/StandardStream.h"

#include <cerrno>
#include <cstdio>

#include "cli/Commands.h"
#include "config/EncryptedFile.h"

namespace tkx::cli {

bool IsStandardStream(const std::string& path) { return path == kStandardStream; }

std::string InputName(const std::string& path) {
    return IsStandardStream(path) ? "standard input" : path;
}

std::string OutputName(const std::string& path) {
    return IsStandardStream(path) ? "standard output" : path;
}

platform::ReadResult ReadStandardInput(std::size_t limit) {
    platform::ReadResult result;
    char buffer[16384];
    for (;;) {
        const std::size_t room = limit + 1 - result.data.size();
        const std::size_t n = std::fread(buffer, 1, std::min(room, sizeof buffer), stdin);
        result.data.append(buffer, n);
        if (result.data.size() > limit) {
            return {{}, platform::ReadStatus::TooLarge, 0};
        }
        if (n == 0 || std::feof(stdin)) break;
    }
    if (std::ferror(stdin)) return {{}, platform::ReadStatus::Failed, errno != 0 ? errno : EIO};
    return result;
}

InputFile ReadConfigurationInput(const std::string& path) {
    if (IsStandardStream(path)) {
        InputFile input{ReadStandardInput(), false};
        input.encrypted = input.read.ok() && config::HeaderStart(input.read.data).has_value();
        if (input.encrypted && input.read.data.size() > config::kEncryptedReadLimit) {
            input.read.data.resize(config::kEncryptedReadLimit);
        }
        return input;
    }
    if (config::HasEncryptedExtension(path)) {
        return {platform::ReadFileStart(path, config::kEncryptedReadLimit), true};
    }
    return {platform::ReadWholeFile(path), false};
}

std::vector<std::string> StandardInputReaders(const Command& command, const Arguments& args) {
    std::vector<std::string> readers;
    const std::vector<Positional> kinds = PositionalArguments(command);
    for (std::size_t i = 0; i < args.positional.size() && i < kinds.size(); ++i) {
        const Positional& kind = kinds[i];
        if ((kind.what == Positional::Input || kind.what == Positional::Table) &&
            IsStandardStream(args.positional[i])) {
            readers.push_back(kind.name);
        }
    }
    for (const OptionSpec& option : command.options) {
        const bool readsDash = option.completes == Completes::InputFile || IsKeyOption(option);
        if (readsDash && args.Value(option.name) == kStandardStream) readers.push_back(option.name);
    }
    return readers;
}

std::optional<std::string> StandardInputNamedTwice(const Command& command, const Arguments& args) {
    const std::vector<std::string> readers = StandardInputReaders(command, args);
    if (readers.size() < 2) return std::nullopt;
    std::string names;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == readers.size() ? " and " : ", ") + readers[i];
    }
    return names + " each name standard input (-), which can be read only once";
}

}  // namespace tkx::cli
