#include "cli/Watch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ConfigurationFile.h"
#include "cli/Escape.h"
#include "cli/ExitCode.h"
#include "cli/KeySource.h"
#include "cli/Messages.h"
#include "cli/QueueClaims.h"
#include "cli/StationJournal.h"
#include "config/AsciiCase.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/EncryptedFile.h"
#include "config/Sha256.h"
#include "device/DeviceWrite.h"
#include "edit/ListIdentifier.h"
#include "edit/PageTransfer.h"
#include "edit/Validation.h"
#include "platform/DiskIdentity.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/MoveFile.h"
#include "platform/PathText.h"
#include "platform/RemovableDisks.h"
#include "platform/StopSignals.h"

namespace tkx::cli {
namespace {

namespace fs = std::filesystem;
using config::T_GK_OKM_Command;

// Where /proc and /sys are found. These two variables are a seam for the tests, which run the
// station on a made-up machine whose mount table and device tree they change while it runs;
// they are read by this command alone. A made-up mount table is a plain file, which cannot
// signal a change as the kernel's can: it is looked at again every tenth of a second.
constexpr const char* kProcRootVariable = "TKX40_PROC_ROOT";
constexpr const char* kSysRootVariable = "TKX40_SYS_ROOT";
constexpr int kMadeUpMachineWaitMs = 100;
// While a device waits for a configuration, the queue is looked at again every second.
constexpr int kQueueWaitMs = 1000;

const OptionSpec kQueue{"--queue", true, "FOLDER",
                        "the folder of the configurations to write (*.ini, and *.cry with the "
                        "key), taken in the byte order of their names",
                        Completes::File};
const OptionSpec kDone{"--done", true, "FOLDER",
                       "where each written configuration is moved (default: the folder done "
                       "in the queue)",
                       Completes::File};
const OptionSpec kJournal{"--journal", true, "FILE",
                          "the journal, a tab-separated line per device write (default: "
                          "journal.tsv in the done folder)",
                          Completes::File};
const OptionSpec kOnce{"--once", false, "",
                       "end once the queue holds no configuration left to write, instead of "
                       "waiting for more"};
const OptionSpec kAnyDisk{"--any-disk", false, "",
                          "write any removable disk, not only one that holds the device's "
                          "config.ini or clock.txt in its root already"};

constexpr const char* kDescription =
    "Waits for removable disks (the disks that the disks command lists). Each disk plugged "
    "in while the command runs gets the next configuration of the queue, read, checked and "
    "written as to-device writes it; the file then moves into the done folder (never "
    "replacing a file there: a number is added to its name), a line goes into the journal, "
    "and the device may be unplugged. A disk is written once; it must be unplugged before "
    "it can be written again. A disk that was plugged in before the command began is left "
    "alone until it is plugged in again, since it may hold a configuration written before.\n\n"
    "Without --any-disk only the device's disk is written: one whose config.ini reads as a "
    "configuration text of the device (the reader finds its identifier), or whose clock.txt is "
    "the device's clock file; any other disk is left alone with a line saying why. A "
    "configuration that cannot be read or has a problem stays in the queue and is passed over "
    "until its file changes. A failed write leaves the configuration in the queue for the next "
    "device. Put files into the queue by renaming them there (mv), so that no half-copied file "
    "is taken.\n\n"
    "Several stations may share one queue: each claims a disk and a configuration (in "
    "QUEUE/.claims) before it writes, so that every configuration goes onto one device and "
    "every device gets one configuration. The claims of a station that was killed are settled "
    "by the next station that starts: back into the queue when the device was not written, into "
    "the done folder when the device holds it, or into the done folder as unsure when the "
    "device is gone (check it); each with a journal line.\n\n"
    "The journal's columns: time (UTC), disk, serial, identifier, sha256 (of the config.ini "
    "written), outcome (ok, failed, ok-not-moved, returned, unsure), file, reason.\n\n"
    "Ctrl+C (or SIGTERM, SIGHUP) ends the command between two devices, never in the middle "
    "of one. Exit status: 0 when it ended so, or with --once when everything was written; 1 "
    "with --once when configurations stayed in the queue because they cannot be read or "
    "have problems; 2 on a usage or input/output error of the station itself (queue, done "
    "folder, journal).";

struct Settings {
    std::string queue;
    std::string done;
    std::string journal;
    std::string procRoot = "/proc";
    std::string sysRoot = "/sys";
    bool madeUpMachine = false;
    bool once = false;
    bool anyDisk = false;
};

// The clock file as the device keeps it: the ten bytes, a line end or blanks after them at most.
bool IsClockFile(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text == exporting::kClockFileContent;
}

// A configuration text of the device: the reader finds the device's identifier in it.
bool IsDeviceConfiguration(std::string text) {
    T_GK_OKM_Command record{};  // unbound slots: only what the reader finds gets bound
    config::TLexPipe lexer;
    lexer.Load(std::move(text));
    config::Parse(lexer, record);
    return record.At(config::Item::Identifier).Command != 0;
}

// Why the disk is not the device's, or nothing when it is: its config.ini reads as a
// configuration text of the device, or its clock.txt is the device's clock file. A stick that
// merely holds files of those names (a camera's config.ini) is not.
std::optional<std::string> NotDeviceDisk(const std::string& root) {
    const std::string configPath = exporting::DeviceFilePath(root, exporting::kConfigFileName);
    const std::string clockPath = exporting::DeviceFilePath(root, exporting::kClockFileName);
    constexpr std::size_t kClockLimit = 64;
    const platform::ReadResult clock = platform::ReadFileStart(clockPath, kClockLimit);
    if (clock.ok() && IsClockFile(clock.data)) return std::nullopt;
    const platform::ReadResult config = platform::ReadWholeFile(configPath);
    if (config.ok() && IsDeviceConfiguration(config.data)) return std::nullopt;
    auto missing = [](const platform::ReadResult& file) {
        return file.status == platform::ReadStatus::Failed && file.error == ENOENT;
    };
    if (missing(clock) && missing(config))
        return Tr("neither config.ini nor clock.txt in its root");
    auto state = [&missing](const platform::ReadResult& file, const char* name,
                            const char* notTheDevices) {
        return missing(file) ? Format(Tr("{1} missing"), {name})
               : file.ok()   ? Format(notTheDevices, {name})
                             : Format(Tr("{1} unreadable ({2})"), {name, WhyNotRead(file)});
    };
    return state(config, "config.ini", Tr("{1} is no configuration text of the device")) + ", " +
           state(clock, "clock.txt", Tr("{1} is not the device's clock file"));
}

// A file of the queue, with what tells a changed file from the one looked at before.
struct QueueFile {
    std::string name;
    std::string stamp;
};

// A configuration taken from the queue, read, through the window's fields and checked.
struct Taken {
    std::string path;  // in the queue, or once claimed in the station's claim folder
    std::string stamp;
    T_GK_OKM_Command record;
    std::string identifier;
    std::string queued;  // where it was in the queue
};

enum class DiskState {
    AtStart,  // there when the command began: left alone until it goes
    New,      // plugged in since: to be written
    Handled,  // written, failed or refused: left alone until it goes
};

struct Disk {
    platform::DiskIdentity identity;
    DiskState state = DiskState::New;
    DiskClaim claim;         // held from the write on, until the disk goes
    bool otherSaid = false;  // said that another station holds it
};

class Station {
public:
    Station(Settings settings, QueueClaims& claims, KeyReader& keys,
            std::ostringstream& keyMessages, std::ostream& out, std::ostream& live)
        : settings_(std::move(settings)),
          claims_(claims),
          keys_(keys),
          keyMessages_(keyMessages),
          out_(out),
          live_(live) {}

