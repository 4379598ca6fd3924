// The cost of writing the device's two files durably (temporary file, fsync, rename, folder fsync,
// syncfs, read-back from the medium) against writing them plainly (create, write, close, no
// syncs). The folder is TKX40_DEVICE_BENCH_DIR when set (a mounted USB disk, say), else a new
// folder under the system's temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/ConfigWriter.h"
#include "device/DeviceWrite.h"

namespace {

using namespace tkx;

std::string BenchFolder() {
    if (const char* dir = std::getenv("TKX40_DEVICE_BENCH_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    // Made once, removed with its files when the program ends.
    static const struct Folder {
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "tkx40-device-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    } folder;
    return folder.path;
}

config::T_GK_OKM_Command Record() {
    config::T_GK_OKM_Command record;
    record.ResetToDefaults();
    return record;
}

void PlainWrite(const std::string& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
        std::abort();
    }
    ::close(fd);
}

void DurableWrite(benchmark::State& state) {
    const config::T_GK_OKM_Command record = Record();
    const std::string root = BenchFolder();
    for (auto _ : state) {
        if (!exporting::WriteToDevice(record, root).written) {
            state.SkipWithError("the device write failed");
            break;
        }
    }
}
BENCHMARK(DurableWrite)->Unit(benchmark::kMillisecond);

void PlainWriteWithoutSyncs(benchmark::State& state) {
    const std::string text = config::WriteText(Record());
    const std::string root = BenchFolder();
    for (auto _ : state) {
        PlainWrite(exporting::DeviceFilePath(root, exporting::kConfigFileName), text);
        PlainWrite(exporting::DeviceFilePath(root, exporting::kClockFileName),
                   exporting::kClockFileContent);
    }
}
BENCHMARK(PlainWriteWithoutSyncs)->Unit(benchmark::kMillisecond);

}  // namespace
