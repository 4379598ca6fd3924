#include "cli/Provision.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/ConfigurationFile.h"
#include "cli/Csv.h"
#include "cli/ExitCode.h"
#include "cli/Messages.h"
#include "cli/StandardStream.h"
#include "config/ConfigWriter.h"
#include "config/Cp1251.h"
#include "config/Decipher.h"
#include "config/EncryptedFile.h"
#include "config/Sha256.h"
#include "edit/ListIdentifier.h"
#include "edit/NamedFields.h"
#include "edit/PageTransfer.h"
#include "platform/FileIo.h"
#include "platform/FileLocks.h"
#include "platform/FileSystem.h"
#include "platform/KeyMemory.h"
#include "platform/OutputFile.h"
#include "platform/PathText.h"
#include "platform/ProgramSettingsStore.h"
#include "platform/SystemRandom.h"
#include "platform/TemporaryFiles.h"

namespace tkx::cli {
namespace {

// A table of a few thousand rows is a few hundred kilobytes; this is far beyond any batch (a
// million rows are some 40 MiB), and it is read a piece at a time.
constexpr std::size_t kTableLimit = std::size_t{64} << 20;

std::string TableTooLarge() {
    return Format(Tr("larger than {1} bytes ({2} MiB), the most a table may hold"),
                  {std::to_string(kTableLimit), std::to_string(kTableLimit >> 20)});
}

// The manifest holds every channel key of the batch: for its owner's eyes only.
constexpr mode_t kManifestMode = 0600;

const OptionSpec kTemplate{"--template", true, "FILE",
                           "the configuration every row starts from, as the window would show it "
                           "after opening FILE (plain, or .cry opened with the key options)",
                           Completes::InputFile};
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

// Looks at the file the row would write; false, having printed why, when it stands in the way.
bool LookAtDisk(BatchRow& row, const std::string& folder, bool force, Streams io) {
    const std::string path = PathIn(folder, row.name);
    platform::FileStatus st;
    if (platform::RealFileSystem().Stat(path, st) != 0) {
        const int error = errno;
        if (error == ENOENT) return true;
        io.err << "tkx40ctl: "
               << Format(Tr("row {1}: cannot look at {2}: {3}"),
                         {std::to_string(row.number), path, platform::ErrorText(error)})
               << "\n";
        return false;
    }
    platform::ReadResult file = platform::ReadWholeFile(path);
    if (!file.ok()) {
        io.err << "tkx40ctl: "
               << Format(Tr("row {1}: cannot read {2}: {3}"),
                         {std::to_string(row.number), path, WhyNotRead(file)})
               << "\n";
        return false;
    }
    row.existing = std::move(file.data);
    row.onDisk = SameConfiguration(row) ? OnDisk::Same : OnDisk::Different;
    if (row.onDisk == OnDisk::Different && !force) {
        io.err << "tkx40ctl: "
               << Format(Tr("row {1}: {2} holds another configuration (--force replaces it)"),
                         {std::to_string(row.number), path})
               << "\n";
        return false;
    }
    return true;
}

std::string ManifestLine(const BatchRow& row, const std::string& sha256) {
    edit::FieldTexts fields;
    edit::RecordToWindow(row.record, fields);
    const std::string identifier =
        edit::ListIdentifier(row.record.At(config::Item::Identifier).Text[0]);
    std::string key = edit::ShownValue(*edit::FindNamedField("ChannelKey"), fields);
    std::string line = std::to_string(row.number) + "," + CsvCell(identifier) + "," +
                       CsvCell(config::Cp1251ToUtf8(row.name)) + "," + CsvCell(key) + "," + sha256 +
                       "\n";
    platform::Wipe(key);
    return line;
}

// The row's key material, wiped once the row is done with.
void WipeRow(BatchRow& row) {
    for (config::TCommand& slot : row.record.Slots) {
        for (std::string& text : slot.Text) platform::Wipe(text);
    }
    platform::Wipe(row.content);
    platform::Wipe(row.existing);
    if (row.key) {
        platform::Wipe(row.key->typed);
        platform::Wipe(row.key->prepared);
    }
}

// The names the batch's rows take, a hash of each with the first row that took it: what telling
// two rows of one name apart needs, and no more.
class NamesTaken {
public:
    // The first row that took the name, or 0 when it is new (it is taken by `row` then).
    std::size_t Take(const std::string& name, std::size_t row) {
        if (slots_.size() < 2 * (count_ + 1)) Grow();
        const std::uint64_t hash = Hash(name);
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].row == 0) {
                slots_[i] = {hash, row};
                ++count_;
                return 0;
            }
            if (slots_[i].hash == hash) return slots_[i].row;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t row = 0;
    };
    // FNV-1a, then mixed: 64 bits make two names of one hash in a batch of millions unlikely
    // beyond any concern.
    static std::uint64_t Hash(const std::string& name) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdull;
        return hash ^ (hash >> 33);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (slot.row == 0) continue;
            std::size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].row != 0) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// An unnamed file for what the batch keeps of each row until its end: on the disk, not in memory.
