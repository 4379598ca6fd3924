#include "cli/Provision.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/ConfigurationFile.h"
#include "cli/Csv.h"
#include "cli/ExitCode.h"
#include "config/ConfigWriter.h"
#include "config/Cp1251.h"
#include "config/Decipher.h"
#include "config/EncryptedFile.h"
#include "config/Sha256.h"
#include "edit/ListIdentifier.h"
#include "edit/NamedFields.h"
#include "edit/PageTransfer.h"
#include "platform/FileIo.h"
#include "platform/RegistryFile.h"
#include "platform/SystemRandom.h"

namespace tkx::cli {
namespace {

// A table of a few thousand rows is a few hundred kilobytes; this is far beyond any batch.
constexpr std::size_t kTableLimit = std::size_t{64} << 20;

// The manifest holds every channel key of the batch: for its owner's eyes only.
constexpr mode_t kManifestMode = 0600;

const OptionSpec kTemplate{"--template", true, "FILE",
                           "the configuration every row starts from, as the window would show it "
                           "after opening FILE (plain, or .cry opened with the key options)",
                           Completes::File};
const OptionSpec kOutFolder{"--out", true, "FOLDER",
                            "write the configuration files into FOLDER, which is made when missing",
                            Completes::File};
const OptionSpec kEncrypt{"--encrypt", false, "",
                          "write encrypted files (.cry), each keyed with its row's FileKey"};
const OptionSpec kManifest{"--manifest", true, "OUT",
                           "write OUT, a CSV table of each file's row, identifier, file name, "
                           "channel key and SHA-256; OUT is readable by its owner only",
                           Completes::File};
const OptionSpec kKeepGoing{"--keep-going", false, "",
                            "write the rows without problems even when other rows have some (the "
                            "exit status is then still 1)"};
const OptionSpec kForce{"--force", false, "",
                        "replace files of the same name that hold another configuration"};

// Two rows of the batch must not write one file. Returns whether the names all differ, having
// printed each clash.
bool NamesDiffer(const std::vector<BatchRow>& rows, const edit::TParamWork& settings, Streams io) {
    std::map<std::string, const BatchRow*> byName;
    bool differ = true;
    for (const BatchRow& row : rows) {
        if (!row.problems.empty()) continue;
        const auto [first, added] = byName.emplace(row.name, &row);
        if (added) continue;
        io.err << "tkx40ctl: rows " << first->second->number << " and " << row.number
               << " would both be written as " << row.name;
        if (!settings.maskMode) {
            io.err << " (the file-name mask is off in the program settings, so every "
                      "configuration is named config.ini)";
        }
        io.err << "\n";
        differ = false;
    }
    return differ;
}

std::string PathIn(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Whether the file on disk holds the row's configuration. An encrypted file is compared by what
// it carries under the row's key, since its filler is drawn afresh for every write.
bool SameConfiguration(const BatchRow& row) {
    if (!row.key) return row.existing == row.content;
    const config::DecipherResult old = config::DecipherBytes(row.existing, row.key->prepared);
    return old.code == config::DecipherCode::Ok &&
           old.text == config::WriteCompactText(row.record) &&
           config::IdentifierOf(row.existing) == config::IdentifierOf(row.content);
}

// Looks at the file each good row would write. Returns an exit code, having printed every file
// that stands in the way.
int LookAtDisk(std::vector<BatchRow>& rows, const std::string& folder, bool force, Streams io) {
    int code = ExitOk;
    for (BatchRow& row : rows) {
        if (!row.problems.empty()) continue;
        const std::string path = PathIn(folder, row.name);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            const int error = errno;
            if (error == ENOENT) continue;
            io.err << "tkx40ctl: row " << row.number << ": cannot look at " << path << ": "
                   << platform::ErrorText(error) << "\n";
            code = ExitUsageOrIo;
            continue;
        }
        platform::ReadResult file = platform::ReadWholeFile(path);
        if (!file.ok()) {
            io.err << "tkx40ctl: row " << row.number << ": cannot read " << path << ": "
                   << platform::ReadFailureText(file) << "\n";
            code = ExitUsageOrIo;
            continue;
        }
        row.existing = std::move(file.data);
        row.onDisk = SameConfiguration(row) ? OnDisk::Same : OnDisk::Different;
        if (row.onDisk == OnDisk::Different && !force) {
            io.err << "tkx40ctl: row " << row.number << ": " << path
                   << " holds another configuration (--force replaces it)\n";
            code = ExitUsageOrIo;
        }
    }
    if (code != ExitOk) io.err << "tkx40ctl: nothing was written\n";
    return code;
}

std::string ManifestLine(const BatchRow& row, const std::string& sha256) {
    edit::FieldTexts fields;
    edit::RecordToWindow(row.record, fields);
    const std::string identifier =
        edit::ListIdentifier(row.record.At(config::Item::Identifier).Text[0]);
    const std::string key = edit::ShownValue(*edit::FindNamedField("ChannelKey"), fields);
    return std::to_string(row.number) + "," + CsvCell(identifier) + "," +
           CsvCell(config::Cp1251ToUtf8(row.name)) + "," + CsvCell(key) + "," + sha256 + "\n";
}

// What became of the batch's files.
struct Written {
    int code = ExitOk;
    std::size_t files = 0;
    std::size_t unchanged = 0;
    bool any = false;  // a file was written or left alone: the manifest lists it
};

// Writes the batch's files together, each complete or not at all: every new file is prepared
// beside its name, the file system is flushed once, and only then is each renamed into place,
// the folder flushed once at the end. A failure before the renames leaves every old file as it
// was. One flush for the batch instead of two per file makes a row cost far less than a process
// start.
Written WriteBatch(std::vector<BatchRow>& rows, const std::string& folder, Streams io) {
    Written result;
    std::vector<platform::Replacement> replacements(rows.size());
    auto discardAll = [&] {
        for (platform::Replacement& replacement : replacements) {
            platform::DiscardReplacement(replacement);
        }
    };
    bool first = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BatchRow& row = rows[i];
        if (!row.problems.empty() || row.onDisk == OnDisk::Same) continue;
        const std::string path = PathIn(folder, row.name);
        const platform::WriteResult prepared =
            platform::PrepareReplacement(path, row.content, replacements[i],
                                         {.mode = std::nullopt,
                                          .flush = false,
                                          .removeLeftovers = first,
                                          .owner = platform::Owner::KeepOld,
                                          .staging = {}});
        first = false;
        if (!prepared.ok()) {
            discardAll();
            result.code = CannotWrite(path, prepared, io);
            io.err << "tkx40ctl: nothing was written\n";
            return result;
        }
    }
    if (const int error = platform::SyncFileSystemOf(folder); error != 0) {
        discardAll();
        io.err << "tkx40ctl: the new files could not be flushed to the disk; nothing was written\n";
        SystemReason(folder, error, io);
        result.code = ExitUsageOrIo;
        return result;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BatchRow& row = rows[i];
        if (!row.problems.empty()) continue;
        const std::string path = PathIn(folder, row.name);
        if (row.onDisk == OnDisk::Same) {
            io.out << "row " << row.number << ": unchanged " << path << "\n";
            row.listed = true;
            result.any = true;
            ++result.unchanged;
            continue;
        }
        if (const int error = platform::CommitReplacement(replacements[i]); error != 0) {
            discardAll();
            io.err << "tkx40ctl: cannot write " << path << "; the old file, if any, is unchanged, "
                   << "and the rows after it were not written\n";
            SystemReason(path, error, io);
            result.code = ExitUsageOrIo;
            break;
        }
        io.out << "row " << row.number << ": "
               << (row.onDisk == OnDisk::Different ? "replaced " : "written ") << path << "\n";
        row.listed = true;
        result.any = true;
        ++result.files;
    }
    if (result.any && result.files != 0) {
        if (const int error = platform::SyncFolderOf(PathIn(folder, ".")); error != 0) {
            io.err << "tkx40ctl: the files now hold the new content, but the folder " << folder
                   << " could not be flushed to the disk; after a crash some may hold the old "
                      "content: write them again\n";
            SystemReason(folder, error, io);
            result.code = ExitUsageOrIo;
        }
    }
    return result;
}

// The manifest: a line for each file written or left alone.
std::string Manifest(const std::vector<BatchRow>& rows) {
    std::string manifest = "row,identifier,file,channel_key,sha256\n";
    for (const BatchRow& row : rows) {
        if (!row.listed) continue;
        manifest += ManifestLine(
            row, config::Sha256Hex(row.onDisk == OnDisk::Same ? row.existing : row.content));
    }
    return manifest;
}

}  // namespace