    int Run(const platform::StopSignals& stop, int mountTable) {
        Say(Format(Tr("watching for device disks; queue {1}, done folder {2}, journal {3} (Ctrl+C "
                      "ends between devices)"),
                   {settings_.queue, settings_.done, settings_.journal}));
        if (const std::optional<int> end = Recover()) return *end;
        if (settings_.once && NothingToWrite()) return QueueDone();
        bool first = true;
        for (;;) {
            if (stop.Asked()) return Ended(Tr("stopped"));
            const std::vector<std::string> present = Look(first);
            first = false;
            bool waiting = false;
            for (const std::string& root : present) {
                Disk& disk = disks_[root];
                if (disk.state != DiskState::New) continue;
                if (stop.Asked()) break;
                if (const std::optional<int> end = Offer(root, disk)) return *end;
                waiting = waiting || disk.state == DiskState::New;
            }
            if (stop.Asked()) continue;
            if (said_) {
                Say(Tr("waiting for a device disk"));
                said_ = false;
            }
            stop.Wait(mountTable, settings_.madeUpMachine ? kMadeUpMachineWaitMs
                                  : waiting               ? kQueueWaitMs
                                                          : -1);
        }
    }

private:
    void Say(const std::string& line) {
        out_ << EscapedMessage(line) << "\n" << std::flush;
        said_ = true;
    }
    void Warn(const std::string& text) {
        live_ << EscapedMessage(text) << std::flush;
        said_ = true;
    }

