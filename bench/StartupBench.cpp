// Process start to the main window shown (offscreen): tkx40cfg against a bare Qt window program
// built the same way. Each run starts the program, which quits as soon as its window is shown.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

// An empty working folder, so that tkx40cfg finds no start-up file; also the programs' runtime
// folder (mkdtemp makes it private, as Qt wants it).
void EnterEmptyFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tkx40-bench-XXXXXX");
        return std::filesystem::path(::mkdtemp(pattern.data()) != nullptr ? pattern : ".");
    }();
    std::filesystem::current_path(folder);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

void StartToShown(benchmark::State& state, const char* program) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TKX40_QUIT_WHEN_SHOWN", "1", 1);
    EnterEmptyFolder();
    for (auto _ : state) {
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(program), nullptr};
        if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

BENCHMARK_CAPTURE(StartToShown, tkx40cfg, TKX40CFG_PATH)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(StartToShown, bare_qt_window, BARE_WINDOW_PATH)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
