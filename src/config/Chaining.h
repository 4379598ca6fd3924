// The byte-wise chaining of an encrypted file's plain data, applied before enciphering and undone
// after deciphering: C[i] = (P[i] XOR C[i-1]) rotated left by one bit within the byte, with 0 as
// the predecessor of byte 0.
#pragma once

#include <string>

namespace tkx::config {

// P to C, in place.
void Chain(std::string& data);
// C to P, in place: P[i] = (C[i] rotated right by one bit) XOR C[i-1].
void Unchain(std::string& data);

}  // namespace tkx::config