    int Ended(const std::string& why, int code = ExitOk) {
        Say(why);
        return code;
    }

    // With --once: the end, once nothing is left to write; 1 when configurations with problems
    // stay in the queue.
    int QueueDone() {
        if (refused_.empty()) return Ended(Tr("the queue is empty"));
        return Ended(Tr("the queue holds no configuration left to write"), ExitProblem);
    }

    // The disks plugged in now, in mount order; those that went are forgotten, those that came
    // are added (at the first look, as there before the start).
    std::vector<std::string> Look(bool first) {
        std::vector<std::string> present;
        std::map<std::string, platform::DiskIdentity> now;
        for (const platform::RemovableDisk& disk :
             platform::RemovableDisks(settings_.procRoot, settings_.sysRoot)) {
            if (now.count(disk.root) != 0) continue;
            present.push_back(disk.root);
            now[disk.root] = Identify(disk.root);
        }
        for (auto known = disks_.begin(); known != disks_.end();) {
            const auto there = now.find(known->first);
            if (there != now.end() && there->second == known->second.identity) {
                ++known;
                continue;
            }
            Say(Format(Tr("{1}: removed"), {known->first}));
            known->second.claim.Release();
            claims_.ForgetDisk(known->first, known->second.identity);
            known = disks_.erase(known);
        }
        for (const std::string& root : present) {
            if (disks_.count(root) != 0) continue;
            Disk& disk = disks_[root];
            disk.identity = now[root];
            disk.state = first ? DiskState::AtStart : DiskState::New;
            if (first) {
                Say(Format(Tr("{1}: plugged in before the watch began, left alone; unplug it and "
                              "plug it in again to write it"),
                           {root}));
            }
        }
        return present;
    }

    platform::DiskIdentity Identify(const std::string& root) const {
        return platform::IdentifyDisk(root, settings_.procRoot, settings_.sysRoot);
    }

    // The configuration files of the queue not passed over, in the byte order of their names.
    std::vector<QueueFile> QueueFiles() const {
        std::vector<QueueFile> files;
        std::error_code error;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(platform::PathOf(settings_.queue), error)) {
            const std::string name = platform::TextOf(entry.path().filename());
            if (name.empty() || name[0] == '.') continue;
            if (!config::HasEncryptedExtension(name) && !config::EndsWithIgnoringCase(name, ".ini"))
                continue;
            const std::string stamp = platform::RegularFileStamp(platform::TextOf(entry.path()));
            if (stamp.empty()) continue;
            QueueFile file{name, name + "\n" + stamp};
            if (refused_.count(file.stamp) == 0) files.push_back(std::move(file));
        }
        std::sort(files.begin(), files.end(),
                  [](const QueueFile& a, const QueueFile& b) { return a.name < b.name; });
        return files;
    }

    // Whether no configuration of the queue may be written; those that cannot are said on the
    // way.
    bool NothingToWrite() { return !Take(false); }

    // Reads the configuration at `path` through the window's fields and checks it; false, having
    // said why, when it may not be written.
    bool Load(Taken& taken, const std::string& shownPath) {
        std::ostringstream why;
        const Streams io{why, why};
        const int code = LoadConfigurationFile(taken.path, io, taken.record, keys_);
        why << keyMessages_.str();
        keyMessages_.str({});
        if (code != ExitOk) {
            if (why.str().empty()) why << Tr("no key was given for encrypted files") << "\n";
            PassOver(Format(Tr("{1} cannot be read"), {shownPath}), why.str());
            return false;
        }
        edit::ThroughWindow(taken.record);
        PrintingView view(taken.record, why);
        edit::ValidateAll(taken.record, view);
        if (view.shown()) {
            PassOver(Format(Tr("{1} has problems"), {shownPath}), why.str());
            return false;
        }
        taken.identifier = edit::ListIdentifier(taken.record.At(config::Item::Identifier).Text[0]);
        return true;
    }

