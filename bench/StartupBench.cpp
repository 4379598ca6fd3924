// Process start to the main window shown: tkx40cfg against a plain Qt Widgets window with the same
// visible content built the ordinary way (the yardstick), and against a bare Qt window program of
// the same size, side by side, and the memory of both: idle (resident when shown) and
// peak. Each program prints the moment its window first reached the screen (its first expose) and
// quits; the time counts from just before the start to that moment, so the two programs' teardowns
// are left out. Offscreen by default; with TKX40_BENCH_PLATFORM=xcb (and a DISPLAY, e.g. under
// xvfb-run) on an X server, where the first expose follows the window's mapping.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "Processes.h"

namespace {

using tkx::bench::RunProgram;

// An empty working folder, so that tkx40cfg finds no start-up file; also the programs' runtime
// folder (mkdtemp makes it private, as Qt wants it).
void EnterEmptyFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tkx40-bench-XXXXXX");
        return std::filesystem::path(::mkdtemp(pattern.data()) != nullptr ? pattern : ".");
    }();
    std::filesystem::current_path(folder);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);  // no settings of the user's
    // Nor the user's remembered font fittings: the first start fits and remembers, as a first
    // start after installing does, the later ones find them (the median of the pairs is theirs).
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
}

// Against `baselineProgram`, with `baselineArgument` if it is not empty.
void StartToShown(benchmark::State& state, const char* baselineProgram,
                  const char* baselineArgument) {
    const char* platform = std::getenv("TKX40_BENCH_PLATFORM");
    ::setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    ::setenv("TKX40_QUIT_WHEN_SHOWN", "1", 1);
    EnterEmptyFolder();
    std::vector<std::string> baseline{baselineProgram};
    if (*baselineArgument != '\0') baseline.emplace_back(baselineArgument);
    long oursKiB = 0, bareKiB = 0;
    std::vector<double> oursIdleKiB, bareIdleKiB;
    bool ok = true;
    tkx::bench::ReportPairedRatio(
        state,
        [&] {
            const auto run = RunProgram({TKX40CFG_PATH}, true);
            ok = ok && run.ok;
            oursKiB = std::max(oursKiB, run.peakKiB);
            oursIdleKiB.push_back(static_cast<double>(run.shownKiB));
            return run.shownSeconds;
        },
        [&] {
            const auto run = RunProgram(baseline, true);
            ok = ok && run.ok;
            bareKiB = std::max(bareKiB, run.peakKiB);
            bareIdleKiB.push_back(static_cast<double>(run.shownKiB));
            return run.shownSeconds;
        });
    if (!ok) state.SkipWithError("a program failed");
    // Idle: resident when the window has just reached the screen (medians); peak: the most either
    // held at any time, its teardown included.
    const double oursIdle = tkx::bench::Median(oursIdleKiB);
    const double bareIdle = tkx::bench::Median(bareIdleKiB);
    state.counters["idle_memory_ratio"] = bareIdle > 0 ? oursIdle / bareIdle : 0;
    state.counters["ours_idle_MiB"] = oursIdle / 1024;
    state.counters["baseline_idle_MiB"] = bareIdle / 1024;
    state.counters["memory_ratio"] = bareKiB ? static_cast<double>(oursKiB) / bareKiB : 0;
    state.counters["ours_peak_MiB"] = oursKiB / 1024.0;
    state.counters["baseline_peak_MiB"] = bareKiB / 1024.0;
}

// The yardstick: the same content as a plain Qt Widgets window.
BENCHMARK_CAPTURE(StartToShown, plain_window_same_content, PLAIN_WINDOW_PATH, "")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(StartToShown, bare, BARE_WINDOW_PATH, "")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(StartToShown, bare_with_a_label, BARE_WINDOW_PATH, "--label")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
