// The command line's own messages in the user's language: usage, help and errors go through the
// C library's gettext (text domain "tkx40ctl"), English being the source language. The device's
// texts (the validation's and the device write's windows) and what scripts read (JSON, CSV, the
// configuration texts) are never translated.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tkx::cli {

inline constexpr const char* kTextDomain = "tkx40ctl";

// Takes the language of messages from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and
// finds the catalogues: in share/locale beside the program's folder or the one above it (an
// installation, also one moved as a whole, or the build tree), else in the installed locale
// folder. Only the messages'
// category is set: numbers, character classes and everything written for scripts stay as in the
// "C" locale. Messages, the system's reasons among them, come out as UTF-8 whatever the locale's
// character set.
void UseUserLanguage();

// The message in the user's language; the English text itself when there is no translation.
const char* Tr(const char* english);
std::string Tr(const std::string& english);

// Marks a text for the catalogue that stays English where it is written for scripts (a journal's
// reason) and is shown through Tr() where a person reads it.
constexpr const char* Untranslated(const char* english) { return english; }

// The system's reason for an errno as scripts read it in a journal: in English whatever the
// locale, as the rest of the journal's line.
std::string ReasonForScripts(int error);

// The pattern with {1}, {2}, ... replaced by the arguments, so that a translation may put them
// where its language wants them.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace tkx::cli
