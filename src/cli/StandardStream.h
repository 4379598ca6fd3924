// "-" as a file argument: standard input where a command reads a file, standard output where it
// writes one file. Standard input can be read once only, so a command line that names it twice
// (diff - -, or a FILE of - with --key -) is refused before anything is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/Arguments.h"
#include "platform/FileIo.h"

namespace tkx::cli {

struct Command;

inline constexpr const char* kStandardStream = "-";

bool IsStandardStream(const std::string& path);

// How messages name an input or output: "standard input" for "-", else the path itself.
std::string InputName(const std::string& path);
std::string OutputName(const std::string& path);

// All of standard input, at most `limit` bytes: a longer stream is refused as a larger file is
// (ReadStatus::TooLarge), having read no more than one byte past the limit.
platform::ReadResult ReadStandardInput(std::size_t limit = platform::kTextFileLimit);

// An input file read for a configuration: a named file whose name ends in .cry (any letter case)
// is encrypted and read as far as that format is ever read; standard input, which has no name,
// is encrypted when it starts with the signature line of an encrypted file.
struct InputFile {
    platform::ReadResult read;
    bool encrypted = false;
};
InputFile ReadConfigurationInput(const std::string& path);

// The arguments of a command line that read standard input, in the order given: a positional
// input file of "-", a key option of "-" (--key -) and an option naming a file to read
// (Completes::InputFile) as "-". Each is named as a message names it ("FILE", "B", "--key").
std::vector<std::string> StandardInputReaders(const Command& command, const Arguments& args);

// When standard input is named more than once: the message that says so; otherwise nothing.
std::optional<std::string> StandardInputNamedTwice(const Command& command, const Arguments& args);

}  // namespace tkx::cli