class Spill {
public:
    Spill() = default;
    Spill(const Spill&) = delete;
    Spill& operator=(const Spill&) = delete;
    ~Spill() { Close(); }
    // Made in the folder, readable by this process alone; 0 or an errno.
    int Open(const std::string& folder, const std::string& name) {
        const std::string path = folder + "/" + name;
        namespace f = platform::open_flag;
        platform::FileSystem& fs = platform::RealFileSystem();
        const int fd = fs.Open(path, f::kReadWrite | f::kCreate | f::kExclusive, 0600);
        if (fd < 0) return errno;
        // Gone from the folder at once (on Windows once it is closed): nothing is left behind.
        fs.Unlink(path);
        file_ = ::fdopen(fd, "w+b");
        if (file_ == nullptr) {
            const int error = errno;
            fs.Close(fd);
            return error;
        }
        return 0;
    }
    bool Write(std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }
    long Offset() const { return std::ftell(file_); }
    // Flushed and wound back to its start for reading.
    bool Rewind() { return std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0; }
    // Its first `size` bytes kept.
    bool Truncate(long size) {
        return std::fflush(file_) == 0 &&
               platform::TruncateFd(::fileno(file_), static_cast<std::uint64_t>(size)) == 0;
    }
    void Close() {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
    }
    std::FILE* get() const { return file_; }
    int fd() const { return file_ != nullptr ? ::fileno(file_) : -1; }

private:
    std::FILE* file_ = nullptr;
};

// What a row of the batch left for its end: a file prepared or left alone, in row order.
struct Listed {
    std::size_t number = 0;
    OnDisk onDisk = OnDisk::Missing;
    long manifestAt = 0;  // where its manifest line begins
    std::string name;
};

bool WriteListed(Spill& list, const Listed& entry) {
    const std::string line = std::to_string(entry.number) + " " +
                             std::to_string(static_cast<int>(entry.onDisk)) + " " +
                             std::to_string(entry.manifestAt) + " " +
                             std::to_string(entry.name.size()) + " " + entry.name;
    return list.Write(line);
}

bool ReadListed(Spill& list, Listed& entry) {
    unsigned long long number = 0, size = 0;
    int onDisk = 0;
    long at = 0;
    // The numbers, then the one blank before the name (which may begin with blanks itself).
    if (std::fscanf(list.get(), "%llu %d %ld %llu", &number, &onDisk, &at, &size) != 4 ||
        std::fgetc(list.get()) != ' ') {
        return false;
    }
    entry.number = number;
    entry.onDisk = static_cast<OnDisk>(onDisk);
    entry.manifestAt = at;
    entry.name.assign(size, '\0');
    return std::fread(entry.name.data(), 1, size, list.get()) == size;
}

// The batch's files on their way: prepared under their names in a staging folder of the output
// folder (locked for the batch's life, so that no other write takes it for a leftover), the file
// system flushed once, and only then each renamed into place. A failure before the renames leaves
// every old file as it was.
class Batch {
public:
    Batch(std::string folder, bool manifest, platform::Owner owner, Streams io)
        : folder_(std::move(folder)), manifest_(manifest), owner_(owner), io_(io) {}
    ~Batch() { Discard(); }

