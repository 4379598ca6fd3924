// Reading and writing configuration files the way every tkx40ctl command does: the key of an
// encrypted file from its options, a file read as the window's open command reads it, outputs
// written complete or not at all, and the validation printed as `check` prints it.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/KeySource.h"
#include "config/Command.h"
#include "config/Encipher.h"
#include "edit/Validation.h"
#include "platform/FileIo.h"

namespace tkx::cli {

// A text of the validation or the device write with its CR LF line breaks as newlines.
std::string WithNewlines(const std::string& text);

// The key converted to Windows-1251, as the window's key field holds it, and prepared for
// deciphering.
struct KeyOption {
    std::string typed;
    std::string prepared;
};

// The key converted and prepared; nothing, with `error` set, when Windows-1251 cannot hold it or
// it is blank. `source` names it in the message.
std::optional<KeyOption> PreparedKey(const std::string& utf8, const std::string& source,
                                     std::string& error);

// The key of a command, read from its source once (standard input can be read only once) and
// checked. Prints the usage error itself.
class KeyReader {
public:
    KeyReader(const Arguments& args, Streams io, KeyOptionNames names = {})
        : args_(args), io_(io), names_(std::move(names)) {}

    std::optional<KeyOption> Get(const std::string& path);

private:
    std::optional<KeyOption> Read(const std::string& path);

    const Arguments& args_;
    Streams io_;
    KeyOptionNames names_;
    bool read_ = false;
    std::optional<KeyOption> key_;
};

// Why a read failed, for a message after the path, in the user's language: "not a regular file",
// "larger than 1048576 bytes, ..." or the system's reason.
std::string WhyNotRead(const platform::ReadResult& result);

// Prints why FILE could not be read; returns the exit code.
int CannotRead(const std::string& path, const platform::ReadResult& file, Streams io);

int ExactlyOneFile(const Arguments& args, Streams io);

// Reads the file at `path` ("-": standard input) into a fresh record the way the window's open
// command does; an encrypted file takes its key from `keys`. Returns an exit code, having printed
// why; `encrypted`, when given, tells whether the file was an encrypted one.
int LoadConfigurationFile(const std::string& path, Streams io, config::T_GK_OKM_Command& record,
                          KeyReader& keys, bool* encrypted = nullptr);

// The same for the command's one FILE.
int LoadConfiguration(const Arguments& args, Streams io, config::T_GK_OKM_Command& record,
                      KeyReader& keys);
int LoadConfiguration(const Arguments& args, Streams io, config::T_GK_OKM_Command& record);

// Deciphers the encrypted file at `path` ("-": standard input; its first bytes, as far as they
// are ever read) into `text`. Returns an exit code, having printed why.
int DecipherFile(const std::string& path, const KeyOption& key, Streams io, std::string& text);

// The same for the bytes read of the file at `path`.
int DecipherRead(const std::string& path, const std::string& bytes, const KeyOption& key,
                 Streams io, std::string& text);

// The system's reason for a failed write, after the message that says what it means.
void SystemReason(const std::string& path, int error, Streams io);

// Writes a whole output file like the window's save: complete or not at all. Returns an exit
// code, having printed what the disk holds afterwards. A file made or replaced takes `mode` when it
// is given.
// A file that holds keys (platform::Owner::OursOnly) is never handed to another user.
int WriteOutput(const std::string& path, const std::string& data, Streams io,
                std::optional<mode_t> mode = {}, platform::Owner owner = platform::Owner::KeepOld);

// The same for an output that is one file: "-" is standard output, which takes the data as it
// is.
int WriteOneOutput(const std::string& path, const std::string& data, Streams io,
                   platform::Owner owner = platform::Owner::KeepOld);

// Prints what a failed write of `path` means for the disk, and the system's reason; returns the
// exit code.
int CannotWrite(const std::string& path, const platform::WriteResult& written, Streams io);

// To OUT when -o is given (and not -), else to stdout. What is emitted is a configuration, so it
// holds keys.
int Emit(const Arguments& args, const std::string& data, Streams io);

// The identifier as an encrypted file's header holds it: hexadecimal digits filled with "0" to
// 12.
std::string HeaderIdentifier(std::string text);

// The content of a configuration file: the configuration text for a plain file, or for an
// encrypted one (`key` given) the compact text enciphered with the header's identifier taken
// from the record.
struct FileContent {
    config::EncipherCode code = config::EncipherCode::Ok;
    std::string data;
};
FileContent ConfigurationFileContent(const config::T_GK_OKM_Command& record, const KeyOption* key);

// Prints why an encrypted file could not be made; returns the exit code.
int CannotEncipher(const FileContent& content, Streams io);

// Stands in for the user at the error window as `check` does: takes every offered default and
// presses "Продолжить" where there is none, handing each window it would show to `shown`.
class StandInView : public edit::ValidationView {
public:
    StandInView(const config::T_GK_OKM_Command& record,
                std::function<void(const edit::Problem&)> shown)
        : record_(record), show_(std::move(shown)) {}

    bool Ask(const edit::Problem& problem) override;
    void ShowValue(edit::FieldRef, const std::string&) override {}
    void FocusField(edit::Page, edit::FieldRef) override {}
    std::string ConfigurationKeyField() const override;

    bool shown() const { return shown_; }

private:
    const config::T_GK_OKM_Command& record_;
    std::function<void(const edit::Problem&)> show_;
    bool shown_ = false;
};

// The stand-in that prints each window as `check` prints it: the error text, the recommendation
// and an empty line.
class PrintingView : public StandInView {
public:
    PrintingView(const config::T_GK_OKM_Command& record, std::ostream& out);
};

// The options that several commands share, described once for the help, the manual page and
// the completion.
extern const OptionSpec kKey;
extern const OptionSpec kKeyFile;
extern const OptionSpec kOut;

}  // namespace tkx::cli
