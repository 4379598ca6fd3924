/*
 * Implements every tkx40ctl command and the help built from their table. Most commands fill a
 * T_GK_OKM_Command through LoadConfiguration, pass it through edit::ValidateAll or
 * edit::ThroughWindow, and write to io.out, returning an exit code (0 ok, 1 a problem, 2 usage or
 * input/output). Commands() holds the table that FindCommand searches, RunCommand runs and the
 * usage lists. The synopsis strings in that table are also parsed: PositionalArguments and
 * IsRequired read their words, so editing a synopsis changes completion and the "(required)"
 * marks. Wrapped and TermsAndTexts lay the help out to the terminal width, counting UTF-8
 * characters rather than bytes.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>

#include "cli/ConfigurationFile.h"
#include "cli/Escape.h"
#include "cli/ExitCode.h"
#include "cli/FieldCommands.h"
#include "cli/Json.h"
#include "cli/KeySource.h"
#include "cli/Messages.h"
#include "cli/Provision.h"
#include "cli/SheetOutput.h"
#include "cli/StandardStream.h"
#include "cli/Watch.h"
#include "config/Command.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/Cp1251.h"
#include "config/Decipher.h"
#include "config/Encipher.h"
#include "config/EncryptedFile.h"
#include "config/Lexer.h"
#include "device/DeviceWrite.h"
#include "edit/FileNameMask.h"
#include "edit/FormatField.h"
#include "edit/ListIdentifier.h"
#include "edit/OpenEncrypted.h"
#include "edit/PageTransfer.h"
#include "edit/Validation.h"
#include "platform/ConfigurationFolder.h"
#include "platform/Console.h"
#include "platform/FileIo.h"
#include "platform/OutputFile.h"
#include "platform/PathText.h"
#include "platform/ProgramSettingsStore.h"
#include "platform/RemovableDisks.h"

namespace tkx::cli {
namespace {

using config::T_GK_OKM_Command;

int Dump(const Arguments& args, Streams io) {
    // The two options are refused together before anything is loaded, so the mistake is reported
    // even when FILE cannot be read.
    if (args.Has("--validate") && args.Has("--window")) {
        io.err << "tkx40ctl: " << Tr("--validate and --window exclude each other") << "\n";
        return ExitUsageOrIo;
    }
    T_GK_OKM_Command record;
    // Any nonzero code from loading (unreadable file, key or decipher failure) is returned
    // unchanged and nothing is printed on io.out.
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    // The silent validation corrects the record in place, so the JSON shows the corrected values
    // rather than the file's.
    if (args.Has("--validate")) edit::ValidateAll(record);
    if (args.Has("--window")) edit::ThroughWindow(record);
    io.out << RecordToJson(record);
    return ExitOk;
}

int Text(const Arguments& args, Streams io) {
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    // Without --window the record is still validated, so text never prints an unvalidated record;
    // Emit then writes to -o or standard output.
    if (args.Has("--window")) {
        edit::ThroughWindow(record);
    } else {
        edit::ValidateAll(record);
    }
    return Emit(args, config::WriteText(record), io);
}

int Check(const Arguments& args, Streams io) {
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    // The view prints each problem the validation reports; shown() turning true is what makes the
    // exit code 1 instead of 0.
    PrintingView view(record, io.out);
    edit::ValidateAll(record, view);
    return view.shown() ? ExitProblem : ExitOk;
}

int Decrypt(const Arguments& args, Streams io) {
    // ExactlyOneFile guarantees that positional[0] exists before it is read.
    if (const int code = ExactlyOneFile(args, io); code != ExitOk) return code;
    const std::string& path = args.positional[0];
    // An absent key gives exit 2 here, before the file is opened.
    const std::optional<KeyOption> key = KeyReader(args, io).Get(path);
    if (!key) return ExitUsageOrIo;
    std::string text;
    if (const int code = DecipherFile(path, *key, io, text); code != ExitOk) return code;
    return Emit(args, text, io);
}

// --filler N: a whole number 1..255.
std::optional<int> FillerOption(const std::string& value) {
    // At most three characters, all ASCII digits, so std::stoi never throws and signs or blanks
    // fail: "007" gives 7, while "+5", "1000" and "0" are refused.
    if (value.empty() || value.size() > 3) return std::nullopt;
    if (value.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int n = std::stoi(value);
    // The upper bound is config::kMaxFiller, which the message and the help give as 255.
    if (n < 1 || n > config::kMaxFiller) return std::nullopt;
    return n;
}

// --id ID: up to 12 hexadecimal digits, groups may be joined by "-".
std::optional<std::string> IdOption(const std::string& value) {
    // Dashes are dropped wherever they stand, so "12-34-ab" gives "1234ab" and "-" alone gives an
    // empty string, which is refused; letters keep the case they were typed in.
    std::string digits;
    for (char c : value) {
        if (c == '-') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits += c;
    }
    if (digits.empty() || digits.size() > config::kIdentifierSize) return std::nullopt;
    return digits;
}

int Encrypt(const Arguments& args, Streams io) {
    const auto out = args.Value("-o");
    // Both the key and -o are checked before any file is read.
    if (!KeyGiven(args) || !out) {
        io.err << "tkx40ctl: " << Tr("encrypt needs --key KEY and -o OUT") << "\n";
        return ExitUsageOrIo;
    }
    config::EncipherOptions options;
    if (const auto filler = args.Value("--filler")) {
        // Left unset when --filler is absent; a value that fails the check is a usage error.
        options.filler = FillerOption(*filler);
        if (!options.filler) {
            io.err << "tkx40ctl: " << Tr("--filler takes a number of bytes from 1 to 255") << "\n";
            return ExitUsageOrIo;
        }
    }
    std::optional<std::string> id;
    if (const auto value = args.Value("--id")) {
        id = IdOption(*value);
        if (!id) {
            io.err << "tkx40ctl: " << Tr("--id takes up to 12 hexadecimal digits") << "\n";
            return ExitUsageOrIo;
        }
    }
    T_GK_OKM_Command record;
    // One KeyReader is handed to LoadConfiguration and then asked for the key of the same FILE
    // that the output is enciphered with.
    KeyReader keys(args, io);
    if (const int code = LoadConfiguration(args, io, record, keys); code != ExitOk) return code;
    const std::optional<KeyOption> key = keys.Get(args.positional[0]);
    if (!key) return ExitUsageOrIo;

    // The compact text is what is enciphered; the header identifier comes from --id when given,
    // else from the first text of the record's Identifier item.
    const std::string text = config::WriteCompactText(record);
    const std::string identifier =
        HeaderIdentifier(id ? *id : record.At(config::Item::Identifier).Text[0]);
    const config::EncipherResult file = config::Encipher(text, key->prepared, identifier, options);
    // Only Ok writes OUT, through WriteOneOutput; any other code leaves OUT unwritten.
    switch (file.code) {
        case config::EncipherCode::Ok:
            return WriteOneOutput(*out, file.file, io);
        case config::EncipherCode::BadFiller: {
            // For example, if SmallestFiller gives 3, the message proposes 3, 11, 19 and so on up
            // to the maximum.
            const int smallest = config::SmallestFiller(text.size());
            io.err << "tkx40ctl: "
                   << Format(Tr("--filler {1} does not make whole 8-byte blocks with this "
                                "configuration; use {2} or {2} plus a multiple of 8, up to {3}"),
                             {std::to_string(*options.filler), std::to_string(smallest),
                              std::to_string(config::kMaxFiller)})
                   << "\n";
            return ExitUsageOrIo;
        }
        // TooLong and ShortKey, like any code the switch does not name, reach CannotEncipher.
        case config::EncipherCode::TooLong:
        case config::EncipherCode::ShortKey:
            break;
    }
    return CannotEncipher({file.code, {}}, io);
}

int Id(const Arguments& args, Streams io) {
    if (const int code = ExactlyOneFile(args, io); code != ExitOk) return code;
    const std::string& path = args.positional[0];
    std::string identifier;
    // Standard input has no extension to judge by, so it is read whole and its content decides
    // whether it is encrypted.
    if (IsStandardStream(path)) {
        // Told by its content, as any standard input is.
        InputFile input = ReadConfigurationInput(path);
        if (!input.read.ok()) return CannotRead(path, input.read, io);
        if (input.encrypted) {
            // An identifier that cannot be found prints as an empty string, not as an error.
            identifier = config::IdentifierOf(input.read.data).value_or("");
        } else {
            T_GK_OKM_Command record;
            // The text is lexed here instead of going through LoadConfiguration, because the input
            // has already been read once.
            config::TLexPipe lexer;
            config::ReadConfiguration(lexer, std::move(input.read.data), record);
            identifier = record.At(config::Item::Identifier).Text[0];
        }
    } else if (config::HasEncryptedExtension(path)) {
        // For an encrypted file only its first kIdentifierReadLimit bytes are read, and no key is
        // asked for.
        const platform::ReadResult head =
            platform::ReadFileStart(path, config::kIdentifierReadLimit);
        if (!head.ok()) return CannotRead(path, head, io);
        identifier = config::IdentifierOf(head.data).value_or("");
    } else {
        T_GK_OKM_Command record;
        if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
        identifier = record.At(config::Item::Identifier).Text[0];
    }
    io.out << edit::ListIdentifier(identifier) << "\n";
    return ExitOk;
}

// The first eight bytes of a file name as a big-endian number, bytes past its end as 0: an order
// of these heads is the byte order of the names wherever they differ (a name holds no 0 byte).
std::uint64_t NameHead(const std::string& name) {
    // Shifts in one byte at a time, most significant first: "ab" gives 0x6162000000000000, and
    // "abc" sorts after "ab" because its third byte 0x63 beats the padding 0.
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        head = head << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return head;
}

// A list entry sorted by its file name's bytes; the heads settle most comparisons.
struct ByName {
    std::uint64_t head;
    const edit::ListEntry* entry;
    // Equal heads mean the first eight bytes match, so the whole strings decide; std::string
    // compares chars as unsigned char, so both stages agree on the byte order.
    bool operator<(const ByName& other) const {
        return head != other.head ? head < other.head : entry->fileName < other.entry->fileName;
    }
};

// The configuration list of a folder: encrypted files first, then plain ones, each group by the
// bytes of the file name; every identifier read. A name is escaped as `ls -b` does, so that each
// entry stays one line of three columns.
int List(const Arguments& args, Streams io) {
    // Without FOLDER the save folder from the program settings is listed.
    if (args.positional.size() > 1) {
        io.err << "tkx40ctl: " << Tr("list takes at most one FOLDER") << "\n";
        return ExitUsageOrIo;
    }
    const std::string folder =
        args.positional.empty() ? platform::LoadProgramSettings().saveFolder : args.positional[0];
    std::error_code isFolderError;
    // The error_code overload never throws; an error and a path that is not a folder give the same
    // message and exit 2.
    if (!std::filesystem::is_directory(platform::PathOf(folder), isFolderError)) {
        io.err << "tkx40ctl: " << Format(Tr("{1} is not a folder that can be read"), {folder})
               << "\n";
        return ExitUsageOrIo;
    }
    platform::ScratchReader scratch;
    int error = 0;
    // No limit on the number of entries; a nonzero error discards the whole listing.
    std::vector<edit::ListEntry> entries = platform::ScanConfigurationFolder(
        folder, scratch, std::numeric_limits<std::size_t>::max(), &error);
    if (error != 0) {
        io.err << "tkx40ctl: "
               << Format(Tr("cannot read the folder {1}: {2}"),
                         {folder, platform::ErrorText(error)})
               << "\n";
        return ExitUsageOrIo;
    }
    // The entries stay where they are; their order is sorted, and the lines go out in one write.
    // The scan gives the encrypted files first, then the plain ones: each group is sorted on its
    // own (names within a group all differ).
    std::vector<ByName> order;
    // The pointers point into entries, which is not resized afterwards, so they stay valid while
    // the lines are built.
    order.reserve(entries.size());
    for (const edit::ListEntry& entry : entries)
        order.push_back({NameHead(entry.fileName), &entry});
    // partition_point is a binary search, correct only because the scan returns every encrypted
    // entry before any plain one.
    const auto firstPlain = std::partition_point(
        order.begin(), order.end(), [](const ByName& item) { return item.entry->encrypted; });
    std::sort(order.begin(), firstPlain);
    std::sort(firstPlain, order.end());
    std::string lines;
    // Each line is the first column text, the identifier and the escaped name, separated by TABs.
    for (const auto& [head, entry] : order) {
        lines += entry->ColumnText(0);
        lines += '\t';
        lines += entry->identifier;
        lines += '\t';
        lines += EscapedFileName(entry->fileName);
        lines += '\n';
    }
    io.out << lines;
    return ExitOk;
}

// The file name the save command would propose for the file's configuration.
int Name(const Arguments& args, Streams io) {
    // The name is proposed from the record as the window would hold it after ThroughWindow,
    // combined with the stored program settings.
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    edit::ThroughWindow(record);
    const edit::TParamWork settings = platform::LoadProgramSettings();
    io.out << edit::ProposedFileName(settings, record) << "\n";
    return ExitOk;
}

int Disks(const Arguments& args, Streams io) {
    if (!args.positional.empty()) {
        io.err << "tkx40ctl: " << Tr("disks takes no arguments") << "\n";
        return ExitUsageOrIo;
    }
    for (const platform::RemovableDisk& disk : platform::RemovableDisks()) {
        // One line per disk: the entry, a TAB and its root.
        io.out << disk.entry << "\t" << disk.root << "\n";
    }
    return ExitOk;
}

int ToDevice(const Arguments& args, Streams io) {
    const auto root = args.Value("--disk");
    // An empty --disk is refused just like a missing one.
    if (!root || root->empty()) {
        io.err << "tkx40ctl: " << Tr("to-device needs --disk ROOT") << "\n";
        return ExitUsageOrIo;
    }
    // A path that is no folder is a mistyped argument, not a failed write onto the disk.
    if (const int error = exporting::DiskRootError(*root); error != 0) {
        io.err << "tkx40ctl: " << Format(Tr("no folder to write into at --disk {1}"), {*root})
               << "\n";
        SystemReason(*root, error, io);
        return ExitUsageOrIo;
    }
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    // Same order as print: window path, then validation; any problem shown stops here with exit 1,
    // before anything is written to the disk.
    edit::ThroughWindow(record);
    PrintingView view(record, io.out);  // as check prints them
    edit::ValidateAll(record, view);
    if (view.shown()) return ExitProblem;
    const exporting::DeviceWriteResult result = exporting::WriteToDevice(record, *root);
    if (!result.written) {
        // A failed write reports both message parts, then the system's reason for the path that
        // failed.
        io.err << WithNewlines(result.first) << "\n" << WithNewlines(result.second) << "\n";
        SystemReason(result.path, result.error, io);
        return ExitUsageOrIo;
    }
    return ExitOk;
}

// The print command on the window path's record: nothing is printed while the validation would
// show a window.
int Print(const Arguments& args, Streams io) {
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    edit::ThroughWindow(record);
    PrintingView view(record, io.out);
    edit::ValidateAll(record, view);
    if (view.shown()) return ExitProblem;
    // With --pdf the sheet is built as PDF bytes and written to OUT or standard output; otherwise
    // it goes to the default printer.
    const auto pdf = args.Value("--pdf");
    const SheetOutcome sheet = pdf ? SheetAsPdf(record) : PrintSheetOnDefaultPrinter(record);
    if (!sheet.ok) {
        io.err << "tkx40ctl: " << sheet.message << "\n";
        return ExitUsageOrIo;
    }
    return pdf ? WriteOneOutput(*pdf, sheet.pdf, io) : ExitOk;
}

// The options, described once for the help, the manual page and the completion.
const OptionSpec kValidate{"--validate", false, "",
                           "show the record after the silent validation, which corrects it"};
// These texts pass through Tr when the help is printed, so they are also the keys of the message
// catalogues.
const OptionSpec kWindow{"--window", false, "",
                         "work on the record as the window has it after opening and saving the "
                         "file unchanged: the silent validation, then the window's fields and "
                         "back"};
const OptionSpec kId{"--id", true, "ID",
                     "the device identifier written into the file's header (default: the "
                     "record's)"};
const OptionSpec kFiller{"--filler", true, "N",
                         "N bytes (1 to 255) of filler before the text (default: a random "
                         "length)"};
// The Completes value decides what the shell completion offers for the value: disks here, files
// for --pdf and -o.
const OptionSpec kDisk{"--disk", true, "ROOT",
                       "the root folder of the device's disk (any folder will do)",
                       Completes::Disk};
const OptionSpec kPdf{"--pdf", true, "OUT",
                      "write the sheet as the PDF file OUT instead of printing it (- writes it "
                      "to standard output)",
                      Completes::File};
const OptionSpec kEncryptOut{"-o", true, "OUT",
                             "the encrypted file to write (- writes it to standard output); OUT "
                             "is complete or untouched",
                             Completes::File};

}  // namespace

// Built once on first call as a function-local static; the order of entries is the order of the
// usage listing. Because IsRequired reads the synopsis, "-o OUT" in encrypt and "--disk ROOT" in
// to-device, being outside brackets and in options without a group, are shown as required.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands{
        {"dump",
         "FILE [--key KEY] [--validate | --window]",
         "print the record as JSON",
         {kKey, kKeyFile, kValidate, kWindow},
         Dump},
        {"text",
         "FILE [--key KEY] [--window] [-o OUT]",
         "print the configuration text (Windows-1251)",
         {kKey, kKeyFile, kWindow, kOut},
         Text},
        {"check",
         "FILE [--key KEY]",
         "print what the validation would report",
         {kKey, kKeyFile},
         Check},
        {"decrypt",
         "FILE --key KEY [-o OUT]",
         "print the configuration text an encrypted file carries",
         {kKey, kKeyFile, kOut},
         Decrypt},
        {"encrypt",
         "FILE --key KEY -o OUT [--id ID] [--filler N]",
         "write the configuration as an encrypted file",
         {kKey, kKeyFile, kEncryptOut, kId, kFiller},
         Encrypt},
        {"id", "FILE", "print the device identifier", {}, Id},
        {"list",
         "[FOLDER]",
         "list the configuration files of a folder with their identifiers",
         {},
         List},
        {"name",
         "FILE [--key KEY]",
         "print the file name the save command would propose",
         {kKey, kKeyFile},
         Name},
        {"disks", "", "list the removable disks the device disk window offers", {}, Disks},
        {"to-device",
         "FILE [--key KEY] --disk ROOT",
         "write config.ini and clock.txt into the folder ROOT as the window writes the device",
         {kKey, kKeyFile, kDisk},
         ToDevice},
        {"print",
         "FILE [--key KEY] [--pdf OUT]",
         "print the configuration sheet on the default printer, or as a PDF file",
         {kKey, kKeyFile, kPdf},
         Print},
        {"fields",
         "",
         "list the field names that set, diff and provision use, with what each accepts",
         {},
         Fields,
         "Prints one line per name: the name, a TAB, the page of the window, a TAB, the field as "
         "the window labels it, a TAB, and what a value of it may be. The names are the same in "
         "set, diff and provision; a value is given as a person would type it into that field "
         "(1.2.3.4 is the address 001.002.003.004), and ChannelKey stands for the four key "
         "rows."},
        {"set",
         "FILE NAME=VALUE... [--key KEY] [-o OUT]",
         "change fields of a configuration file as typed into the window, and write it",
         {kKey, kKeyFile, kSetOut},
         Set,
         "FILE is opened as the window opens it, each VALUE goes into the field NAME through "
         "that field's input and normalising rules, and the configuration is saved as the window "
         "saves it: in place by default, complete or not at all; an encrypted FILE stays "
         "encrypted with its key. Field names are listed by tkx40ctl fields.\n\n"
         "The validation runs as check runs it: any problem is printed and nothing is written "
         "(exit 1). An unknown name, or a value the field cannot take, is a usage error naming "
         "the field and what it takes (exit 2). Fields of the GPRS page are stored only while "
         "GprsActive is 1, as in the window."},
        {"diff",
         "A B [--key-a KEY] [--key-b KEY] [--json]",
         "compare two configurations field by field as the window shows them",
         {kKeyA, kKeyAFile, kKeyB, kKeyBFile, kJson},
         Diff,
         "A and B may be plain or encrypted, in any mix. Prints one line per field that differs, "
         "in the order of the window's pages: NAME: A's value → B's value, an empty value as \"\" "
         "and control characters escaped. Exit 0 when every field is equal, 1 when any differs."},
        ProvisionCommand(),
        WatchCommand(),
    };
    return commands;
}

namespace {

// The fewest columns help is wrapped to, however narrow the terminal says it is.
constexpr std::size_t kNarrowestHelp = 40;
// Used when neither the console nor COLUMNS gives a width.
constexpr std::size_t kDefaultColumns = 80;

std::size_t Characters(const std::string& text) {
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "→" is three bytes but
    // counts as one column.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The words of a paragraph: split at blanks outside brackets.
std::vector<std::string> Words(const std::string& paragraph) {
    // Brackets nest through depth, so "[--validate | --window]" stays one word; a ']' at depth
    // zero is kept as a character, and an unclosed '[' joins the rest of the paragraph into one
    // word.
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (const char c : paragraph) {
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        if (c == ' ' && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The words of the synopsis that stand outside brackets.
std::vector<std::string> UnbracketedWords(const std::string& synopsis) {
    std::vector<std::string> words;
    for (const std::string& word : Words(synopsis)) {
        // front() is never taken on an empty word, because Words never returns one.
        if (word.front() != '[') words.push_back(word);
    }
    return words;
}

}  // namespace

std::string Wrapped(const std::string& text, std::size_t columns, std::size_t first,
                    std::size_t rest) {
    // At least 40 columns, minus one so that no line fills the last column: 80 columns give lines
    // of at most 79 characters.
    const std::size_t width = std::max(columns, kNarrowestHelp) - 1;
    std::string out;
    std::size_t start = 0;
    std::size_t indent = first;
    // Each '\n' starts a new paragraph; the first line gets `first` blanks and every later line,
    // in any paragraph, gets `rest`.
    while (start <= text.size()) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        std::string line(indent, ' ');
        bool empty = true;
        for (const std::string& word : Words(text.substr(start, newline - start))) {
            // A word is moved to a new line only when the line already holds a word, so a word
            // wider than the width still stands alone, unbroken.
            if (!empty && Characters(line) + 1 + Characters(word) > width) {
                out += line + "\n";
                line.assign(rest, ' ');
                empty = true;
            }
            line += (empty ? "" : " ") + word;
            empty = false;
        }
        // A paragraph without words gives a bare empty line, without indent blanks.
        out += (empty ? std::string() : line) + "\n";
        indent = rest;
        start = newline + 1;
    }
    return out;
}

namespace {

// A table of terms and their texts, two blanks in: the texts stand in a column of their own
// while it leaves them room, else under their terms.
std::string TermsAndTexts(const std::vector<std::pair<std::string, std::string>>& lines,
                          std::size_t columns) {
    // With terms up to "COMMAND --help" (14 characters) the column is 18, and the texts stay
    // beside when 18 + 30 fits in the width.
    std::size_t width = 0;
    for (const auto& line : lines) width = std::max(width, Characters(line.first));
    const std::size_t column = 2 + width + 2;
    const bool beside = column + 30 <= std::max(columns, kNarrowestHelp);
    std::string out;
    for (const auto& [term, text] : lines) {
        if (beside) {
            // The text is wrapped with its first line indented to the column, then those blanks
            // are replaced by two blanks, the term and padding; the longest term sets the column,
            // so the padding is never negative.
            std::string wrapped = Wrapped(text, columns, column, column);
            wrapped.replace(0, column,
                            "  " + term + std::string(column - 2 - Characters(term), ' '));
            out += wrapped;
        } else {
            // Otherwise each term stands on its own line, its text under it indented by eight.
            out += "  " + term + "\n" + Wrapped(text, columns, 8, 8);
        }
    }
    return out;
}

}  // namespace

std::size_t HelpColumns() {
    constexpr int kStandardOutput = 1;
    // The console width of standard output comes first; zero means there is none, as when the
    // output is piped.
    if (const std::size_t columns = platform::ConsoleColumns(kStandardOutput); columns > 0) {
        return columns;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(columns, &end, 10);
        // Only a value that is wholly a decimal number from 1 to 9999 is taken: "80x", "" and "0"
        // fall to 80.
        if (end != columns && *end == '\0' && value > 0 && value < 10000) return value;
    }
    return kDefaultColumns;
}

const Command* FindCommand(const std::string& name) {
    // Linear search in table order; an unknown name gives nullptr.
    for (const Command& command : Commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

std::vector<Positional> PositionalArguments(const Command& command) {
    std::vector<Positional> arguments;
    // Reads the synopsis up to its first option, brackets stripped: set's "FILE NAME=VALUE..."
    // gives Input and Assignments, diff's "A B" two Inputs, list's "[FOLDER]" a Folder.
    for (std::string word : Words(command.synopsis)) {
        if (word.front() == '[') word = word.substr(1, word.size() - 2);
        if (word.empty() || word.front() == '-') break;
        if (word == "TABLE") {
            arguments.push_back({Positional::Table, word});
        } else if (word == "FOLDER") {
            arguments.push_back({Positional::Folder, word});
        } else if (word.find('=') != std::string::npos) {
            arguments.push_back({Positional::Assignments, word});
        } else {
            arguments.push_back({Positional::Input, word});
        }
    }
    return arguments;
}

bool IsRequired(const Command& command, const OptionSpec& option) {
    // Options of a group exclude each other, so none of them is ever marked required.
    if (!option.group.empty()) return false;
    const std::vector<std::string> words = UnbracketedWords(command.synopsis);
    return std::find(words.begin(), words.end(), option.name) != words.end();
}

bool IsKeyOption(const OptionSpec& option) {
    // A key option whose value is the key itself rather than a file; such options read standard
    // input when given "-".
    return option.group.starts_with("key") && option.completes == Completes::Nothing;
}

std::vector<std::string> StandardInputReaders(const Command& command, const Arguments& args) {
    std::vector<std::string> readers;
    const std::vector<Positional> kinds = PositionalArguments(command);
    // Positionals are matched to their kinds by position; positionals beyond the synopsis, FOLDERs
    // and assignments never count as readers.
    for (std::size_t i = 0; i < args.positional.size() && i < kinds.size(); ++i) {
        const Positional& kind = kinds[i];
        if ((kind.what == Positional::Input || kind.what == Positional::Table) &&
            IsStandardStream(args.positional[i])) {
            readers.push_back(kind.name);
        }
    }
    for (const OptionSpec& option : command.options) {
        const bool readsDash = option.completes == Completes::InputFile || IsKeyOption(option);
        // Options count when their value equals kStandardStream and they either complete to an
        // input file or are key options.
        if (readsDash && args.Value(option.name) == kStandardStream) readers.push_back(option.name);
    }
    return readers;
}

std::optional<std::string> StandardInputNamedTwice(const Command& command, const Arguments& args) {
    const std::vector<std::string> readers = StandardInputReaders(command, args);
    // A single reader, or none, is allowed.
    if (readers.size() < 2) return std::nullopt;
    std::string names;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        // Joins the names as "A and B" or "A, B and C", with the translated " and " before the
        // last.
        names += (i == 0 ? "" : i + 1 == readers.size() ? Tr(" and ") : ", ") + readers[i];
    }
    return Format(Tr("{1} each name standard input (-), which can be read only once"), {names});
}

int RunCommand(const Command& command, const Arguments& args, Streams io) {
    // Checked before the command runs, so nothing has been read when this is refused with exit 2.
    if (const auto twice = StandardInputNamedTwice(command, args)) {
        io.err << "tkx40ctl: " << *twice << "\n";
        return ExitUsageOrIo;
    }
    return command.run(args, io);
}

void PrintUsage(std::ostream& out, std::size_t columns) {
    out << Tr("Usage:") << " tkx40ctl COMMAND [FILE | FOLDER] [OPTIONS]\n\n"
        << Wrapped(Tr("The command-line companion of the TKX40-GPRS configurator: reads, checks "
                      "and writes device configurations without a window."),
                   columns)
        << "\n"
        << Tr("Commands:") << "\n";
    for (const auto& command : Commands()) {
        // A synopsis too long for a line continues indented past the command name; the summary
        // follows indented by six.
        out << Wrapped(command.name + (command.synopsis.empty() ? "" : " ") + command.synopsis,
                       columns, 2, 6 + command.name.size())
            << Wrapped(Tr(command.summary), columns, 6, 6);
    }
    out << "\n"
        << TermsAndTexts(
               {{"--help", Tr("show this help")},
                {"--version", Tr("show the version")},
                {"COMMAND --help", Tr("show the usage of a command (also: help COMMAND)")}},
               columns)
        << "\n"
        << Wrapped(Tr("A FILE of - is standard input (an encrypted file is told from a "
                      "configuration text by its first line), and -o - is standard output."),
                   columns)
        << "\n"
        << Wrapped(Tr("A key can also come from --key-file PATH (its first line), from standard "
                      "input (--key -) or from the environment variable TKX40_KEY, out of sight "
                      "of ps and the shell history."),
                   columns)
        << "\n"
        << Wrapped(Tr("Exit codes: 0 success; 1 the configuration has a problem (diff: the files "
                      "differ); 2 usage or input/output error; 3, 4, 5 encrypted file: wrong "
                      "signature, wrong size, wrong key."),
                   columns);
}

void PrintCommandHelp(const Command& command, std::ostream& out, std::size_t columns) {
    const std::string usage = std::string(Tr("Usage:")) + " tkx40ctl " + command.name;
    // Continuation lines align under the synopsis; Characters is used since a translated "Usage:"
    // may hold multibyte letters.
    out << Wrapped(usage + (command.synopsis.empty() ? "" : " ") + command.synopsis, columns, 0,
                   Characters(usage) + 1)
        << Wrapped(Tr(command.summary), columns);
    if (!command.details.empty()) out << "\n" << Wrapped(Tr(command.details), columns);
    out << "\n" << Tr("Options:") << "\n";
    std::vector<std::pair<std::string, std::string>> lines;
    for (const OptionSpec& option : command.options) {
        // "(required)" precedes the option's translated text when IsRequired finds the option
        // outside brackets.
        const std::string required =
            IsRequired(command, option) ? std::string(Tr("(required)")) + " " : "";
        lines.emplace_back(option.name + (option.value.empty() ? "" : " " + option.value),
                           required + Tr(option.text));
    }
    // Every command's table ends with the help option, which ParseArguments is not given.
    lines.emplace_back("-h, --help", Tr("show this help"));
    out << TermsAndTexts(lines, columns);
    // The note on the environment variable appears only for commands that take a key.
    if (HasKeyOption(command)) {
        out << "\n"
            << Wrapped(Format(Tr("Without a key option the key is taken from the environment "
                                 "variable {1}."),
                              {kKeyVariable}),
                       columns);
    }
}

bool HasKeyOption(const Command& command) {
    // Any option whose group begins with "key" counts, including ones that complete to a file,
    // unlike IsKeyOption.
    return std::any_of(command.options.begin(), command.options.end(),
                       [](const OptionSpec& option) { return option.group.starts_with("key"); });
}

}  // namespace tkx::cli
