#include "config/Chaining.h"

namespace tkx::config {
namespace {

unsigned char RotateLeft1(unsigned char b) { return static_cast<unsigned char>(b << 1 | b >> 7); }
unsigned char RotateRight1(unsigned char b) { return static_cast<unsigned char>(b >> 1 | b << 7); }

}  // namespace

void Chain(std::string& data) {
    unsigned char previous = 0;
    for (char& c : data) {
        previous = RotateLeft1(static_cast<unsigned char>(c) ^ previous);
        c = static_cast<char>(previous);
    }
}

void Unchain(std::string& data) {
    // From the end down, so that every byte still sees its predecessor unchanged.
    for (std::size_t i = data.size(); i-- > 0;) {
        const unsigned char previous = i > 0 ? static_cast<unsigned char>(data[i - 1]) : 0;
        data[i] = static_cast<char>(RotateRight1(static_cast<unsigned char>(data[i])) ^ previous);
    }
}

}  // namespace tkx::config