    // The output folder (made when missing) and the staging folder; false, having said why.
    bool Open() {
        if (!staging_.empty()) return true;
        std::vector<std::string> missing;
        std::error_code error;
        for (std::filesystem::path at = platform::PathOf(folder_);
             !at.empty() && !std::filesystem::exists(at, error); at = at.parent_path()) {
            missing.push_back(platform::TextOf(at));
            if (at == at.parent_path()) break;
        }
        if (!std::filesystem::create_directories(platform::PathOf(folder_), error) && error) {
            io_.err << "tkx40ctl: "
                    << Format(Tr("cannot make the folder {1}: {2}"),
                              {folder_, platform::ErrorText(error.value())})
                    << "\n";
            return false;
        }
        made_ = std::move(missing);
        std::string staging = PathIn(folder_, platform::StagingPattern());
        int failed = platform::MakeUniqueFolder(staging);
        if (failed == 0) {
            lock_ = platform::OwnedFd(platform::OpenHeldFolder(staging, true));
            failed = lock_.get() < 0 ? errno : 0;
            staging_ = staging;
        }
        if (failed == 0) failed = list_.Open(staging_, "rows");
        if (failed == 0 && manifest_) failed = manifestLines_.Open(staging_, "manifest");
        if (failed == 0 && manifest_) {
            failed = manifestLines_.Write("row,identifier,file,channel_key,sha256\n") ? 0 : errno;
        }
        if (failed != 0) {
            io_.err << "tkx40ctl: " << Format(Tr("cannot prepare the files in {1}"), {folder_})
                    << "\n";
            SystemReason(staging, failed, io_);
            return false;
        }
        return true;
    }

    // Prepares the row's file (or notes that the file there holds it already) and its manifest
    // line; false, having said why.
    bool Add(const BatchRow& row) {
        if (!Open()) return false;
        const std::string path = PathIn(folder_, row.name);
        if (row.onDisk != OnDisk::Same) {
            platform::Replacement replacement;
            const platform::WriteResult prepared =
                platform::PrepareReplacement(path, row.content, replacement,
                                             {.mode = std::nullopt,
                                              .flush = false,
                                              .removeLeftovers = first_,
                                              .owner = row.key ? platform::Owner::KeepOld : owner_,
                                              .staging = staging_});
            first_ = false;
            if (!prepared.ok()) {
                if (prepared.status == platform::WriteStatus::Failed && prepared.error == EEXIST) {
                    io_.err << "tkx40ctl: "
                            << Format(Tr("row {1}: {2} is the file of an earlier row as well (the "
                                         "file system of {3} does not tell the letter case of "
                                         "names apart)"),
                                      {std::to_string(row.number), path, folder_})
                            << "\n";
                } else {
                    CannotWrite(path, prepared, io_);
                }
                return false;
            }
            replacement.temporary.clear();  // the staging folder holds it until the end
            ++staged_;
        }
        const long at = manifest_ ? manifestLines_.Offset() : 0;
        bool ok = WriteListed(list_, {row.number, row.onDisk, at, row.name});
        if (ok && manifest_) {
            std::string line = ManifestLine(
                row, config::Sha256Hex(row.onDisk == OnDisk::Same ? row.existing : row.content));
            ok = manifestLines_.Write(line);
            platform::Wipe(line);
        }
        if (!ok) {
            const int error = errno;
            io_.err << "tkx40ctl: "
                    << Format(Tr("cannot note row {1} in {2}"),
                              {std::to_string(row.number), staging_})
                    << "\n";
            SystemReason(staging_, error, io_);
        }
        return ok;
    }

    // What became of the batch's files.
    struct Written {
        int code = ExitOk;
        std::size_t files = 0;
        std::size_t unchanged = 0;
        bool any = false;  // a file was written or left alone: the manifest lists it
    };

