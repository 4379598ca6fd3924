// Realistic folders for the benchmarks of the configuration list: files as the program itself
// writes them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "ScratchFiles.h"
#include "config/Command.h"
#include "config/ConfigWriter.h"
#include "config/Encipher.h"

namespace tkx::bench {

// A folder of `files` configurations as the program itself writes them, under the scratch folder:
// every fourth an encrypted .cry file, the others 55-line .ini texts, each with an identifier of
// its own. Made once per size.
inline std::string ConfigurationFolder(int files) {
    const std::string path = ScratchFolder() + "/configurations-" + std::to_string(files);
    if (std::filesystem::exists(path)) return path;
    std::filesystem::create_directories(path);
    config::T_GK_OKM_Command record;
    record.ResetToDefaults();
    const std::string key(32, '7');
    for (int i = 0; i < files; ++i) {
        char identifier[13];
        std::snprintf(identifier, sizeof identifier, "%012d", 100000000 + i);
        record.At(config::Item::Identifier).Text[0] = identifier;
        const std::string text = config::WriteText(record);
        const std::string name = path + "/f" + std::to_string(i);
        if (i % 4 == 0) {
            config::EncipherOptions options;
            options.seed = static_cast<std::uint32_t>(i);
            WriteWhole(name + ".cry", config::Encipher(text, key, identifier, options).file);
        } else {
            WriteWhole(name + ".ini", text);
        }
    }
    return path;
}

}  // namespace tkx::bench