    // The next configuration that may be written, claimed for this station when `claim` is
    // set, so that no other station writes it. One that cannot be read or has a problem is said
    // once and passed over until its file changes; one that another station claims first is
    // left to it.
    std::optional<Taken> Take(bool claim = true) {
        for (const QueueFile& file : QueueFiles()) {
            const std::string queued = settings_.queue + "/" + file.name;
            Taken taken{queued, file.stamp, {}, {}, {}};
            if (!Load(taken, queued)) {
                refused_.insert(file.stamp);
                continue;
            }
            if (!claim) return taken;
            const int error = claims_.Claim(file.name, taken.path);
            if (error == ENOENT) continue;  // another station took it
            if (error != 0) {
                Warn("tkx40ctl: " +
                     Format(Tr("cannot claim {1} for this station: {2}"),
                            {queued, platform::ErrorText(error)}) +
                     "\n");
                continue;
            }
            taken.queued = queued;
            // The file claimed may have been put in the queue after the one read: read again.
            if (Load(taken, queued)) return taken;
            std::string back;
            ReturnToQueue(taken.path, back);
            refused_.insert(file.stamp);
        }
        return std::nullopt;
    }

    // Puts a claimed configuration back into the queue; false, having said so, when it cannot.
    bool ReturnToQueue(const std::string& claimed, std::string& back) {
        if (const int error = claims_.Return(claimed, back); error != 0) {
            Warn("tkx40ctl: " +
                 Format(Tr("cannot put {1} back into the queue: {2}; move it there by hand"),
                        {claimed, platform::ErrorText(error)}) +
                 "\n");
            return false;
        }
        return true;
    }

    // `what` names the file and says what is wrong with it.
    void PassOver(const std::string& what, const std::string& why) {
        Warn("tkx40ctl: " +
             Format(Tr("{1}; it is not written and stays in the queue until the file changes:"),
                    {what}) +
             "\n" + why);
    }

    // Writes the next configuration onto a disk plugged in since the start; an exit code when
    // the command must end.
    std::optional<int> Offer(const std::string& root, Disk& disk) {
        if (!settings_.anyDisk) {
            if (const std::optional<std::string> why = NotDeviceDisk(root)) {
                Warn("tkx40ctl: " +
                     Format(Tr("{1}: not a device disk ({2}), left alone"), {root, *why}) + "\n");
                disk.state = DiskState::Handled;
                return std::nullopt;
            }
        }
        std::optional<DiskClaim> claim = claims_.ClaimDisk(root, disk.identity);
        if (!claim) {
            if (!disk.otherSaid) {
                Say(Format(Tr("{1}: another station writes it (or wrote it)"), {root}));
            }
            disk.otherSaid = true;
            return std::nullopt;
        }
        std::optional<Taken> taken = Take();
        if (!taken) {
            claim->Release();  // another station may have a configuration for it
            if (settings_.once) return QueueDone();
            if (!emptySaid_) {
                Say(Format(Tr("the queue holds no configuration to write; {1} waits for one"),
                           {root}));
                emptySaid_ = true;
            }
            return std::nullopt;
        }
        emptySaid_ = false;
        disk.state = DiskState::Handled;
        disk.claim = std::move(*claim);
        if (Identify(root) != disk.identity) {
            Say(Format(Tr("{1}: removed before it was written"), {root}));
            std::string back;
            ReturnToQueue(taken->path, back);
            return std::nullopt;
        }
        return Write(root, disk, *taken);
    }