    // Renames every prepared file into place, in row order, printing a line for each.
    Written Commit() {
        Written result;
        if (staging_.empty()) return result;
        if (staged_ != 0) {
            if (const int error = platform::SyncFileSystemOf(staging_); error != 0) {
                io_.err << "tkx40ctl: "
                        << Tr("the new files could not be flushed to the disk; nothing was "
                              "written")
                        << "\n";
                SystemReason(folder_, error, io_);
                result.code = ExitUsageOrIo;
                return result;
            }
        }
        if (!list_.Rewind()) {
            const int error = errno;
            io_.err << "tkx40ctl: "
                    << Format(Tr("cannot read back the rows noted in {1}; nothing was written"),
                              {staging_})
                    << "\n";
            SystemReason(staging_, error, io_);
            result.code = ExitUsageOrIo;
            return result;
        }
        Listed entry;
        for (std::size_t done = 0; ReadListed(list_, entry); ++done) {
            const std::string path = PathIn(folder_, entry.name);
            if (entry.onDisk == OnDisk::Same) {
                io_.out << Format(Tr("row {1}: unchanged {2}"),
                                  {std::to_string(entry.number), path})
                        << "\n";
                result.any = true;
                ++result.unchanged;
                continue;
            }
            platform::Replacement replacement{path, PathIn(staging_, entry.name), {}};
            if (const int error = platform::CommitReplacement(replacement); error != 0) {
                io_.err << "tkx40ctl: "
                        << Format(Tr("cannot write {1}; the old file, if any, is unchanged, and "
                                     "the rows after it were not written"),
                                  {path});
                if (result.files != 0) {
                    io_.err << " "
                            << Format(Tr("(the {1} files listed as written or replaced above are "
                                         "in place)"),
                                      {std::to_string(result.files)});
                }
                io_.err << "\n";
                SystemReason(path, error, io_);
                result.code = ExitUsageOrIo;
                manifestEnd_ = entry.manifestAt;
                break;
            }
            io_.out << Format(entry.onDisk == OnDisk::Different ? Tr("row {1}: replaced {2}")
                                                                : Tr("row {1}: written {2}"),
                              {std::to_string(entry.number), path})
                    << "\n";
            result.any = true;
            ++result.files;
        }
        if (result.files != 0) {
            if (const int error = platform::SyncFolderOf(PathIn(folder_, ".")); error != 0) {
                io_.err << "tkx40ctl: "
                        << Format(Tr("the files now hold the new content, but the folder {1} "
                                     "could not be flushed to the disk; after a crash some may "
                                     "hold the old content: write them again"),
                                  {folder_})
                        << "\n";
                SystemReason(folder_, error, io_);
                result.code = ExitUsageOrIo;
            }
        }
        return result;
    }

    // The manifest: a line for each file written or left alone.
    int WriteManifest(const std::string& path) {
        if (staging_.empty() && !Open()) return ExitUsageOrIo;
        if (manifestEnd_ >= 0 && !manifestLines_.Truncate(manifestEnd_)) {
            const int error = errno;
            io_.err << "tkx40ctl: " << Format(Tr("cannot write the manifest {1}"), {path}) << "\n";
            SystemReason(path, error, io_);
            return ExitUsageOrIo;
        }
        std::fflush(manifestLines_.get());
        const platform::WriteResult written =
            platform::WriteOutputFile(path, platform::Content::OfFile(manifestLines_.fd()),
                                      kManifestMode, platform::Owner::OursOnly);
        return written.ok() ? ExitOk : CannotWrite(path, written, io_);
    }

