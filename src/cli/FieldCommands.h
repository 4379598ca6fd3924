// The commands that work on a configuration's fields by name: `fields` lists the names, `set`
// changes fields of a file, `diff` compares two files field by field.
#pragma once

#include "cli/Commands.h"

namespace tkx::cli {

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
