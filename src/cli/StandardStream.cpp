/*
 * Handles the "-" argument: the names used in messages, a bounded read of stdin, and how a
 * configuration input is read and whether it counts as encrypted.
 */
#include "cli/StandardStream.h"

#include <cerrno>
#include <cstdio>

#include "cli/Messages.h"
#include "config/EncryptedFile.h"

namespace tkx::cli {

bool IsStandardStream(const std::string& path) { return path == kStandardStream; }

std::string InputName(const std::string& path) {
    return IsStandardStream(path) ? Tr("standard input") : path;
}

std::string OutputName(const std::string& path) {
    return IsStandardStream(path) ? Tr("standard output") : path;
}

platform::ReadResult ReadStandardInput(std::size_t limit) {
    platform::ReadResult result;
    char buffer[16384];
    for (;;) {
        // At most limit+1 bytes are ever taken in all, so a stream of exactly `limit` bytes is
        // accepted and a longer one refused. For example, with limit 10, an eleventh byte read
        // gives TooLarge.
        const std::size_t room = limit + 1 - result.data.size();
        const std::size_t n = std::fread(buffer, 1, std::min(room, sizeof buffer), stdin);
        result.data.append(buffer, n);
        if (result.data.size() > limit) {
            return {{}, platform::ReadStatus::TooLarge, 0};
        }
        if (n == 0 || std::feof(stdin)) break;
    }
    // After a stream error errno may be 0, and EIO is reported then.
    if (std::ferror(stdin)) return {{}, platform::ReadStatus::Failed, errno != 0 ? errno : EIO};
    return result;
}

InputFile ReadConfigurationInput(const std::string& path) {
    if (IsStandardStream(path)) {
        InputFile input{ReadStandardInput(), false};
        // Standard input is first read up to the text limit. Once its start shows an encrypted
        // file, it is cut to the encrypted read limit, the same amount a named .cry file gets from
        // ReadFileStart.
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

}  // namespace tkx::cli
