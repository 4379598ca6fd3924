// Where the key of an encrypted file comes from: --key KEY, --key-file PATH (its first line),
// --key - (one line of standard input, not echoed on a terminal) or, without a key option, the
// environment variable TKX40_KEY. The text is the same whatever its source: what --key would
// hold.
#pragma once

#include <string>

#include "cli/Arguments.h"

namespace tkx::cli {

inline constexpr const char* kKeyVariable = "TKX40_KEY";

// The longest key line read from a file or standard input.
inline constexpr std::size_t kKeyLineLimit = 4096;

struct KeyText {
    bool given = false;  // a key option or the variable is there
    std::string text;    // the key as typed (UTF-8), when read
    std::string source;  // for messages: "--key", "--key-file PATH", "standard input", ...
    std::string error;   // why it could not be read; empty when read
};

// The options that give one key: "--key" and "--key-file" for the file of most commands,
// "--key-a" and "--key-a-file" for the first file of a command that reads two.
struct KeyOptionNames {
    std::string key = "--key";
    std::string keyFile = "--key-file";
};

// Whether any key source is there, without reading it.
bool KeyGiven(const Arguments& args, const KeyOptionNames& names = {});

// Reads the key from its source (standard input at most once per call).
KeyText ReadKeyText(const Arguments& args, const KeyOptionNames& names = {});

}  // namespace tkx::cli