int Provision(const Arguments& args, Streams io, const RandomSource& random) {
    const auto templatePath = args.Value("--template");
    const auto folder = args.Value("--out");
    if (args.positional.size() != 1 || !templatePath || !folder || folder->empty()) {
        io.err << "tkx40ctl: provision takes one TABLE, --template FILE and --out FOLDER\n";
        return ExitUsageOrIo;
    }
    const std::string& tablePath = args.positional[0];
    std::error_code folderError;
    if (std::filesystem::exists(*folder, folderError) &&
        !std::filesystem::is_directory(*folder, folderError)) {
        io.err << "tkx40ctl: " << *folder << " is not a folder\n";
        return ExitUsageOrIo;
    }

    const platform::ReadResult tableFile = platform::ReadWholeFile(tablePath, kTableLimit);
    if (!tableFile.ok()) return CannotRead(tablePath, tableFile, io);
    if (const std::size_t line = MalformedUtf8Line(tableFile.data); line != 0) {
        io.err << "tkx40ctl: " << tablePath << ": line " << line
               << " is not UTF-8 text; save the table as CSV in UTF-8\n";
        return ExitUsageOrIo;
    }
    const CsvTable table = ParseCsv(tableFile.data);
    if (!table.ok()) {
        io.err << "tkx40ctl: " << tablePath << ": line " << table.errorLine << ": " << table.error
               << "\n";
        return ExitUsageOrIo;
    }
    if (table.records.empty()) {
        io.err << "tkx40ctl: " << tablePath << " has no header row of field names\n";
        return ExitUsageOrIo;
    }

    BatchBase batch;
    batch.encrypt = args.Has("--encrypt");
    std::optional<TableHeader> header = ReadTableHeader(table.records.front(), tablePath, io);
    if (!header) return ExitUsageOrIo;
    batch.header = std::move(*header);
    KeyReader keys(args, io);
    if (const int code = LoadConfigurationFile(*templatePath, io, batch.templateRecord, keys);
        code != ExitOk) {
        return code;
    }
    edit::ThroughWindow(batch.templateRecord);
    edit::RecordToWindow(batch.templateRecord, batch.templateFields);
    batch.settings = platform::LoadProgramSettings();

    std::vector<BatchRow> rows;
    rows.reserve(table.records.size() - 1);
    std::size_t withProblems = 0;
    for (std::size_t i = 1; i < table.records.size(); ++i) {
        if (IsBlankRecord(table.records[i])) continue;
        BatchRow& row = rows.emplace_back();
        row.number = i + 1;
        if (const int code = BuildRow(batch, table.records[i], random, row, io); code != ExitOk) {
            return code;
        }
        for (const std::string& problem : row.problems) {
            io.err << "tkx40ctl: row " << row.number << ": " << problem << "\n";
        }
        if (!row.problems.empty()) ++withProblems;
    }
    if (!NamesDiffer(rows, batch.settings, io)) {
        io.err << "tkx40ctl: nothing was written\n";
        return ExitUsageOrIo;
    }
    const bool keepGoing = args.Has("--keep-going");
    if (withProblems != 0 && !keepGoing) {
        io.err << "tkx40ctl: " << withProblems << " of " << rows.size()
               << " rows have problems; nothing was written (--keep-going writes the others)\n";
        return ExitProblem;
    }
    if (const int code = LookAtDisk(rows, *folder, args.Has("--force"), io); code != ExitOk) {
        return code;
    }

    if (!std::filesystem::create_directories(*folder, folderError) && folderError) {
        io.err << "tkx40ctl: cannot make the folder " << *folder << ": " << folderError.message()
               << "\n";
        return ExitUsageOrIo;
    }
    const Written written = WriteBatch(rows, *folder, io);
    // The manifest lists the files written or left alone: after a failed write too, so that the
    // keys of the files already in place are not lost; not when the batch failed before any.
    int code = written.code;
    if (const auto manifestPath = args.Value("--manifest");
        manifestPath && (written.any || written.code == ExitOk)) {
        const int manifestCode = WriteOutput(*manifestPath, Manifest(rows), io, kManifestMode,
                                             platform::Owner::OursOnly);
        if (code == ExitOk) code = manifestCode;
    }
    io.out << written.files << " written, " << written.unchanged << " unchanged";
    if (withProblems != 0) io.out << ", " << withProblems << " rows with problems not written";
    io.out << "\n";
    if (code != ExitOk) return code;
    return withProblems != 0 ? ExitProblem : ExitOk;
}

