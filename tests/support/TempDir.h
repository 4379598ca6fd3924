// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace tkx::test {

class TempDir {
public:
    // A fresh name in the system's temporary folder, open to its owner only.
    TempDir() {
        namespace fs = std::filesystem;
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path path = fs::temp_directory_path() /
                                  ("tkx40-test-" + std::to_string(random() % 1000000000u));
            std::error_code error;
            if (!fs::create_directory(path, error) || error) continue;
            fs::permissions(path, fs::perms::owner_all, error);
            path_ = path.generic_string();
        }
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A path of the tests, kept in UTF-8 as the program keeps them, for the file system library (which
// would read a narrow string in the ANSI code page on Windows).
inline std::filesystem::path FsPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Takes every write permission from the file (on Windows: sets its read-only attribute).
inline void MakeReadOnly(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(FsPath(path),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace tkx::test
