// tkx40ctl provision of a table of 1,000 rows, its time per row against one `tkx40ctl text` of
// one file, side by side: a row of a batch must cost far less than a process start. And provision
// at 1,000, 100,000 and 1,000,000 rows: the time per row stays flat (linear time), and so does the
// peak memory (a table is read as a stream), each against one `tkx40ctl text` process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "Processes.h"
#include "ScratchFiles.h"

namespace {

using tkx::bench::MonotonicSeconds;
using tkx::bench::RunProgram;
using tkx::bench::ScratchFolder;
using tkx::bench::WriteWhole;

constexpr int kRows = 1000;

// A template as a site would use: a configuration key, servers and an APN.
std::string Template() {
    return "ks1-site key$\r\nks2-site key$\r\n!!-12345$\r\ngd-030.090$\r\ngt-05.05$\r\n"
           "sm-1$\r\nga1-internet$\r\ngs1-010,000,000,001.05000$\r\n"
           "gs2-010,000,000,002.05000$\r\n";
}

// Each row its identifier, SIM number, server and a fresh channel key.
std::string Table(int rows = kRows, int first = 0) {
    std::string table = "Identifier,Phone[1],Server[1],ChannelKey\n";
    for (int row = first; row < first + rows; ++row) {
        char line[96];
        std::snprintf(line, sizeof line, "%012X,+7900%07d,10.%d.%d.%d:%d,new\n", 0xB00000 + row,
                      row, row / 65536 % 256, row / 256 % 256, row % 256, 5000 + row % 60000);
        table += line;
    }
    return table;
}

void ProvisionPerRowAgainstOneProcess(benchmark::State& state) {
    const std::string folder = ScratchFolder();
    const std::string templateFile = folder + "/template.ini";
    const std::string table = folder + "/table.csv";
    const std::string out = folder + "/out";
    WriteWhole(templateFile, Template());
    WriteWhole(table, Table());
    // The settings of this run, never the user's: the default file-name mask.
    ::setenv("XDG_CONFIG_HOME", (folder + "/settings").c_str(), 1);
    const std::vector<std::string> provision{TKX40CTL_PATH, "provision", table, "--template",
                                             templateFile,  "--out",     out};
    bool ok = RunProgram(provision).ok;
    const std::string one = out + "/TKX40G_000000B00000.ini";
    ok = ok && std::filesystem::exists(one);
    // Each batch writes a fresh folder; removing the last one is not timed.
    auto batch = [&]() -> double {
        std::filesystem::remove_all(out);
        const double start = MonotonicSeconds();
        ok = RunProgram(provision).ok && ok;
        return (MonotonicSeconds() - start) / kRows;
    };
    auto text = [&] { ok = RunProgram({TKX40CTL_PATH, "text", one}).ok && ok; };
    tkx::bench::ReportPairedRatio(state, batch, text, 21);
    if (!ok) state.SkipWithError("a program failed");
    std::filesystem::remove_all(folder);
}

BENCHMARK(ProvisionPerRowAgainstOneProcess)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A batch of state.range(0) rows: its time per row and its peak memory, each against one `text`
// process in alternating pairs (fewer pairs for the larger batches). Counters: ratio and
// memory_ratio (medians of the pairs), ms_per_row, peak_MiB, and the baseline's.
void ProvisionAtScale(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int pairs = rows >= 1000000 ? 1 : rows >= 100000 ? 3 : 11;
    // A folder of this size's own: the scratch folder may have been removed by a benchmark before.
    const std::string folder = ScratchFolder() + "/scale-" + std::to_string(rows);
    std::filesystem::create_directories(folder);
    const std::string templateFile = folder + "/template.ini";
    const std::string table = folder + "/table.csv";
    const std::string out = folder + "/out";
    WriteWhole(templateFile, Template());
    {
        // Written a part at a time: a program started from this process (posix_spawn) counts
        // this process's memory before its exec in its peak, so this one stays small.
        std::ofstream file(table, std::ios::binary);
        constexpr int kPart = 10000;
        for (int first = 0; first < rows; first += kPart) {
            std::string part = Table(std::min(kPart, rows - first), first);
            file << (first == 0 ? part : part.substr(part.find('\n') + 1));
        }
    }
    ::setenv("XDG_CONFIG_HOME", (folder + "/settings").c_str(), 1);
    const std::vector<std::string> provision{TKX40CTL_PATH, "provision", table, "--template",
                                             templateFile,  "--out",     out};
    const std::string one = folder + "/one.ini";
    WriteWhole(one, Template());
    bool ok = true;
    std::vector<double> ratios, memoryRatios, perRow, peak, baselinePeak;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            double batchSeconds = 0, textSeconds = 0;
            long batchKiB = 0, textKiB = 0;
            auto batch = [&] {
                std::filesystem::remove_all(out);
                const double start = MonotonicSeconds();
                const tkx::bench::Finished run = RunProgram(provision);
                batchSeconds = (MonotonicSeconds() - start) / rows;
                batchKiB = run.peakKiB;
                ok = ok && run.ok;
            };
            auto text = [&] {
                const double start = MonotonicSeconds();
                const tkx::bench::Finished run = RunProgram({TKX40CTL_PATH, "text", one});
                textSeconds = MonotonicSeconds() - start;
                textKiB = run.peakKiB;
                ok = ok && run.ok;
            };
            if (i % 2 == 0) {
                batch();
                text();
            } else {
                text();
                batch();
            }
            ratios.push_back(batchSeconds / textSeconds);
            memoryRatios.push_back(static_cast<double>(batchKiB) / static_cast<double>(textKiB));
            perRow.push_back(batchSeconds * 1e3);
            peak.push_back(static_cast<double>(batchKiB) / 1024);
            baselinePeak.push_back(static_cast<double>(textKiB) / 1024);
        }
    }
    ok = ok && std::filesystem::exists(out + "/TKX40G_000000B00000.ini");
    state.counters["ratio"] = tkx::bench::Median(ratios);
    state.counters["memory_ratio"] = tkx::bench::Median(memoryRatios);
    state.counters["ms_per_row"] = tkx::bench::Median(perRow);
    state.counters["peak_MiB"] = tkx::bench::Median(peak);
    state.counters["baseline_peak_MiB"] = tkx::bench::Median(baselinePeak);
    if (!ok) state.SkipWithError("a program failed");
    std::filesystem::remove_all(folder);
}

BENCHMARK(ProvisionAtScale)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
