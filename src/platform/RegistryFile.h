// The program settings as a registry export text file:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\Software\Varnex\TKX40G]
//   "ListModeOpenSave"=dword:00000001
//   "ListPathSave"="/home/tech/configs/"
//
// A number is "dword:" and eight hexadecimal digits; a text is in double quotes with "\\" and "\""
// escaped; any other value is present but of neither type. Names are compared without regard to
// letter case. Lines that are not ours (other keys, other values, comments) are kept as they were
// when the file is written again. A missing, unreadable or garbled file holds no values.
#pragma once

#include <string>
#include <vector>

#include "edit/ProgramSettings.h"

namespace tkx::platform {

inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";
inline constexpr std::string_view kSettingsKey = "HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G";

class RegistryFile : public edit::SettingsStore {
public:
    // The values of the settings key in the text; a text without the header line holds none.
    static RegistryFile Parse(std::string_view text);

    std::optional<edit::StoredValue> Find(std::string_view name) const override;
    void Put(std::string_view name, edit::StoredValue value) override;

    // The whole file, LF line ends.
    std::string Text() const;

private:
    struct Line {
        std::string raw;   // the line as read; empty for a value put since
        std::string name;  // a value of the settings key: its name and value
        edit::StoredValue value;
        bool isValue = false;
    };
    std::vector<Line> lines_;
    std::ptrdiff_t keyLine_ = -1;  // the line of the settings key's header, if there is one
    std::ptrdiff_t keyEnd_ = -1;   // one past the last line of the settings key
};

// Where the settings file lives: $XDG_CONFIG_HOME/Varnex/TKX40G.reg, or ~/.config/Varnex/ when
// the variable is not set.
std::string SettingsFilePath();

// The settings file's values (none when it is missing, unreadable or garbled).
RegistryFile ReadSettingsFile(const std::string& path);

// Writes the file whole: a temporary file renamed over the old one, the folder made when it is
// missing. False when it could not be written; the old file is then as it was.
bool WriteSettingsFile(const std::string& path, const RegistryFile& file);

// The settings record from the settings file (the defaults where it has no value; the save folder's
// default is `defaultSaveFolder`, or the program folder when none is given).
edit::TParamWork LoadSettingsFile(const std::string& path, const std::string& programFolder,
                                  const std::string& defaultSaveFolder);
edit::TParamWork LoadSettingsFile(const std::string& path, const std::string& programFolder);

// Every stored setting into the settings file, keeping what else it holds. False when it could
// not be written; the old file then stays as it was.
bool StoreSettingsFile(const std::string& path, const edit::TParamWork& settings);

}  // namespace tkx::platform
