// An output stream onto standard output or error, written through the platform layer: on a
// Windows console the text shows as text. The window answers --help and --version through it
// rather than through std::cout: a program that includes <iostream> sets up the standard C++
// streams and their locale at every start, some hundred KiB of memory and time that a start of
// the window never uses.
#pragma once

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <streambuf>

#include "platform/Console.h"

namespace tkx::app {

class StandardBuffer : public std::streambuf {
public:
    // `fd`: 1 for standard output, 2 for standard error.
    explicit StandardBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~StandardBuffer() override { sync(); }
    StandardBuffer(const StandardBuffer&) = delete;
    StandardBuffer& operator=(const StandardBuffer&) = delete;

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    // A failed write shows when the stream is flushed.
    int sync() override {
        const char* data = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && !failed_) {
            const std::ptrdiff_t written = platform::WriteStandard(fd_, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                failed_ = true;
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return failed_ ? -1 : 0;
    }

private:
    int fd_;
    bool failed_ = false;
    char buffer_[4096];
};

}  // namespace tkx::app
