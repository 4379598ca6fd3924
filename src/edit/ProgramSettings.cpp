/*
 * Loads and saves the program's settings as named values in a SettingsStore. StoredSettings maps
 * each of eleven names to a bool or string member of TParamWork, or to a mask element place.
 * LoadSettings and SaveSettings walk that one table with std::visit, so a new setting needs only a
 * new row. Mask elements travel as store codes through kElementCodes, and a stored value of the
 * other type reads as 0 or an empty text.
 */
#include "edit/ProgramSettings.h"

#include <variant>

namespace tkx::edit {
namespace {

// A mask element stored under its place (0, 1, 2).
struct ElementPlace {
    int place;
};

using SettingField = std::variant<bool TParamWork::*, std::string TParamWork::*, ElementPlace>;

struct StoredSetting {
    std::string_view name;
    SettingField field;
};

// Every stored setting, in the order they are written.
const std::array<StoredSetting, 11>& StoredSettings() {
    static const std::array<StoredSetting, 11> table{{
        {"ListModeOpenSave", &TParamWork::listMode},
        {"ListPathSave", &TParamWork::saveFolder},
        {"Preview", &TParamWork::preview},
        {"MaskMode", &TParamWork::maskMode},
        {"MaskPref", &TParamWork::prefix},
        {"MaskDelim1", &TParamWork::delimiter1},
        {"MaskDelim2", &TParamWork::delimiter2},
        {"MaskSuff", &TParamWork::postfix},
        {"MaskIdent1", ElementPlace{0}},
        {"MaskIdent2", ElementPlace{1}},
        {"MaskIdent3", ElementPlace{2}},
    }};
    return table;
}

// The store's codes of the elements: code 2 is not used.
constexpr std::array<std::uint32_t, 4> kElementCodes{0, 1, 3, 4};

// A MaskElement's value is its index in kElementCodes: code 3 gives element 2, while code 2 or any
// code above 4 gives nothing.
std::optional<MaskElement> ElementOfCode(std::uint32_t code) {
    for (std::size_t kind = 0; kind < kElementCodes.size(); ++kind) {
        if (kElementCodes[kind] == code) return static_cast<MaskElement>(kind);
    }
    return std::nullopt;
}

std::uint32_t CodeOfElement(MaskElement element, int place) {
    const auto kind = static_cast<std::size_t>(element);
    // An element value outside the table is saved as the code of the place's default element.
    return kind < kElementCodes.size()
               ? kElementCodes[kind]
               : kElementCodes[static_cast<std::size_t>(DefaultElement(place))];
}

std::uint32_t ReadDword(const StoredValue& value) {
    // For an element place, a string value reads as code 0 and so as element 0.
    return value.type == StoredValue::Type::Dword ? value.dword : 0;
}

std::string ReadString(const StoredValue& value) {
    return value.type == StoredValue::Type::String ? value.text : std::string();
}

// Lets one std::visit call take a separate lambda for each alternative of SettingField.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelt out for compilers that do not deduce an aggregate's arguments (clang before 17).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

MaskElement DefaultElement(int place) {
    constexpr std::array<MaskElement, kMaskElements> defaults{
        MaskElement::Prefix, MaskElement::Identifier, MaskElement::Postfix};
    // place indexes the defaults: prefix, identifier and postfix for places 0, 1 and 2.
    return defaults[static_cast<std::size_t>(place)];
}

TParamWork LoadSettings(const SettingsStore& store, const std::string& programFolder) {
    // Without a separate default, the save folder starts as the program folder.
    return LoadSettings(store, programFolder, programFolder);
}

TParamWork LoadSettings(const SettingsStore& store, const std::string& programFolder,
                        const std::string& defaultSaveFolder) {
    TParamWork settings;
    settings.programFolder = programFolder;
    settings.saveFolder = defaultSaveFolder;
    for (const StoredSetting& setting : StoredSettings()) {
        const std::optional<StoredValue> value = store.Find(setting.name);
        // A name missing from the store keeps the value set above or TParamWork's own default.
        if (!value) continue;
        std::visit(Overloaded{
                       [&](bool TParamWork::*flag) { settings.*flag = ReadDword(*value) != 0; },
                       [&](std::string TParamWork::*text) { settings.*text = ReadString(*value); },
                       [&](ElementPlace element) {
                           // An unknown element code leaves that place as it was.
                           if (const auto kind = ElementOfCode(ReadDword(*value))) {
                               settings.elements[static_cast<std::size_t>(element.place)] = *kind;
                           }
                       },
                   },
                   setting.field);
    }
    return settings;
}

void SaveSettings(const TParamWork& settings, SettingsStore& store) {
    for (const StoredSetting& setting : StoredSettings()) {
        StoredValue value;
        std::visit(
            Overloaded{
                [&](bool TParamWork::*flag) {
                    value = {StoredValue::Type::Dword, settings.*flag ? 1u : 0u, {}};
                },
                [&](std::string TParamWork::*text) {
                    value = {StoredValue::Type::String, 0, settings.*text};
                },
                [&](ElementPlace element) {
                    const MaskElement kind =
                        settings.elements[static_cast<std::size_t>(element.place)];
                    value = {StoredValue::Type::Dword, CodeOfElement(kind, element.place), {}};
                },
            },
            setting.field);
        // All eleven names are written each time, whatever was loaded.
        store.Put(setting.name, std::move(value));
    }
}

std::string WithTrailingSeparator(std::string folder) {
    // An empty folder becomes "/" here; JoinPath avoids that by returning the file name alone.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string JoinPath(const std::string& folder, const std::string& fileName) {
    if (folder.empty()) return fileName;
    // Example: "out" and "a.cfg" give "out/a.cfg", as do "out/" and "a.cfg".
    return WithTrailingSeparator(folder) + fileName;
}

}  // namespace tkx::edit
