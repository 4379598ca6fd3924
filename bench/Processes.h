// Running a program for a benchmark: started directly (no shell), its output thrown away (or read,
// for the time it reports), waited for; the peak memory it used is kept.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <sstream>

#include <string>
#include <vector>

extern char** environ;

namespace tkx::bench {

struct Finished {
    bool ok = false;          // started and exited with 0
    long peakKiB = 0;         // the largest resident set it had
    double shownSeconds = 0;  // from just before its start to the "shown" time it printed
    long shownKiB = 0;        // the resident memory it printed with it
};

inline double MonotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// With `readShown`, the program's standard output is read for a line "shown NANOSECONDS KIB" (the
// monotonic clock when its window reached the screen, and its resident memory then); otherwise it
// goes to /dev/null.
inline Finished RunProgram(const std::vector<std::string>& args, bool readShown = false) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int output[2] = {-1, -1};
    if (readShown && ::pipe2(output, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (readShown) {
        ::posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    } else {
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    const double start = MonotonicSeconds();
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    std::string printed;
    if (readShown) {
        ::close(output[1]);
        char buffer[256];
        for (ssize_t got; started == 0 && (got = ::read(output[0], buffer, sizeof buffer)) > 0;) {
            printed.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(output[0]);
    }
    if (started != 0) return {};
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return {};
    Finished finished{WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
    if (const std::size_t at = printed.find("shown "); at != std::string::npos) {
        std::istringstream fields(printed.substr(at + 6));
        double nanoseconds = 0;
        fields >> nanoseconds >> finished.shownKiB;
        finished.shownSeconds = nanoseconds / 1e9 - start;
    } else if (readShown) {
        finished.ok = false;
    }
    return finished;
}

}  // namespace tkx::bench
