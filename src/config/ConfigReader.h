// The tolerant reader: drives the lexer entry by entry and stores every well-formed entry into the
// record. It never reports errors; whatever it cannot use is skipped.
#pragma once

#include <string>

#include "config/Command.h"
#include "config/Lexer.h"

namespace tkx::config {

// Reads the text loaded into the lexer to its end.
void Parse(TLexPipe& lexer, T_GK_OKM_Command& record);

// What every open path does with a configuration text: load it, reset the record, parse.
void ReadConfiguration(TLexPipe& lexer, std::string text, T_GK_OKM_Command& record);

}  // namespace tkx::config