int Provision(const Arguments& args, Streams io) {
    return Provision(
        args, io, [](std::span<unsigned char> bytes) { return platform::ReadSystemRandom(bytes); });
}

Command ProvisionCommand() {
    return {"provision",
            "TABLE --template FILE [--key KEY] --out FOLDER [--encrypt] [--manifest OUT] "
            "[--keep-going] [--force]",
            "write one configuration file per row of a CSV table of field values, on a template",
            {kTemplate, kKey, kKeyFile, kOutFolder, kEncrypt, kManifest, kKeepGoing, kForce},
            static_cast<int (*)(const Arguments&, Streams)>(Provision),
            "TABLE is a CSV file in UTF-8 (cells separated by \",\", or by \";\" throughout, "
            "quoted as spreadsheets quote them). Its first row names the fields, as tkx40ctl "
            "fields lists them; every further row is one configuration. A row starts from the "
            "template as the window shows it, and each cell is typed into its field as a person "
            "would type it (the GprsActive cell first; a field of the GPRS page while GprsActive "
            "is 0 is a problem of the row, as the window would not store it); an empty cell keeps "
            "the template's value. An empty ChannelKey cell, "
            "\"new\", or a table without a ChannelKey column gives the row a fresh key from the "
            "system's cryptographic generator. A row whose cells are all empty is skipped. Rows "
            "are numbered as a spreadsheet numbers them: the header is row 1.\n\n"
            "Every row is built and checked as check checks a file before anything is written. "
            "Each problem is printed with its row and field name; if any row has one, nothing is "
            "written (exit 1). Files are named as the save command proposes them under the "
            "program settings' file-name mask (.cry with --encrypt); two rows with one name are an "
            "error (exit 2). A file that already holds the row's configuration is left alone; one "
            "that holds another is an error (exit 2, nothing written) unless --force is given. "
            "Each file is written complete or not at all. A row that draws a fresh key differs "
            "from any file an earlier run wrote, so running a batch again over its own files "
            "needs --force unless the table gives the keys.\n\n"
            "Prints a line per file (written, replaced or unchanged) and a summary. The manifest "
            "has the header row,identifier,file,channel_key,sha256 and a line per file written "
            "or left alone: its row, the identifier as the list shows it (AAAA-BBBB-CCCC), the "
            "file name, the channel key (64 hexadecimal digits) and the SHA-256 of the file on "
            "disk. It is made with mode 0600, as it holds the keys."};
}

}  // namespace tkx::cli
