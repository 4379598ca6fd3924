// The print module as the window loads it at its first print, from the build tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "export/PrintModule.h"

namespace tkx::test {

inline exporting::PrintFunction PrintModule() {
    std::string problem;
    const exporting::PrintFunction print = exporting::LoadPrintModule(TKX40_PRINT_MODULE, problem);
    EXPECT_NE(print, nullptr) << problem;
    return print;
}

}  // namespace tkx::test
