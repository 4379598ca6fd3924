// The commands that work on a configuration's fields by name: `fields` lists the names, `set`
// changes fields of a file, `diff` compares two files field by field.
#pragma once

#include <string>

#include "cli/Commands.h"
#include "edit/NamedFields.h"

namespace tkx::cli {

// Why a typed value (Windows-1251) does not reach the record, after the field's name.
std::string TypingProblemText(const edit::TypingProblem& problem, const std::string& typed);

int Fields(const Arguments& args, Streams io);
int Set(const Arguments& args, Streams io);
int Diff(const Arguments& args, Streams io);

// The output of `set`, by default FILE itself.
extern const OptionSpec kSetOut;

// The options of `diff`: a key for each of the two files.
extern const OptionSpec kKeyA;
extern const OptionSpec kKeyAFile;
extern const OptionSpec kKeyB;
extern const OptionSpec kKeyBFile;
extern const OptionSpec kJson;

}  // namespace tkx::cli