    // Removes what was prepared and not renamed, and the folders made for the batch when nothing
    // came into them.
    void Discard() {
        // The spills first: Windows removes a file only once it is closed, and a folder only once
        // it is empty and let go.
        list_.Close();
        manifestLines_.Close();
        // Let go of first: Windows removes a held folder only once it is let go.
        lock_.Close();
        if (!staging_.empty()) platform::RemoveStagingFolder(staging_);
        staging_.clear();
        for (const std::string& folder : made_) platform::RemoveFolder(folder);
        made_.clear();
    }
    // Keeps the folders made: files came into them.
    void Keep() { made_.clear(); }

private:
    std::string folder_;
    bool manifest_;
    platform::Owner owner_;
    Streams io_;
    std::string staging_;
    platform::OwnedFd lock_;
    std::vector<std::string> made_;  // folders made for the batch, the deepest first
    Spill list_;
    Spill manifestLines_;
    long manifestEnd_ = -1;  // where the manifest ends after a failed rename; -1: it is whole
    std::size_t staged_ = 0;
    bool first_ = true;
};

// Whether two paths name one file: the same file when both exist, else the same place.
bool SamePlace(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::equivalent(platform::PathOf(a), platform::PathOf(b), error) && !error)
        return true;
    const auto canonicalA = std::filesystem::weakly_canonical(platform::PathOf(a), error);
    if (error) return false;
    const auto canonicalB = std::filesystem::weakly_canonical(platform::PathOf(b), error);
    return !error && canonicalA == canonicalB;
}

// The table, opened as a regular file of at most the table's cap.
struct TableFile {
    platform::OwnedFd fd;
    int error = 0;
    std::string why;
};

TableFile OpenTable(const std::string& path) {
    TableFile table;
    // Standard input is read as a stream, capped as a file is.
    if (IsStandardStream(path)) {
        table.fd = platform::OwnedFd(platform::DuplicateFd(0));
        if (table.fd.get() < 0) table.why = platform::ErrorText(errno);
        return table;
    }
    platform::FileSystem& fs = platform::RealFileSystem();
    platform::FileStatus st;
    if (fs.Stat(path, st) != 0) {
        table.error = errno;
        table.why = platform::ErrorText(errno);
        return table;
    }
    if (st.kind != platform::FileKind::File) {
        table.why = Tr("not a regular file");
        return table;
    }
    namespace f = platform::open_flag;
    table.fd = platform::OwnedFd(fs.Open(path, f::kRead | f::kNoWait | f::kNoTerminal, 0));
    if (table.fd.get() < 0 || fs.StatOpen(table.fd.get(), st) != 0) {
        table.error = errno;
        table.why = platform::ErrorText(errno);
        table.fd.Close();
        return table;
    }
    if (st.kind != platform::FileKind::File) {
        table.why = Tr("not a regular file");
        table.fd.Close();
    } else if (st.size > kTableLimit) {
        table.why = TableTooLarge();
        table.fd.Close();
    }
    return table;
}

}  // namespace

