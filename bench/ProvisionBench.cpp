// tkx40ctl provision of a table of 1,000 rows, its time per row against one `tkx40ctl text` of
// one file, side by side: a row of a batch must cost far less than a process start.
#include <benchmark/benchmark.h>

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
std::string Table() {
    std::string table = "Identifier,Phone[1],Server[1],ChannelKey\n";
    for (int row = 0; row < kRows; ++row) {
        char line[96];
        std::snprintf(line, sizeof line, "%012X,+7900%07d,10.1.%d.%d:%d,new\n", 0xB00000 + row, row,
                      row / 256, row % 256, 5000 + row);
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

}  // namespace
