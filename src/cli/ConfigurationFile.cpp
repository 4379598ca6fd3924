/*
 * Carries configuration files through the command-line tools. A key is read once through
 * KeyReader, converted to Windows-1251 and prepared. A file is read either as plain text or
 * deciphered, then parsed into a T_GK_OKM_Command record. A record is turned back into text,
 * enciphered when a key is given, and written whole through the platform layer. Each failure
 * prints a "tkx40ctl: " message on the error stream and returns an exit code, so callers only pass
 * the code on. StandInView and PrintingView answer the validation's questions without a user,
 * printing or handing on each window.
 */
#include "cli/ConfigurationFile.h"

#include "cli/ExitCode.h"
#include "cli/Messages.h"
#include "cli/StandardStream.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/Cp1251.h"
#include "config/Decipher.h"
#include "config/EncryptedFile.h"
#include "config/Lexer.h"
#include "edit/FormatField.h"
#include "edit/OpenEncrypted.h"
#include "platform/OutputFile.h"

namespace tkx::cli {

using config::T_GK_OKM_Command;

// Each CR LF pair becomes one newline, and the loop skips its LF; a lone CR or LF is copied as it
// is, so "a\r\nb\rc" gives "a\nb\rc".
std::string WithNewlines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The conversion is tried before preparation because PrepareKey works on the Windows-1251 bytes.
// Both forms are kept: the typed one goes back into the record's key field (FillInFileKey), and
// the prepared one goes to deciphering and enciphering. `error` names `source` when either step
// fails.
std::optional<KeyOption> PreparedKey(const std::string& utf8, const std::string& source,
                                     std::string& error) {
    std::optional<std::string> typed = config::Utf8ToCp1251(utf8);
    if (!typed) {
        error = Format(Tr("{1} holds characters that Windows-1251 cannot hold"), {source});
        return std::nullopt;
    }
    std::optional<std::string> prepared = edit::PrepareKey(*typed);
    if (!prepared) {
        error = Format(Tr("{1} is blank"), {source});
        return std::nullopt;
    }
    return KeyOption{std::move(*typed), std::move(*prepared)};
}

// The first call reads and caches the result, a failure included. Later calls, even for other
// paths, return the same key or the same nothing without reading standard input again or repeating
// the message. `path` matters only for the message of the first call.
std::optional<KeyOption> KeyReader::Get(const std::string& path) {
    if (!read_) {
        read_ = true;
        key_ = Read(path);
    }
    return key_;
}

// Three failures each print their own message: no key given at all (the message lists every way to
// give one), an error reading the key text, and a key that PreparedKey refuses.
std::optional<KeyOption> KeyReader::Read(const std::string& path) {
    const KeyText key = ReadKeyText(args_, names_);
    if (!key.given) {
        io_.err << "tkx40ctl: "
                << Format(Tr("{1} is an encrypted configuration file: give {2} KEY, {3} PATH, "
                             "{2} - or {4}"),
                          {InputName(path), names_.key, names_.keyFile, kKeyVariable})
                << "\n";
        return std::nullopt;
    }
    if (!key.error.empty()) {
        io_.err << "tkx40ctl: " << key.error << "\n";
        return std::nullopt;
    }
    std::string error;
    // A key typed on the command line is named by its option in messages; a key from any other
    // source is named "the key from" followed by that source.
    std::optional<KeyOption> prepared = PreparedKey(
        key.text,
        key.source == names_.key ? key.source : Format(Tr("the key from {1}"), {key.source}),
        error);
    if (!prepared) io_.err << "tkx40ctl: " << error << "\n";
    return prepared;
}

// Ok yields an empty reason.
std::string WhyNotRead(const platform::ReadResult& result) {
    switch (result.status) {
        case platform::ReadStatus::NotAFile:
            return Tr("not a regular file");
        case platform::ReadStatus::TooLarge:
            return Format(Tr("larger than {1} bytes, more than a configuration text can hold"),
                          {std::to_string(platform::kTextFileLimit)});
        case platform::ReadStatus::Failed:
            return platform::ErrorText(result.error);
        case platform::ReadStatus::Ok:
            break;
    }
    return {};
}

// Every read failure, whatever its cause, maps to ExitUsageOrIo; the cause only changes the
// message.
int CannotRead(const std::string& path, const platform::ReadResult& file, Streams io) {
    io.err << "tkx40ctl: "
           << Format(Tr("cannot read {1}: {2}"), {InputName(path), WhyNotRead(file)}) << "\n";
    return ExitUsageOrIo;
}

// A named file is read only up to kEncryptedReadLimit bytes. Standard input is read whole and then
// cut to the same limit, so DecipherRead gets the same bytes either way.
int DecipherFile(const std::string& path, const KeyOption& key, Streams io, std::string& text) {
    platform::ReadResult file = IsStandardStream(path)
                                    ? ReadStandardInput()
                                    : platform::ReadFileStart(path, config::kEncryptedReadLimit);
    if (!file.ok()) return CannotRead(path, file, io);
    if (file.data.size() > config::kEncryptedReadLimit) {
        file.data.resize(config::kEncryptedReadLimit);
    }
    return DecipherRead(path, file.data, key, io, text);
}

// Each outcome has its own exit code. Signature and size faults print the error and recommendation
// texts of DecipherMessage, with CR LF turned into newlines. A check-sum mismatch is reported as a
// wrong key or a damaged file.
int DecipherRead(const std::string& path, const std::string& bytes, const KeyOption& key,
                 Streams io, std::string& text) {
    config::DecipherResult result = config::DecipherBytes(bytes, key.prepared);
    switch (result.code) {
        case config::DecipherCode::Ok:
            text = std::move(result.text);
            return ExitOk;
        case config::DecipherCode::BadSignature:
        case config::DecipherCode::BadSize: {
            const auto message = edit::DecipherMessage(result.code);
            io.err << WithNewlines(message->error) << "\n"
                   << WithNewlines(message->recommendation) << "\n";
            return result.code == config::DecipherCode::BadSignature ? ExitBadSignature
                                                                     : ExitBadSize;
        }
        case config::DecipherCode::BadCrc:
            io.err << "tkx40ctl: "
                   << Format(Tr("{1}: the key is wrong or the file is damaged (the check sum does "
                                "not match)"),
                             {InputName(path)})
                   << "\n";
            return ExitWrongKey;
        case config::DecipherCode::ShortKey:
            break;
    }
    // ShortKey breaks out of the switch and ends here, as does any code the switch does not name.
    io.err << "tkx40ctl: " << Tr("the prepared key is too short") << "\n";
    return ExitUsageOrIo;
}

// The message names the command by args.command; any count other than one, zero included, is
// refused.
int ExactlyOneFile(const Arguments& args, Streams io) {
    if (args.positional.size() == 1) return ExitOk;
    io.err << "tkx40ctl: " << Format(Tr("{1} takes exactly one FILE"), {args.command}) << "\n";
    return ExitUsageOrIo;
}

// The record is reset first, so a failure leaves a default record rather than a previous one
// half-overwritten. Plain text goes through ReadConfiguration. Deciphered text is loaded into the
// lexer, and the record is reset to its defaults before it is parsed. The typed key is then filled
// into the record, so the record carries the key it was opened with.
int LoadConfigurationFile(const std::string& path, Streams io, T_GK_OKM_Command& record,
                          KeyReader& keys, bool* encrypted) {
    record = T_GK_OKM_Command{};
    // A named encrypted file asks for its key before it is read; standard input is known to be
    // encrypted only once it has been read.
    std::optional<KeyOption> key;
    // For a named file the extension alone decides whether the key is asked before reading.
    if (!IsStandardStream(path) && config::HasEncryptedExtension(path)) {
        key = keys.Get(path);
        if (!key) return ExitUsageOrIo;
    }
    InputFile input = ReadConfigurationInput(path);
    if (!input.read.ok()) return CannotRead(path, input.read, io);
    // The flag is set before the key and decipher steps, so it is already true when those fail
    // afterwards.
    if (encrypted != nullptr) *encrypted = input.encrypted;
    config::TLexPipe lexer;
    if (!input.encrypted) {
        config::ReadConfiguration(lexer, std::move(input.read.data), record);
        return ExitOk;
    }
    // Standard input, or a named file whose content is encrypted without the extension, asks for
    // the key only now. Get returns the cached key if it was already asked for.
    if (!key) key = keys.Get(path);
    if (!key) return ExitUsageOrIo;
    std::string text;
    if (const int code = DecipherRead(path, input.read.data, *key, io, text); code != ExitOk) {
        return code;
    }
    lexer.Load(std::move(text));
    record.ResetToDefaults();
    config::Parse(lexer, record);
    edit::FillInFileKey(record, key->typed);
    return ExitOk;
}

int LoadConfiguration(const Arguments& args, Streams io, T_GK_OKM_Command& record,
                      KeyReader& keys) {
    // The count is checked before positional[0] is touched.
    if (const int code = ExactlyOneFile(args, io); code != ExitOk) return code;
    return LoadConfigurationFile(args.positional[0], io, record, keys);
}

int LoadConfiguration(const Arguments& args, Streams io, T_GK_OKM_Command& record) {
    // A fresh KeyReader with the default option names, for commands that load one file.
    KeyReader keys(args, io);
    return LoadConfiguration(args, io, record, keys);
}

// "PATH: REASON", as the C library's own messages put it.
void SystemReason(const std::string& path, int error, Streams io) {
    // An error of 0 means no system reason is known, and nothing more is printed.
    if (error != 0) io.err << "tkx40ctl: " << path << ": " << platform::ErrorText(error) << "\n";
}

// "-" sends the data straight to the output stream, without whole-file replacement or an owner
// check. Any other path goes through WriteOutput without a mode.
int WriteOneOutput(const std::string& path, const std::string& data, Streams io,
                   platform::Owner owner) {
    if (!IsStandardStream(path)) return WriteOutput(path, data, io, std::nullopt, owner);
    io.out << data;
    return ExitOk;
}

int WriteOutput(const std::string& path, const std::string& data, Streams io,
                std::optional<mode_t> mode, platform::Owner owner) {
    // The platform call does the whole write; only its failure is turned into messages, by
    // CannotWrite.
    const platform::WriteResult written = platform::WriteOutputFile(path, data, mode, owner);
    return written.ok() ? ExitOk : CannotWrite(path, written, io);
}

// Each status says what the disk holds now. A file of another user returns before SystemReason, so
// no system reason follows that message; every other failure prints the system reason after its
// own message and ends in ExitUsageOrIo.
int CannotWrite(const std::string& path, const platform::WriteResult& written, Streams io) {
    switch (written.status) {
        case platform::WriteStatus::Ok:
            return ExitOk;
        case platform::WriteStatus::NotReplaceable:
            if (written.otherOwner) {
                io.err << "tkx40ctl: "
                       << Format(Tr("will not write {1}: it belongs to another user, who would "
                                    "read the keys it is to hold; nothing was written (remove it, "
                                    "or choose another name)"),
                                 {path})
                       << "\n";
                return ExitUsageOrIo;
            }
            io.err << "tkx40ctl: "
                   << Format(Tr("cannot replace {1}: the file or its folder is read-only; nothing "
                                "was written"),
                             {path})
                   << "\n";
            break;
        case platform::WriteStatus::NotAFile:
            io.err << "tkx40ctl: "
                   << Format(Tr("cannot write {1}: it is a folder or a special file that is never "
                                "replaced; nothing was written"),
                             {path})
                   << "\n";
            break;
        // NotDurable counts as a failure although the new content is in place.
        case platform::WriteStatus::NotDurable:
            io.err << "tkx40ctl: "
                   << Format(Tr("{1} now holds the new content, but its folder could not be "
                                "flushed to the disk; after a crash it may hold the old content: "
                                "write it again"),
                             {path})
                   << "\n";
            break;
        case platform::WriteStatus::Failed:
            io.err << "tkx40ctl: "
                   << Format(Tr("cannot write {1}; the old file, if any, is unchanged"), {path})
                   << "\n";
            break;
    }
    SystemReason(path, written.error, io);
    return ExitUsageOrIo;
}

// A missing -o or "-" goes to standard output. Any other OUT is written with Owner::OursOnly,
// because the data holds keys.
int Emit(const Arguments& args, const std::string& data, Streams io) {
    const auto out = args.Value("-o");
    if (!out || IsStandardStream(*out)) {
        io.out << data;
        return ExitOk;
    }
    return WriteOutput(*out, data, io, std::nullopt, platform::Owner::OursOnly);
}

// Formats the text in place as the identifier field: hexadecimal digits, filled with '0' to 12
// characters.
std::string HeaderIdentifier(std::string text) {
    edit::FormatField(text, {edit::HexDigits(), '\0', '0', 1, 12}, true);
    return text;
}

// Without a key, the full text from WriteText is returned with code Ok. With a key, the compact
// text is enciphered with the prepared key and the record's identifier in header form. The
// cipher's code passes through so that CannotEncipher can report it.
FileContent ConfigurationFileContent(const T_GK_OKM_Command& record, const KeyOption* key) {
    if (key == nullptr) return {config::EncipherCode::Ok, config::WriteText(record)};
    config::EncipherResult file =
        config::Encipher(config::WriteCompactText(record), key->prepared,
                         HeaderIdentifier(record.At(config::Item::Identifier).Text[0]));
    return {file.code, std::move(file.file)};
}

// Only TooLong gets its own message; every other code is reported as a short key.
int CannotEncipher(const FileContent& content, Streams io) {
    if (content.code == config::EncipherCode::TooLong) {
        io.err << "tkx40ctl: "
               << Format(Tr("the encrypted file would be longer than the {1} bytes that are read "
                            "of it; nothing was written"),
                         {std::to_string(config::kEncryptedReadLimit)})
               << "\n";
    } else {
        io.err << "tkx40ctl: " << Tr("the prepared key is too short") << "\n";
    }
    return ExitUsageOrIo;
}

// Shows the problem, records that a window was shown, and accepts exactly when a default is
// offered; it returns false where none is.
bool StandInView::Ask(const edit::Problem& problem) {
    show_(problem);
    shown_ = true;
    return problem.offeredDefault.has_value();
}

// Reads item FileKey at index 1 from the record the view was built on, the field that
// FillInFileKey fills after a decipher.
std::string StandInView::ConfigurationKeyField() const {
    return record_.At(config::Item::FileKey, 1).Text[0];
}

// The lambda holds `out` by reference, so the stream must outlive the view.
PrintingView::PrintingView(const T_GK_OKM_Command& record, std::ostream& out)
    : StandInView(record, [&out](const edit::Problem& problem) {
          out << WithNewlines(problem.error) << "\n"
              << WithNewlines(problem.recommendation) << "\n\n";
      }) {}

// --key and --key-file both carry "key" as their last field; -o below leaves that field out.
const OptionSpec kKey{"--key",
                      true,
                      "KEY",
                      "the key of an encrypted configuration file (.cry), as typed in the key "
                      "dialog; - reads it from standard input",
                      Completes::Nothing,
                      "key"};
const OptionSpec kKeyFile{"--key-file",    true,
                          "PATH",          "read the key from the first line of the file PATH",
                          Completes::File, "key"};
const OptionSpec kOut{"-o", true, "OUT",
                      "write to the file OUT instead of standard output (- is standard output); "
                      "OUT is complete or untouched, and refused when another user owns it and "
                      "it would hold keys in plain",
                      Completes::File};

}  // namespace tkx::cli