    std::optional<int> Write(const std::string& root, const Disk& disk, const Taken& taken) {
        const std::string name = platform::TextOf(platform::PathOf(taken.path).filename());
        Say(Format(Tr("{1}: writing {2} ({3})"), {root, name, taken.identifier}));
        StationRecord line;
        line.disk = root;
        line.serial = disk.identity.serial;
        line.identifier = taken.identifier;
        line.sha256 = config::Sha256Hex(config::WriteText(taken.record));
        line.file = taken.queued;
        // Which disk gets it, on the medium before the disk is touched: a station that starts
        // after this one was killed can tell whether the write took place.
        if (const int error = claims_.MarkWriting(
                taken.path, {root, disk.identity, taken.identifier, line.sha256});
            error != 0) {
            Warn("tkx40ctl: cannot note the write of " + name + " in " + claims_.folder() + ": " +
                 platform::ErrorText(error) + "\n");
            std::string back;
            ReturnToQueue(taken.path, back);
            return ExitUsageOrIo;
        }
        const exporting::DeviceWriteResult result = exporting::WriteToDevice(taken.record, root);
        // The disk must still be the one that was plugged in: a mount point left behind by a
        // disk that went is a folder of another disk.
        const bool stayed = Identify(root) == disk.identity;
        line.when = std::time(nullptr);
        if (!result.written || !stayed) {
            std::ostringstream why;
            const Streams io{why, why};
            if (!result.written) {
                why << WithNewlines(result.first) << "\n" << WithNewlines(result.second) << "\n";
                SystemReason(result.path, result.error, io);
                line.reason = result.error != 0 ? ReasonForScripts(result.error)
                                                : WithNewlines(result.second);
            } else {
                line.reason = Untranslated("the disk went away during the write");
                why << Tr(line.reason) << "\n";
            }
            Warn("tkx40ctl: " +
                 Format(Tr("{1}: {2} was not written onto the device:"), {root, name}) + "\n" +
                 why.str());
            line.outcome = "failed";
            // The mark goes first: a claim without one goes back into the queue at the next
            // start, should this station end before it is back there.
            claims_.Unmark(taken.path);
            std::string back;
            const bool returned = ReturnToQueue(taken.path, back);
            line.file = back;
            if (const std::optional<int> end = Journal(line)) return end;
            if (!returned) return ExitUsageOrIo;
            Say(Format(Tr("{1}: {2} stays in the queue; unplug the device"), {root, name}));
            return std::nullopt;
        }
        const platform::MoveResult moved = platform::MoveIntoFolder(taken.path, settings_.done);
        if (!moved.moved) {
            line.outcome = "ok-not-moved";
            line.file = taken.path;
            line.reason = "not moved into " + settings_.done + ": " +
                          ReasonForScripts(moved.error) +
                          (moved.copied ? " (a copy is there as " + moved.path + ")" : "");
            Warn("tkx40ctl: " +
                 Format(Tr("{1} was written onto {2} but not moved into {3}: {4}{5}\nThe command "
                           "ends. The file stays claimed as {6}, out of the queue: the next start "
                           "moves it into the done folder, or back into the queue if the device "
                           "does not hold it."),
                        {taken.queued, root, settings_.done, platform::ErrorText(moved.error),
                         moved.copied ? Format(Tr(" (a copy is there as {1})"), {moved.path})
                                      : std::string(),
                         taken.path}) +
                 "\n");
            Journal(line);
            return ExitUsageOrIo;
        }
        if (moved.error != 0) {
            Warn("tkx40ctl: " +
                 Format(Tr("the move of {1} into {2} may not outlive a power cut: {3}"),
                        {name, settings_.done, platform::ErrorText(moved.error)}) +
                 "\n");
        }
        line.outcome = "ok";
        line.file = moved.path;
        const std::optional<int> end = Journal(line);
        claims_.Unmark(taken.path);
        if (end) return end;
        Say(Format(Tr("{1}: {2} written ({3}, sha256 {4}); the device may be unplugged"),
                   {root, name, taken.identifier, line.sha256}));
        if (settings_.once && NothingToWrite()) return QueueDone();
        return std::nullopt;
    }

