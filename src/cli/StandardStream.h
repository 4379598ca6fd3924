// "-" as a file argument: standard input where a command reads a file, standard output where it
// writes one file. Standard input can be read once only, so a command line that names it twice
// (diff - -, or a FILE of - with --key -) is refused before anything is read.
#pragma once

#include <cstddef>
#include <string>

#include "platform/FileIo.h"

namespace tkx::cli {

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

}  // namespace tkx::cli
