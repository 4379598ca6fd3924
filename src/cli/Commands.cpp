#include "cli/Commands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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
#include "cli/Provision.h"
#include "cli/SheetOutput.h"
#include "cli/Watch.h"
#include "config/Command.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/Cp1251.h"
#include "config/Decipher.h"
#include "config/Encipher.h"
#include "config/EncryptedFile.h"
#include "device/DeviceWrite.h"
#include "edit/FileNameMask.h"
#include "edit/FormatField.h"
#include "edit/ListIdentifier.h"
#include "edit/OpenEncrypted.h"
#include "edit/PageTransfer.h"
#include "edit/Validation.h"
#include "platform/ConfigurationFolder.h"
#include "platform/FileIo.h"
#include "platform/OutputFile.h"
#include "platform/PathText.h"
#include "platform/ProgramSettingsStore.h"
#include "platform/RemovableDisks.h"

namespace tkx::cli {
namespace {

using config::T_GK_OKM_Command;

int Dump(const Arguments& args, Streams io) {
    if (args.Has("--validate") && args.Has("--window")) {
        io.err << "tkx40ctl: --validate and --window exclude each other\n";
        return ExitUsageOrIo;
    }
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    if (args.Has("--validate")) edit::ValidateAll(record);
    if (args.Has("--window")) edit::ThroughWindow(record);
    io.out << RecordToJson(record);
    return ExitOk;
}

int Text(const Arguments& args, Streams io) {
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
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
    PrintingView view(record, io.out);
    edit::ValidateAll(record, view);
    return view.shown() ? ExitProblem : ExitOk;
}

int Decrypt(const Arguments& args, Streams io) {
    if (const int code = ExactlyOneFile(args, io); code != ExitOk) return code;
    const std::string& path = args.positional[0];
    const std::optional<KeyOption> key = KeyReader(args, io).Get(path);
    if (!key) return ExitUsageOrIo;
    std::string text;
    if (const int code = DecipherFile(path, *key, io, text); code != ExitOk) return code;
    return Emit(args, text, io);
}

// --filler N: a whole number 1..255.
std::optional<int> FillerOption(const std::string& value) {
    if (value.empty() || value.size() > 3) return std::nullopt;
    if (value.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int n = std::stoi(value);
    if (n < 1 || n > config::kMaxFiller) return std::nullopt;
    return n;
}

// --id ID: up to 12 hexadecimal digits, groups may be joined by "-".
std::optional<std::string> IdOption(const std::string& value) {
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
    if (!KeyGiven(args) || !out) {
        io.err << "tkx40ctl: encrypt needs --key KEY and -o OUT\n";
        return ExitUsageOrIo;
    }
    config::EncipherOptions options;
    if (const auto filler = args.Value("--filler")) {
        options.filler = FillerOption(*filler);
        if (!options.filler) {
            io.err << "tkx40ctl: --filler takes a number of bytes from 1 to 255\n";
            return ExitUsageOrIo;
        }
    }
    std::optional<std::string> id;
    if (const auto value = args.Value("--id")) {
        id = IdOption(*value);
        if (!id) {
            io.err << "tkx40ctl: --id takes up to 12 hexadecimal digits\n";
            return ExitUsageOrIo;
        }
    }
    T_GK_OKM_Command record;
    KeyReader keys(args, io);
    if (const int code = LoadConfiguration(args, io, record, keys); code != ExitOk) return code;
    const std::optional<KeyOption> key = keys.Get(args.positional[0]);
    if (!key) return ExitUsageOrIo;

    const std::string text = config::WriteCompactText(record);
    const std::string identifier =
        HeaderIdentifier(id ? *id : record.At(config::Item::Identifier).Text[0]);
    const config::EncipherResult file = config::Encipher(text, key->prepared, identifier, options);
    switch (file.code) {
        case config::EncipherCode::Ok:
            return WriteOutput(*out, file.file, io);
        case config::EncipherCode::BadFiller: {
            const int smallest = config::SmallestFiller(text.size());
            io.err << "tkx40ctl: --filler " << *options.filler
                   << " does not make whole 8-byte blocks with this configuration; use " << smallest
                   << " or " << smallest << " plus a multiple of 8, up to " << config::kMaxFiller
                   << "\n";
            return ExitUsageOrIo;
        }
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
    if (config::HasEncryptedExtension(path)) {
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
    bool operator<(const ByName& other) const {
        return head != other.head ? head < other.head : entry->fileName < other.entry->fileName;
    }
};

// The configuration list of a folder: encrypted files first, then plain ones, each group by the
// bytes of the file name; every identifier read. A name is escaped as `ls -b` does, so that each
// entry stays one line of three columns.
int List(const Arguments& args, Streams io) {
    if (args.positional.size() > 1) {
        io.err << "tkx40ctl: list takes at most one FOLDER\n";
        return ExitUsageOrIo;
    }
    const std::string folder =
        args.positional.empty() ? platform::LoadProgramSettings().saveFolder : args.positional[0];
    std::error_code isFolderError;
    if (!std::filesystem::is_directory(platform::PathOf(folder), isFolderError)) {
        io.err << "tkx40ctl: " << folder << " is not a folder that can be read\n";
        return ExitUsageOrIo;
    }
    platform::ScratchReader scratch;
    int error = 0;
    std::vector<edit::ListEntry> entries = platform::ScanConfigurationFolder(
        folder, scratch, std::numeric_limits<std::size_t>::max(), &error);
    if (error != 0) {
        io.err << "tkx40ctl: cannot read the folder " << folder << ": "
               << platform::ErrorText(error) << "\n";
        return ExitUsageOrIo;
    }
    // The entries stay where they are; their order is sorted, and the lines go out in one write.
    // The scan gives the encrypted files first, then the plain ones: each group is sorted on its
    // own (names within a group all differ).
    std::vector<ByName> order;
    order.reserve(entries.size());
    for (const edit::ListEntry& entry : entries)
        order.push_back({NameHead(entry.fileName), &entry});
    const auto firstPlain = std::partition_point(
        order.begin(), order.end(), [](const ByName& item) { return item.entry->encrypted; });
    std::sort(order.begin(), firstPlain);
    std::sort(firstPlain, order.end());
    std::string lines;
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
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    edit::ThroughWindow(record);
    const edit::TParamWork settings = platform::LoadProgramSettings();
    io.out << edit::ProposedFileName(settings, record) << "\n";
    return ExitOk;
}

int Disks(const Arguments& args, Streams io) {
    if (!args.positional.empty()) {
        io.err << "tkx40ctl: disks takes no arguments\n";
        return ExitUsageOrIo;
    }
    for (const platform::RemovableDisk& disk : platform::RemovableDisks()) {
        io.out << disk.entry << "\t" << disk.root << "\n";
    }
    return ExitOk;
}

int ToDevice(const Arguments& args, Streams io) {
    const auto root = args.Value("--disk");
    if (!root || root->empty()) {
        io.err << "tkx40ctl: to-device needs --disk ROOT\n";
        return ExitUsageOrIo;
    }
    // A path that is no folder is a mistyped argument, not a failed write onto the disk.
    if (const int error = exporting::DiskRootError(*root); error != 0) {
        io.err << "tkx40ctl: no folder to write into at --disk " << *root << "\n";
        SystemReason(*root, error, io);
        return ExitUsageOrIo;
    }
    T_GK_OKM_Command record;
    if (const int code = LoadConfiguration(args, io, record); code != ExitOk) return code;
    edit::ThroughWindow(record);
    PrintingView view(record, io.out);  // as check prints them
    edit::ValidateAll(record, view);
    if (view.shown()) return ExitProblem;
    const exporting::DeviceWriteResult result = exporting::WriteToDevice(record, *root);
    if (!result.written) {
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
    const auto pdf = args.Value("--pdf");
    const SheetOutcome sheet = pdf ? SheetAsPdf(record) : PrintSheetOnDefaultPrinter(record);
    if (!sheet.ok) {
        io.err << "tkx40ctl: " << sheet.message << "\n";
        return ExitUsageOrIo;
    }
    return pdf ? WriteOutput(*pdf, sheet.pdf, io) : ExitOk;
}

// The options, described once for the help, the manual page and the completion.
const OptionSpec kValidate{"--validate", false, "",
                           "show the record after the silent validation, which corrects it"};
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
const OptionSpec kDisk{"--disk", true, "ROOT",
                       "the root folder of the device's disk (any folder will do)",
                       Completes::Disk};
const OptionSpec kPdf{"--pdf", true, "OUT",
                      "write the sheet as the PDF file OUT instead of printing it",
                      Completes::File};

}  // namespace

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
         {kKey, kKeyFile, kOut, kId, kFiller},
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

constexpr std::size_t kHelpWidth = 79;

// Paragraphs broken into lines of at most `width` characters (UTF-8 characters counted) at
// blanks; a word longer than the width stands alone.
std::string Wrapped(const std::string& text, std::size_t width) {
    const auto characters = [](const std::string& s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::string out;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, newline - start);
        line.clear();
        std::size_t at = 0;
        while (at < paragraph.size()) {
            const std::size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, blank - at);
            if (!line.empty() && characters(line) + 1 + characters(word) > width) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            at = blank + 1;
        }
        out += line + "\n";
        start = newline + 1;
    }
    return out;
}

}  // namespace

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: tkx40ctl " << command.name << (command.synopsis.empty() ? "" : " ")
        << command.synopsis << "\n"
        << command.summary << "\n";
    if (!command.details.empty()) out << "\n" << Wrapped(command.details, kHelpWidth);
    out << "\nOptions:\n";
    std::vector<std::pair<std::string, std::string>> lines;
    for (const OptionSpec& option : command.options) {
        lines.emplace_back(option.name + (option.value.empty() ? "" : " " + option.value),
                           option.text);
    }
    lines.emplace_back("-h, --help", "show this help");
    std::size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    for (const auto& [term, text] : lines) {
        out << "  " << term << std::string(width - term.size() + 2, ' ') << text << "\n";
    }
    if (HasKeyOption(command)) {
        out << "\nWithout a key option the key is taken from the environment variable "
            << kKeyVariable << ".\n";
    }
}

bool HasKeyOption(const Command& command) {
    return std::any_of(command.options.begin(), command.options.end(),
                       [](const OptionSpec& option) { return option.group.starts_with("key"); });
}

}  // namespace tkx::cli