    // The configurations that stations which are gone had claimed: back into the queue when
    // their device was not written, into the done folder when it was; a line in the journal for
    // each.
    std::optional<int> Recover() {
        std::vector<PresentDisk> present;
        for (const platform::RemovableDisk& disk :
             platform::RemovableDisks(settings_.procRoot, settings_.sysRoot)) {
            present.push_back({disk.root, Identify(disk.root)});
        }
        std::optional<int> end;
        for (const StaleClaim& claim : claims_.TakeOverStale(present)) {
            StationRecord line;
            line.when = std::time(nullptr);
            if (claim.mark) {
                line.disk = claim.mark->root;
                line.serial = claim.mark->identity.serial;
                line.identifier = claim.mark->identifier;
                line.sha256 = claim.mark->sha256;
            }
            std::optional<bool> written;
            if (claim.mark) written = WrittenOnto(*claim.mark, present);
            if (claim.file.empty()) {
                // Moved into the done folder; only its journal line may be missing.
                line.outcome = "ok";
                line.file = settings_.done + "/" + claim.name;
                line.reason = Untranslated(
                    "a station that ended moved it into the done folder; this line "
                    "was written at the next start");
            } else if (!claim.marked || written == false) {
                std::string back;
                if (!ReturnToQueue(claim.file, back)) {
                    end = ExitUsageOrIo;
                    continue;
                }
                line.outcome = "returned";
                line.file = back;
                line.reason = claim.marked ? Untranslated(
                                                 "claimed by a station that ended before it "
                                                 "wrote the device; back in the queue")
                                           : Untranslated(
                                                 "claimed by a station that ended before it "
                                                 "wrote it; back in the queue");
            } else {
                const platform::MoveResult moved =
                    platform::MoveIntoFolder(claim.file, settings_.done);
                if (!moved.moved) {
                    Warn("tkx40ctl: " +
                         Format(Tr("cannot move {1} into {2}: {3}"),
                                {claim.file, settings_.done, platform::ErrorText(moved.error)}) +
                         "\n");
                    end = ExitUsageOrIo;
                    continue;
                }
                line.file = moved.path;
                if (written == true) {
                    line.outcome = "ok";
                    line.reason = Untranslated(
                        "written onto the device by a station that ended before it "
                        "was journalled; found on the device at the next start");
                } else {
                    line.outcome = "unsure";
                    line.reason = Untranslated(
                        "a station ended while it wrote the device, which is no "
                        "longer plugged in: check that device, and put the file "
                        "back into the queue if it does not hold it");
                    Warn("tkx40ctl: " + claim.name + ": " + Tr(line.reason) + "\n");
                }
            }
            Say(Format(Tr("recovered {1}: {2} ({3})"),
                       {claim.name, line.outcome, Tr(line.reason)}));
            if (const std::optional<int> failed = Journal(line)) return failed;
            platform::RealFileSystem().Unlink(claim.markPath);
        }
        claims_.FinishStale();
        return end;
    }

    // Whether the marked disk, plugged in still, holds what was to be written; nothing when it
    // is gone and cannot tell.
    static std::optional<bool> WrittenOnto(const WriteMark& mark,
                                           const std::vector<PresentDisk>& present) {
        for (const PresentDisk& disk : present) {
            if (disk.root != mark.root || !(disk.identity == mark.identity)) continue;
            const platform::ReadResult config = platform::ReadWholeFile(
                exporting::DeviceFilePath(disk.root, exporting::kConfigFileName));
            return config.ok() && config::Sha256Hex(config.data) == mark.sha256;
        }
        return std::nullopt;
    }

    // Appends the line to the journal; an exit code when it cannot be (the line is shown then,
    // so that it is not lost).
    std::optional<int> Journal(const StationRecord& record) {
        const std::string line = StationJournalLine(record);
        if (const int error = AppendToStationJournal(settings_.journal, line); error != 0) {
            Warn("tkx40ctl: " +
                 Format(Tr("cannot append to the journal {1}: {2}\nThe command ends. The line "
                           "was:"),
                        {settings_.journal, platform::ErrorText(error)}) +
                 "\n" + line);
            return ExitUsageOrIo;
        }
        return std::nullopt;
    }