int Provision(const Arguments& args, Streams io, const RandomSource& random) {
    const auto templatePath = args.Value("--template");
    const auto folder = args.Value("--out");
    if (args.positional.size() != 1 || !templatePath || !folder || folder->empty()) {
        io.err << "tkx40ctl: " << Tr("provision takes one TABLE, --template FILE and --out FOLDER")
               << "\n";
        return ExitUsageOrIo;
    }
    const std::string& tablePath = args.positional[0];
    const std::string tableName = InputName(tablePath);
    std::error_code folderError;
    if (std::filesystem::exists(platform::PathOf(*folder), folderError) &&
        !std::filesystem::is_directory(platform::PathOf(*folder), folderError)) {
        io.err << "tkx40ctl: " << Format(Tr("{1} is not a folder"), {*folder}) << "\n";
        return ExitUsageOrIo;
    }
    // The process holds every row's keys for a moment: it leaves no core dump behind (main does
    // this for tkx40ctl; the command may run elsewhere too).
    platform::KeepOutOfCoreDumps();

    const TableFile table = OpenTable(tablePath);
    if (table.fd.get() < 0) {
        io.err << "tkx40ctl: " << Format(Tr("cannot read {1}: {2}"), {tableName, table.why})
               << "\n";
        return ExitUsageOrIo;
    }
    // The table is read a piece at a time, never more than its cap.
    std::size_t readSoFar = 0;
    CsvReader reader([&](char* buffer, std::size_t size) -> long {
        const long n =
            static_cast<long>(platform::RealFileSystem().Read(table.fd.get(), buffer, size));
        if (n > 0) readSoFar += static_cast<std::size_t>(n);
        if (readSoFar > kTableLimit) {
            errno = EFBIG;
            return -1;
        }
        return n;
    });
    // Why the table stopped being read, if it did before its end; 0 when it was read whole.
    auto tableFailed = [&]() -> bool {
        if (reader.readError() != 0) {
            io.err << "tkx40ctl: "
                   << Format(Tr("cannot read {1}: {2}"),
                             {tableName, reader.readError() == EFBIG
                                             ? TableTooLarge()
                                             : platform::ErrorText(reader.readError())})
                   << "\n";
        } else if (reader.notUtf8()) {
            io.err << "tkx40ctl: "
                   << Format(Tr("{1}: line {2} is not UTF-8 text; save the table as CSV in UTF-8"),
                             {tableName, std::to_string(reader.errorLine())})
                   << "\n";
        } else if (!reader.error().empty()) {
            io.err << "tkx40ctl: "
                   << Format(Tr("{1}: line {2}: {3}"),
                             {tableName, std::to_string(reader.errorLine()), reader.error()})
                   << "\n";
        } else {
            return false;
        }
        return true;
    };
    CsvRecord headerRecord;
    if (!reader.Next(headerRecord)) {
        if (tableFailed()) return ExitUsageOrIo;
        io.err << "tkx40ctl: " << Format(Tr("{1} has no header row of field names"), {tableName})
               << "\n";
        return ExitUsageOrIo;
    }

    BatchBase base;
    base.encrypt = args.Has("--encrypt");
    std::optional<TableHeader> header = ReadTableHeader(headerRecord, tableName, io);
    if (!header) return ExitUsageOrIo;
    base.header = std::move(*header);
    KeyReader keys(args, io);
    if (const int code = LoadConfigurationFile(*templatePath, io, base.templateRecord, keys);
        code != ExitOk) {
        return code;
    }
    edit::ThroughWindow(base.templateRecord);
    edit::RecordToWindow(base.templateRecord, base.templateFields);
    base.settings = platform::LoadProgramSettings();

    // Every output is looked at before the first file is written.
    const auto manifestPath = args.Value("--manifest");
    std::string manifestName;  // the manifest's name when it goes into the output folder
    if (manifestPath) {
        for (const auto& [input, what] :
             {std::pair{tablePath, Tr("--manifest {1} names the table; nothing was written")},
              std::pair{*templatePath,
                        Tr("--manifest {1} names the template; nothing was written")}}) {
            if (SamePlace(*manifestPath, input)) {
                io.err << "tkx40ctl: " << Format(what, {*manifestPath}) << "\n";
                return ExitUsageOrIo;
            }
        }
        const std::filesystem::path manifestFile = platform::PathOf(*manifestPath);
        const std::string manifestFolder =
            manifestFile.has_parent_path() ? platform::TextOf(manifestFile.parent_path()) : ".";
        if (SamePlace(manifestFolder, *folder))
            manifestName = platform::TextOf(manifestFile.filename());
        // A manifest in an output folder still to be made is looked at when the folder is.
        std::error_code error;
        if (manifestName.empty() || std::filesystem::exists(platform::PathOf(*folder), error)) {
            const platform::WriteResult check =
                platform::CheckOutputFile(*manifestPath, platform::Owner::OursOnly);
            if (!check.ok()) return CannotWrite(*manifestPath, check, io);
        }
    }

    Batch batch(*folder, manifestPath.has_value(),
                base.encrypt ? platform::Owner::KeepOld : platform::Owner::OursOnly, io);
    const bool keepGoing = args.Has("--keep-going");
    const bool force = args.Has("--force");
    NamesTaken names;
    std::size_t rows = 0;
    std::size_t withProblems = 0;
    bool clash = false;     // two rows of one name, or a row named as the manifest
    bool inTheWay = false;  // a file on disk stands in the way, or a file cannot be prepared
    CsvRecord cells;
    for (std::size_t number = 2; reader.Next(cells); ++number) {
        if (IsBlankRecord(cells)) continue;
        ++rows;
        BatchRow row;
        row.number = number;
        if (const int code = BuildRow(base, cells, random, row, io); code != ExitOk) {
            WipeRow(row);
            return code;
        }
        for (const std::string& problem : row.problems) {
            io.err << "tkx40ctl: "
                   << Format(Tr("row {1}: {2}"), {std::to_string(row.number), problem}) << "\n";
        }
        if (!row.problems.empty()) {
            ++withProblems;
        } else if (const std::size_t first = names.Take(row.name, row.number); first != 0) {
            io.err << "tkx40ctl: "
                   << Format(Tr("rows {1} and {2} would both be written as {3}"),
                             {std::to_string(first), std::to_string(row.number), row.name});
            if (!base.settings.maskMode) {
                io.err << " "
                       << Tr("(the file-name mask is off in the program settings, so every "
                             "configuration is named config.ini)");
            }
            io.err << "\n";
            clash = true;
        } else if (!manifestName.empty() && row.name == manifestName) {
            io.err << "tkx40ctl: "
                   << Format(Tr("row {1} would be written as {2}, which --manifest names as well"),
                             {std::to_string(row.number), row.name})
                   << "\n";
            clash = true;
        } else if (!clash && !inTheWay && (withProblems == 0 || keepGoing)) {
            inTheWay = !LookAtDisk(row, *folder, force, io) || !batch.Add(row);
        }
        WipeRow(row);
    }
    if (tableFailed() || clash || inTheWay) {
        io.err << "tkx40ctl: " << Tr("nothing was written") << "\n";
        return ExitUsageOrIo;
    }
    if (withProblems != 0 && !keepGoing) {
        io.err << "tkx40ctl: "
               << Format(Tr("{1} of {2} rows have problems; nothing was written (--keep-going "
                            "writes the others)"),
                         {std::to_string(withProblems), std::to_string(rows)})
               << "\n";
        return ExitProblem;
    }

    const Batch::Written written = batch.Commit();
    if (written.any) batch.Keep();
    // The manifest lists the files written or left alone: after a failed write too, so that the
    // keys of the files already in place are not lost; not when the batch failed before any.
    int code = written.code;
    if (manifestPath && (written.any || written.code == ExitOk)) {
        const int manifestCode = batch.WriteManifest(*manifestPath);
        if (manifestCode != ExitOk && written.files != 0) {
            io.err << "tkx40ctl: "
                   << Tr("the manifest was not written, but the files listed above were: their "
                         "keys are in no manifest")
                   << "\n";
        }
        if (code == ExitOk) code = manifestCode;
    }
    io.out << Format(Tr("{1} written, {2} unchanged"),
                     {std::to_string(written.files), std::to_string(written.unchanged)});
    if (withProblems != 0) {
        io.out << Format(Tr(", {1} rows with problems not written"),
                         {std::to_string(withProblems)});
    }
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
            "Each file is written complete or not at all. The table (at most 64 MiB) is read "
            "and checked as a stream, in bounded memory. Every output is looked at before the "
            "first file is written: a manifest that cannot be written, or that names the table, "
            "the template or a file of the batch, is an error (exit 2, nothing written). A "
            "failure after files were renamed into place says which ones are. A row that draws "
            "a fresh key differs "
            "from any file an earlier run wrote, so running a batch again over its own files "
            "needs --force unless the table gives the keys.\n\n"
            "Prints a line per file (written, replaced or unchanged) and a summary. The manifest "
            "has the header row,identifier,file,channel_key,sha256 and a line per file written "
            "or left alone: its row, the identifier as the list shows it (AAAA-BBBB-CCCC), the "
            "file name, the channel key (64 hexadecimal digits) and the SHA-256 of the file on "
            "disk. It is made with mode 0600, as it holds the keys; the manifest and plain "
            "configuration files that another user owns already are refused, never handed to "
            "that user. A ChannelKey cell is never shown in a message."};
}

}  // namespace tkx::cli
