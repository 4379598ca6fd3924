// Standard output written through a buffer of its own, which remembers why a write failed (a full
// disk, a closed pipe), so that the message can give the system's reason.
#pragma once

#include <array>
#include <streambuf>

namespace tkx::cli {

class StandardOutput : public std::streambuf {
public:
    explicit StandardOutput(int fd = 1);
    ~StandardOutput() override;

    // The errno of the first write that failed; 0 when none did.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;

private:
    bool Flush();

    int fd_;
    int error_ = 0;
    std::array<char, 64 * 1024> buffer_{};
};

}  // namespace tkx::cli