    const Settings settings_;
    QueueClaims& claims_;
    KeyReader& keys_;
    std::ostringstream& keyMessages_;
    std::ostream& out_;
    std::ostream& live_;
    std::map<std::string, Disk> disks_;  // by mount point
    std::set<std::string> refused_;      // stamps of the files passed over
    bool emptySaid_ = false;
    bool said_ = false;
};

std::string FromEnvironment(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

int Watch(const Arguments& args, Streams io) {
    if (!args.positional.empty()) {
        io.err << "tkx40ctl: "
               << Tr("watch takes no FILE; the configurations come from --queue FOLDER") << "\n";
        return ExitUsageOrIo;
    }
    Settings settings;
    settings.queue = args.Value("--queue").value_or("");
    if (settings.queue.empty()) {
        io.err << "tkx40ctl: " << Tr("watch needs --queue FOLDER") << "\n";
        return ExitUsageOrIo;
    }
    std::error_code error;
    if (!fs::is_directory(platform::PathOf(settings.queue), error)) {
        io.err << "tkx40ctl: "
               << Format(Tr("{1} is not a folder that can be read"), {settings.queue}) << "\n";
        return ExitUsageOrIo;
    }
    settings.done = args.Value("--done").value_or(settings.queue + "/done");
    if (fs::create_directories(platform::PathOf(settings.done), error);
        error || !fs::is_directory(platform::PathOf(settings.done))) {
        io.err << "tkx40ctl: "
               << Format(Tr("cannot make the done folder {1}: {2}"),
                         {settings.done, error ? platform::ErrorText(error.value())
                                               : std::string(Tr("not a folder"))})
               << "\n";
        return ExitUsageOrIo;
    }
    if (fs::equivalent(platform::PathOf(settings.queue), platform::PathOf(settings.done), error)) {
        io.err << "tkx40ctl: " << Tr("the done folder must not be the queue") << "\n";
        return ExitUsageOrIo;
    }
    settings.journal = args.Value("--journal").value_or(settings.done + "/journal.tsv");
    // The journal is opened (made, with its header) before any device is written.
    if (const int failed = AppendToStationJournal(settings.journal, ""); failed != 0) {
        io.err << "tkx40ctl: "
               << Format(Tr("cannot append to the journal {1}: {2}"),
                         {settings.journal, platform::ErrorText(failed)})
               << "\n";
        return ExitUsageOrIo;
    }
    settings.once = args.Has("--once");
    settings.anyDisk = args.Has("--any-disk");
    settings.procRoot = FromEnvironment(kProcRootVariable, settings.procRoot);
    settings.sysRoot = FromEnvironment(kSysRootVariable, settings.sysRoot);
    settings.madeUpMachine = settings.procRoot != "/proc";

    // A key is read at the start (standard input only once), not when the first encrypted file
    // comes.
    std::ostringstream keyMessages;
    KeyReader keys(args, {io.out, keyMessages});
    if (KeyGiven(args) && !keys.Get(settings.queue)) {
        io.err << keyMessages.str();
        return ExitUsageOrIo;
    }
    const int mountTable = platform::OpenMountTableWatch(settings.procRoot);
    if (mountTable < 0 && platform::kMountTableWatched) {
        const int error = errno;
        io.err << "tkx40ctl: "
               << Format(Tr("cannot watch the mount table {1}: {2}"),
                         {settings.procRoot + "/self/mountinfo", platform::ErrorText(error)})
               << "\n";
        return ExitUsageOrIo;
    }
    QueueClaims claims;
    if (const int error = claims.Open(settings.queue); error != 0) {
        io.err << "tkx40ctl: "
               << Format(Tr("cannot make the claim folder of this station in {1}: {2}"),
                         {settings.queue + "/.claims", platform::ErrorText(error)})
               << "\n";
        if (mountTable >= 0) platform::CloseFd(mountTable);
        return ExitUsageOrIo;
    }
    int code = ExitOk;
    {
        const platform::StopSignals stop;
        // Messages of a command that runs for hours must show as they come, not at its end.
        Station station(settings, claims, keys, keyMessages, io.out, std::cerr);
        code = station.Run(stop, mountTable);
    }
    if (mountTable >= 0) platform::CloseFd(mountTable);
    return code;
}

}  // namespace

Command WatchCommand() {
    return {"watch",
            "--queue FOLDER [--done FOLDER] [--journal FILE] [--once] [--any-disk] [--key KEY]",
            "write the configurations of a queue folder onto each device disk plugged in, one "
            "per device",
            {kKey, kKeyFile, kQueue, kDone, kJournal, kOnce, kAnyDisk},
            Watch,
            kDescription};
}

}  // namespace tkx::cli
