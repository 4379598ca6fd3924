// An output stream onto a C stream (stdout, stderr). The window answers --help and --version
// through it rather than through std::cout: a program that includes <iostream> sets up the
// standard C++ streams and their locale at every start, some hundred KiB of memory and time that
// a start of the window never uses.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace tkx::app {

class StdioBuffer : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(traits_type::to_char_type(c), file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
    }
    // A failed write shows when the stream is flushed.
    int sync() override { return std::fflush(file_) == 0 && !std::ferror(file_) ? 0 : -1; }

private:
    std::FILE* file_;
};

}  // namespace tkx::app
