// The program's own preferences, `TParamWork`: how configurations are opened, the folder of the
// configuration list, the print preview and the file-name mask. They are loaded from a settings
// store at start-up and written back only when the settings dialog is left with "Сохранить".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tkx::edit {

// One element of the file-name mask. The store keeps them as other codes (see MaskCode).
enum class MaskElement : std::uint8_t { Empty = 0, Prefix = 1, Identifier = 2, Postfix = 3 };

inline constexpr int kMaskElements = 3;

struct TParamWork {
    std::string programFolder;  // the program file's folder, ending in "/"; never stored
    bool listMode = true;
    std::string saveFolder;
    bool maskMode = true;
    std::string prefix = "TKX40G";
    std::string delimiter1 = "_";
    std::string delimiter2 = "_";
    std::string postfix;
    std::array<MaskElement, kMaskElements> elements{MaskElement::Prefix, MaskElement::Identifier,
                                                    MaskElement::Postfix};
    bool preview = false;

    bool operator==(const TParamWork&) const = default;
};

// The element that stands at a place of the mask when its kind is unknown.
MaskElement DefaultElement(int place);

// A value of the settings store: a 32-bit number, a text, or anything else (present, but of
// neither type).
struct StoredValue {
    enum class Type : std::uint8_t { Dword, String, Other };
    Type type = Type::Other;
    std::uint32_t dword = 0;
    std::string text;

    bool operator==(const StoredValue&) const = default;
};

// Where the settings live. Value names are compared without regard to letter case.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<StoredValue> Find(std::string_view name) const = 0;
    virtual void Put(std::string_view name, StoredValue value) = 0;
};

// The record from the store: the defaults, each replaced by a value that is present. A number of
// another type reads as 0, a text of another type as an empty text. The save folder's default is
// `defaultSaveFolder`, or the program folder when none is given.
TParamWork LoadSettings(const SettingsStore& store, const std::string& programFolder,
                        const std::string& defaultSaveFolder);
TParamWork LoadSettings(const SettingsStore& store, const std::string& programFolder);

// Every stored field into the store, in the store's order (the program folder is not stored).
void SaveSettings(const TParamWork& settings, SettingsStore& store);

// The text with a trailing "/" added when it has none (an empty text gives "/").
std::string WithTrailingSeparator(std::string folder);

// The folder and a file name joined by exactly the one separator the folder may lack.
std::string JoinPath(const std::string& folder, const std::string& fileName);

}  // namespace tkx::edit
