// tkx40ctl against the floor of its work, side by side: `id` of an encrypted file against a C
// program that reads the file's first 100 bytes, and `list` of a folder of 10,000 configurations
// as the program writes them (55-line texts and encrypted files) against a C program that makes
// one pass over the folder and reads what the list needs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConfigurationFolders.h"
#include "PairedRatio.h"
#include "Processes.h"
#include "ScratchFiles.h"

namespace {

using tkx::bench::RunProgram;
using tkx::bench::ScratchFolder;

// An encrypted file's plain head: the signature line and the identifier; the rest is not read.
// Our command line and its floor side by side; a failure of either spoils the figures.
void Compare(benchmark::State& state, const std::vector<std::string>& ours,
             const std::vector<std::string>& floor, int pairs) {
    bool ok = true;
    tkx::bench::ReportPairedRatio(
        state, [&] { ok = RunProgram(ours).ok && ok; }, [&] { ok = RunProgram(floor).ok && ok; },
        pairs);
    if (!ok) state.SkipWithError("a program failed");
}

void IdOfEncryptedFile(benchmark::State& state) {
    // A whole encrypted file as the program writes it.
    const std::string file = tkx::bench::ConfigurationFolder(4) + "/f0.cry";
    Compare(state, {TKX40CTL_PATH, "id", file}, {FLOOR_HEAD_PATH, file}, 41);
}

void ListOfAFolder(benchmark::State& state) {
    const std::string folder = tkx::bench::ConfigurationFolder(10000);
    Compare(state, {TKX40CTL_PATH, "list", folder}, {FLOOR_LIST_PATH, folder}, 21);
    std::filesystem::remove_all(
        ScratchFolder());  // the benchmark's own folder, with the list in it
}

BENCHMARK(IdOfEncryptedFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListOfAFolder)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
