/*
 * Tests the program settings against an in-memory SettingsStore. LoadSettings reads each named
 * value into a TParamWork, with defaults for absent names and zero or empty for values of the
 * wrong type. SaveSettings writes every value in a fixed order, and loading that store must give
 * the settings back. The file also covers the folder helpers and ComposeFileName and
 * ProposedFileName, which build the proposed configuration file name from the mask settings and a
 * record's identifier.
 */
#include "edit/ProgramSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <map>

#include "edit/FileNameMask.h"

namespace tkx::edit {
namespace {

using Type = StoredValue::Type;

// A store over a map; names as given (the file store compares them without regard to case).
class MapStore : public SettingsStore {
public:
    // The transparent comparator std::less<> lets Find look up a string_view without building a
    // std::string; names are matched exactly, case included.
    std::map<std::string, StoredValue, std::less<>> values;
    // Every name passed to Put, in call order and repeats included, so the save test can check the
    // sequence.
    std::vector<std::string> order;

    std::optional<StoredValue> Find(std::string_view name) const override {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    // Overwrites any earlier value under the name and still appends the name to order.
    void Put(std::string_view name, StoredValue value) override {
        values[std::string(name)] = std::move(value);
        order.emplace_back(name);
    }
};

// Builders for the three kinds of stored value, with the parts that kind does not use left zero or
// empty.
StoredValue Dword(std::uint32_t n) { return {Type::Dword, n, {}}; }
StoredValue Text(std::string text) { return {Type::String, 0, std::move(text)}; }
StoredValue Other() { return {Type::Other, 0, {}}; }

// What LoadSettings gives for an empty store when passed "/opt/tkx40/": both folders set to that
// folder, and every other member as TParamWork constructs it.
TParamWork Defaults() {
    TParamWork settings;
    settings.programFolder = "/opt/tkx40/";
    settings.saveFolder = "/opt/tkx40/";
    return settings;
}

TEST(ProgramSettings, AnEmptyStoreGivesTheDefaults) {
    const TParamWork settings = LoadSettings(MapStore{}, "/opt/tkx40/");
    EXPECT_TRUE(settings.listMode);
    EXPECT_EQ(settings.saveFolder, "/opt/tkx40/");
    EXPECT_FALSE(settings.preview);
    EXPECT_TRUE(settings.maskMode);
    EXPECT_EQ(settings.prefix, "TKX40G");
    EXPECT_EQ(settings.delimiter1, "_");
    EXPECT_EQ(settings.delimiter2, "_");
    EXPECT_EQ(settings.postfix, "");
    EXPECT_EQ(settings.elements,
              (std::array{MaskElement::Prefix, MaskElement::Identifier, MaskElement::Postfix}));
    EXPECT_EQ(settings, Defaults());
}

// Each row stores one named value and expects only what its lambda changes to differ from the
// defaults. The rows show that any nonzero number is true. A text or other type counts as 0, so
// ListModeOpenSave from Text("1") gives false. A number where text belongs reads as empty, and
// element numbers 0, 1 and 4 give Empty, Prefix and Postfix.
TEST(ProgramSettings, LoadRules) {
    struct Case {
        const char* name;
        StoredValue value;
        void (*expect)(TParamWork&);  // turns the defaults into what the value gives
    };
    const Case cases[] = {
        {"ListModeOpenSave", Dword(0), [](TParamWork& s) { s.listMode = false; }},
        {"ListModeOpenSave", Dword(7), [](TParamWork&) {}},
        {"ListModeOpenSave", Text("1"), [](TParamWork& s) { s.listMode = false; }},
        {"ListModeOpenSave", Other(), [](TParamWork& s) { s.listMode = false; }},
        {"Preview", Dword(2), [](TParamWork& s) { s.preview = true; }},
        {"Preview", Text("1"), [](TParamWork&) {}},
        {"MaskMode", Dword(0), [](TParamWork& s) { s.maskMode = false; }},
        {"ListPathSave", Text("/data"), [](TParamWork& s) { s.saveFolder = "/data"; }},
        {"ListPathSave", Dword(5), [](TParamWork& s) { s.saveFolder = ""; }},
        {"MaskPref", Text("Объект"), [](TParamWork& s) { s.prefix = "Объект"; }},
        {"MaskDelim1", Text(""), [](TParamWork& s) { s.delimiter1 = ""; }},
        {"MaskDelim2", Other(), [](TParamWork& s) { s.delimiter2 = ""; }},
        {"MaskSuff", Text("v2"), [](TParamWork& s) { s.postfix = "v2"; }},
        {"MaskIdent1", Dword(4), [](TParamWork& s) { s.elements[0] = MaskElement::Postfix; }},
        {"MaskIdent1", Dword(0), [](TParamWork& s) { s.elements[0] = MaskElement::Empty; }},
        {"MaskIdent2", Dword(2), [](TParamWork&) {}},
        {"MaskIdent2", Dword(3), [](TParamWork&) {}},
        {"MaskIdent2", Dword(1), [](TParamWork& s) { s.elements[1] = MaskElement::Prefix; }},
        {"MaskIdent3", Dword(99), [](TParamWork&) {}},
        // A text where a number belongs reads as 0: the empty element.
        {"MaskIdent3", Text("4"), [](TParamWork& s) { s.elements[2] = MaskElement::Empty; }},
    };
    // Uses a fresh store for each row, so no value from one row reaches the next.
    for (const Case& c : cases) {
        MapStore store;
        store.values[c.name] = c.value;
        TParamWork expected = Defaults();
        c.expect(expected);
        // Names repeat across rows, so the stored number and text are printed to show which row
        // failed.
        EXPECT_EQ(LoadSettings(store, "/opt/tkx40/"), expected)
            << c.name << " " << testing::PrintToString(c.value.dword) << " " << c.value.text;
    }
}

// The stored numbers show Empty saved as 0, Prefix as 1, Identifier as 3 and a false flag as 0.
TEST(ProgramSettings, SaveWritesEveryValueInOrderAndLoadsBack) {
    TParamWork settings = Defaults();
    settings.listMode = false;
    settings.saveFolder = "/home/tech/cfg/";
    settings.preview = true;
    settings.postfix = "X";
    settings.elements = {MaskElement::Empty, MaskElement::Identifier, MaskElement::Prefix};
    MapStore store;
    SaveSettings(settings, store);
    EXPECT_EQ(store.order,
              (std::vector<std::string>{"ListModeOpenSave", "ListPathSave", "Preview", "MaskMode",
                                        "MaskPref", "MaskDelim1", "MaskDelim2", "MaskSuff",
                                        "MaskIdent1", "MaskIdent2", "MaskIdent3"}));
    EXPECT_EQ(store.values["ListModeOpenSave"], Dword(0));
    EXPECT_EQ(store.values["Preview"], Dword(1));
    EXPECT_EQ(store.values["MaskIdent1"], Dword(0));
    EXPECT_EQ(store.values["MaskIdent2"], Dword(3));
    EXPECT_EQ(store.values["MaskIdent3"], Dword(1));
    EXPECT_EQ(store.values["ListPathSave"], Text("/home/tech/cfg/"));
    EXPECT_EQ(LoadSettings(store, "/opt/tkx40/"), settings);
}

// A separator is added only when it is missing, so joining never doubles it; an empty folder
// becomes "/".
TEST(ProgramSettings, FolderJoining) {
    EXPECT_EQ(WithTrailingSeparator("/data"), "/data/");
    EXPECT_EQ(WithTrailingSeparator("/data/"), "/data/");
    EXPECT_EQ(WithTrailingSeparator(""), "/");
    EXPECT_EQ(JoinPath("/data", "a.ini"), "/data/a.ini");
    EXPECT_EQ(JoinPath("/data/", "a.ini"), "/data/a.ini");
}

// Each row holds the elements, postfix, second delimiter, identifier and expected name; the prefix
// "TKX40G" and the first delimiter "_" come from a default TParamWork. Empty elements and empty
// values add neither text nor a delimiter. Delimiter1 goes before the second part and delimiter2
// before the third, as in "TKX40G_TKX40G--TKX40G". Three out-of-range elements give the order
// Prefix, Identifier, Postfix.
TEST(FileNameMask, Composition) {
    using E = MaskElement;
    struct Case {
        std::array<E, 3> elements;
        std::string postfix, delimiter2, identifier, name;
    };
    const std::string id{kMaskSampleIdentifier};
    for (const Case& c : std::vector<Case>{
             {{E::Prefix, E::Identifier, E::Postfix}, "", "_", id, "TKX40G_AAAABBBBCCCC.ini"},
             {{E::Identifier, E::Prefix, E::Empty}, "", "_", id, "AAAABBBBCCCC_TKX40G.ini"},
             {{E::Empty, E::Identifier, E::Prefix}, "", "_", id, "AAAABBBBCCCC_TKX40G.ini"},
             {{E::Prefix, E::Empty, E::Identifier}, "", "_", id, "TKX40G_AAAABBBBCCCC.ini"},
             {{E::Empty, E::Empty, E::Empty}, "", "_", id, ".ini"},
             {{E::Prefix, E::Identifier, E::Postfix},
              "ABC",
              "-",
              id,
              "TKX40G_AAAABBBBCCCC-ABC.ini"},
             {{E::Prefix, E::Identifier, E::Postfix}, "", "_", "", "TKX40G.ini"},
             {{E::Prefix, E::Prefix, E::Prefix}, "", "--", id, "TKX40G_TKX40G--TKX40G.ini"},
             {{E::Postfix, E::Identifier, E::Prefix}, "", "_", id, "AAAABBBBCCCC_TKX40G.ini"},
             {{static_cast<E>(9), static_cast<E>(9), static_cast<E>(9)},
              "P",
              "_",
              id,
              "TKX40G_AAAABBBBCCCC_P.ini"},
         }) {
        TParamWork mask;
        mask.elements = c.elements;
        mask.postfix = c.postfix;
        mask.delimiter2 = c.delimiter2;
        EXPECT_EQ(ComposeFileName(mask, c.identifier), c.name);
    }
}

// Mask values from the settings file are not filtered as typed ones are: a "/" in any of them is
// dropped, so that the proposed name never leaves the save folder nor makes a folder of its own.
TEST(FileNameMask, ANameIsAlwaysAPlainFileName) {
    // Rows of prefix, first delimiter, postfix, identifier and expected name. Slashes and NUL
    // characters are removed from every part, the identifier included, while dots stay. For
    // example, "sub/" with delimiter "/" and postfix "/x/" gives "subAB_x.ini", because the
    // emptied delimiter adds nothing.
    struct Case {
        std::string prefix, delimiter1, postfix, identifier, name;
    };
    for (const Case& c : std::vector<Case>{
             {"../../../../tmp/evil", "_", "", "AB", "........tmpevil_AB.ini"},
             {"sub/", "/", "/x/", "AB", "subAB_x.ini"},
             {"/", "_", "", "", ".ini"},
             {"..", "", "", "", "...ini"},
             {std::string("a\0b", 3), "_", "", "A/B", "ab_AB.ini"},
         }) {
        TParamWork mask;
        mask.prefix = c.prefix;
        mask.delimiter1 = c.delimiter1;
        mask.postfix = c.postfix;
        EXPECT_EQ(ComposeFileName(mask, c.identifier), c.name) << c.prefix;
    }
    // The system's own separator goes too (on Windows a "\\" from the registry would make a path).
    TParamWork mask;
    // Built from the platform's own separator, so where that is a backslash it is covered too; on
    // POSIX this repeats the slash case.
    mask.prefix =
        std::string("..") + static_cast<char>(std::filesystem::path::preferred_separator) + "evil";
    EXPECT_EQ(ComposeFileName(mask, "AB"), "..evil_AB.ini");
}

// With maskMode on, the name is composed from the record's identifier under the default mask; with
// it off, the fixed "config.ini" is proposed.
TEST(FileNameMask, ProposedName) {
    config::T_GK_OKM_Command record;
    record.ResetToDefaults();
    record.At(config::Item::Identifier).Text[0] = "0123456789AB";
    TParamWork settings;
    EXPECT_EQ(ProposedFileName(settings, record), "TKX40G_0123456789AB.ini");
    settings.maskMode = false;
    EXPECT_EQ(ProposedFileName(settings, record), "config.ini");
}

}  // namespace
}  // namespace tkx::edit
