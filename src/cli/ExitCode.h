#pragma once

namespace tkx::cli {

enum ExitCode {
    ExitOk = 0,
    ExitProblem = 1,       // the configuration has a problem
    ExitUsageOrIo = 2,     // usage, input or output error
    ExitBadSignature = 3,  // encrypted file: wrong signature
    ExitBadSize = 4,       // encrypted file: wrong size
    ExitWrongKey = 5,      // encrypted file: wrong key or damaged
};

}  // namespace tkx::cli
