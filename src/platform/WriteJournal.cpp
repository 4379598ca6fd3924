#include "platform/WriteJournal.h"

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

// The journal goes straight to the system (RealFileSystem), not through CurrentFileSystem(): it is
// no part of the write it records, and a fault put in for that write must not reach it.
namespace tkx::platform {
namespace {

// Makes the folders of `path` that are missing (private to the user, as state folders are).
void MakeFoldersOf(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        MakeFolder(path.substr(0, slash), 0700);
    }
}

// Opens the journal for appending without waiting for anything: a FIFO without a reader fails
// at once, and only a regular file is kept open.
int OpenJournal(const std::string& journal) {
    FileSystem& fs = RealFileSystem();
    const int fd = fs.Open(
        journal, open_flag::kWrite | open_flag::kAppend | open_flag::kCreate | open_flag::kNoWait,
        0600);
    if (fd < 0) return -1;
    FileStatus st;
    if (fs.StatOpen(fd, st) != 0 || st.kind != FileKind::File) {
        fs.Close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string JournalField(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out;
}

// Counted from the epoch with the calendar of <chrono>, the same on every system.
std::string JournalTime(std::time_t when) {
    using namespace std::chrono;
    const sys_seconds at{seconds(when)};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[32] = "";
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return text;
}

std::string JournalPath() {
    const std::string folder = StateHome();
    return folder.empty() ? std::string() : folder + "/Varnex/tkx40cfg.log";
}

std::string JournalLine(const JournalEntry& entry, std::time_t when) {
    std::string line = JournalTime(when);
    line += entry.target == JournalTarget::File ? "\tfile\t" : "\tdisk\t";
    line += JournalField(entry.path) + "\t" + JournalField(entry.identifier) + "\t";
    line += entry.written ? "ok" : "failed";
    line += "\t";
    if (!entry.written && entry.error != 0) line += JournalField(ErrorText(entry.error));
    return line + "\n";
}

void AppendToJournal(const JournalEntry& entry, const std::string& journal) {
    if (journal.empty()) return;
    const std::string line = JournalLine(entry, std::time(nullptr));
    MakeFoldersOf(journal);
    int fd = OpenJournal(journal);
    if (fd < 0) return;
    FileSystem& fs = RealFileSystem();
    FileStatus st;
    if (fs.StatOpen(fd, st) == 0 &&
        static_cast<std::size_t>(st.size) + line.size() > kJournalLimit && st.size > 0) {
        fs.Close(fd);
        if (fs.Rename(journal, journal + ".1") != 0) return;
        fd = OpenJournal(journal);
        if (fd < 0) return;
    }
    // One write of the whole line: with O_APPEND, lines of two windows never interleave.
    for (;;) {
        const std::ptrdiff_t n = fs.Write(fd, line.data(), line.size());
        if (n >= 0 || errno != EINTR) break;
    }
    fs.Close(fd);
}

}  // namespace tkx::platform
