// Helpers shared by the tests: fixture files and record building.
#pragma once

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "config/Command.h"
#include "support/TempDir.h"

namespace tkx::config {

// Readable failure output for records: one line per slot.
inline void PrintTo(const T_GK_OKM_Command& record, std::ostream* os) {
    for (int i = 0; i < kSlotCount; ++i) {
        const TCommand& s = record.Slots[i];
        *os << "\n  " << SlotName(i) << ": command " << int(s.Command) << ", index " << s.Index
            << ", values " << s.Value[0] << "/" << s.Value[1] << ", texts \"" << s.Text[0]
            << "\" \"" << s.Text[1] << "\"";
    }
}

}  // namespace tkx::config

namespace tkx::test {

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes the bytes as the whole file.
inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(FsPath(path), std::ios::binary) << content;
}

inline std::string ReadFixture(const std::string& name) {
    return ReadFile(std::string(TKX40_FIXTURES) + "/" + name);
}

// The record after a reset in which every slot has been bound, as after reading a full file.
inline config::T_GK_OKM_Command ResetAllBound() {
    config::T_GK_OKM_Command record;
    for (int i = 0; i < config::kSlotCount; ++i) record.Slots[i].Bind(config::ItemOfSlot(i));
    record.ResetToDefaults();
    return record;
}

}  // namespace tkx::test
