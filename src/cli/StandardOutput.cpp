/*
 * Output collects in a fixed 64 KiB array and goes to `platform::WriteStandard` on the descriptor
 * given at construction; `overflow`, `xsputn`, `sync` and the destructor all drain it through
 * `Flush`. `Flush` records the first failing errno in `error_`. After that it writes nothing more,
 * so later output is discarded.
 */
#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstring>

#include "platform/Console.h"

namespace tkx::cli {

StandardOutput::StandardOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutput::~StandardOutput() { Flush(); }

bool StandardOutput::Flush() {
    const char* at = pbase();
    while (at < pptr() && error_ == 0) {
        const std::ptrdiff_t n =
            platform::WriteStandard(fd_, at, static_cast<std::size_t>(pptr() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes has no errno of its own and is reported as EIO, which also
            // keeps the loop from spinning.
            error_ = n < 0 ? errno : EIO;
            break;
        }
        at += n;
    }
    // What could not be written is dropped: the command ends with the reason.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (!Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int StandardOutput::sync() { return Flush() ? 0 : -1; }

std::streamsize StandardOutput::xsputn(const char* data, std::streamsize size) {
    std::streamsize done = 0;
    while (done < size) {
        // A full array is drained before more is copied in; if that fails, the count taken so far
        // is returned, short of `size`.
        if (pptr() == epptr() && !Flush()) return done;
        const std::streamsize room = epptr() - pptr();
        const std::streamsize n = std::min(room, size - done);
        std::memcpy(pptr(), data + done, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        done += n;
    }
    return done;
}

}  // namespace tkx::cli
