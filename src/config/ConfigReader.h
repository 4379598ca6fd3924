// The tolerant reader: drives the lexer entry by entry and stores every well-formed entry into the
// record. It never reports errors; whatever it cannot use is skipped.
#pragma once

#include <string>

#include "config/Command.h"
#include "config/Lexer.h"

namespace tkx::config {

// Reads the text loaded into the lexer to its end.
void Parse(TLexPipe& lexer, T_GK_OKM_Command& record);

// The identifier text the record would hold after Parse from a freshly reset record: every entry
// is read as Parse reads it, only the identifier's are kept.
std::string ParseIdentifier(TLexPipe& lexer);

// The same identifier text for a whole text, reading only the parts of it that can hold an
// identifier entry.
std::string ReadIdentifier(TLexPipe& lexer, std::string text);

// What every open path does with a configuration text: load it, reset the record, parse.
void ReadConfiguration(TLexPipe& lexer, std::string text, T_GK_OKM_Command& record);

}  // namespace tkx::config
