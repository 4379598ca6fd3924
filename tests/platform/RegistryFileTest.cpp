/*
 * Tests RegistryFile, which parses regedit-style text: a header line, bracketed key heads and
 * "name"=value lines. Values under the settings key can be found by name, ignoring case, and put
 * back. Text() regenerates the file with foreign keys, comments and unreadable lines kept and LF
 * line ends. A value is an edit::StoredValue of type Dword, String or Other, where Other marks a
 * line whose value could not be read. A randomized test saves settings into arbitrary prior text
 * and checks that they load back. The SettingsFile tests cover reading, writing and the path taken
 * from the environment.
 */
#include "platform/RegistryFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

using Type = edit::StoredValue::Type;

// The sample has CRLF line ends and the same name under a foreign key. Under the settings key it
// has a lowercase name, escaped quotes and backslashes, a hex value, an unterminated string, a
// foreign value and a comment.
constexpr const char* kFile =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
    "\"ListModeOpenSave\"=dword:00000000\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\r\n"
    "\"listmodeopensave\"=dword:0000000A\r\n"
    "\"ListPathSave\"=\"C:\\\\Data \\\"new\\\"\"\r\n"
    "\"MaskPref\"=hex:41,42\r\n"
    "\"MaskDelim1\"=\"unterminated\r\n"
    "\"Foreign\"=\"kept\"\r\n"
    "; a comment\r\n"
    "\r\n";

TEST(RegistryFile, ValuesTheirTypesAndNamesWithoutCase) {
    const RegistryFile file = RegistryFile::Parse(kFile);
    // The lowercase name under the settings key matches; the value under the Other key is ignored.
    // dword:0000000A reads as 10.
    EXPECT_EQ(file.Find("ListModeOpenSave"), (edit::StoredValue{Type::Dword, 10, {}}));
    EXPECT_EQ(file.Find("LISTPATHSAVE"), (edit::StoredValue{Type::String, 0, "C:\\Data \"new\""}));
    // The hex value and the unterminated string are still found, but as Other.
    EXPECT_EQ(file.Find("MaskPref")->type, Type::Other);
    EXPECT_EQ(file.Find("MaskDelim1")->type, Type::Other);
    EXPECT_FALSE(file.Find("MaskDelim2"));
}

TEST(RegistryFile, GarbledOrHostileTextsHoldNoValues) {
    for (const std::string& text : {
             // Empty text, text without a header and a REGEDIT4 header all hold no values, and so
             // does binary noise followed by 5000 brackets.
             std::string(),
             std::string("\"ListModeOpenSave\"=dword:00000000\n"),  // no header line
             std::string("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n"
                         "\"Preview\"=dword:00000001\n"),
             std::string("\0\xff\xfe", 3) + std::string(5000, '['),
         }) {
        EXPECT_FALSE(RegistryFile::Parse(text).Find("Preview"));
        EXPECT_FALSE(RegistryFile::Parse(text).Find("ListModeOpenSave"));
    }
    for (const std::string value :
         {"dword:1", "dword:000000001", "dword:0000000g", "\"a\" x", "\"a\\b\"", "", "\""}) {
        const RegistryFile file =
            RegistryFile::Parse(std::string(kRegistryHeader) + "\n[" + std::string(kSettingsKey) +
                                "]\n\"Preview\"=" + value + "\n");
        EXPECT_EQ(file.Find("Preview")->type, Type::Other) << value;
    }
}

TEST(RegistryFile, RewritingKeepsWhatIsNotOurs) {
    RegistryFile file = RegistryFile::Parse(kFile);
    // The existing line is changed in place and keeps its lowercase name. The new MaskSuff goes
    // after the section's last non-blank line, the comment, ahead of the trailing blank line, and
    // its backslash is written escaped.
    file.Put("ListModeOpenSave", {Type::Dword, 1, {}});
    file.Put("MaskSuff", {Type::String, 0, "a\\b"});
    EXPECT_EQ(file.Text(),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
              "\"ListModeOpenSave\"=dword:00000000\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n"
              "\"listmodeopensave\"=dword:00000001\n"
              "\"ListPathSave\"=\"C:\\\\Data \\\"new\\\"\"\n"
              "\"MaskPref\"=hex:41,42\n"
              "\"MaskDelim1\"=\"unterminated\n"
              "\"Foreign\"=\"kept\"\n"
              "; a comment\n"
              "\"MaskSuff\"=\"a\\\\b\"\n"
              "\n");
}

TEST(RegistryFile, ANewFileByteForByte) {
    // A new file gets the header, a blank line and the settings key head, followed by the values
    // in the order they were put.
    RegistryFile file;
    file.Put("ListModeOpenSave", {Type::Dword, 1, {}});
    file.Put("ListPathSave", {Type::String, 0, "/home/tech/configs/"});
    file.Put("MaskPref", {Type::String, 0, "TKX40G"});
    EXPECT_EQ(file.Text(),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n"
              "\"ListModeOpenSave\"=dword:00000001\n"
              "\"ListPathSave\"=\"/home/tech/configs/\"\n"
              "\"MaskPref\"=\"TKX40G\"\n");
    EXPECT_EQ(RegistryFile::Parse(file.Text()).Find("listpathsave")->text, "/home/tech/configs/");
}

// The file that lost a postfix: a line ending in CR CR LF before a foreign key's head. Every line
// end ends a line, so the head counts at once, as it will when the written file is read again.
TEST(RegistryFile, EveryLineEndEndsALine) {
    // Each CR, LF or CRLF ends a line, so CR CR LF gives an extra blank line. The lone CR after
    // "A" ends that line, which makes [Other] a key head at once, and the MaskSuff below it is
    // foreign.
    RegistryFile file = RegistryFile::Parse(
        "Windows Registry Editor Version 5.00\r\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\r\r\n"
        "\"MaskPref\"=\"A\"\r"
        "[Other]\r\r\n"
        "\"MaskSuff\"=\"foreign\"\n");
    EXPECT_EQ(file.Find("MaskPref")->text, "A");
    EXPECT_FALSE(file.Find("MaskSuff"));
    // The new MaskSuff is inserted before [Other], after the settings key's last value, so it is
    // found again when the text is parsed.
    file.Put("MaskSuff", {Type::String, 0, "ABC"});
    const std::string text = file.Text();
    EXPECT_EQ(RegistryFile::Parse(text).Find("MaskSuff")->text, "ABC");
    EXPECT_EQ(text,
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n"
              "\n"
              "\"MaskPref\"=\"A\"\n"
              "\"MaskSuff\"=\"ABC\"\n"
              "[Other]\n"
              "\n"
              "\"MaskSuff\"=\"foreign\"\n");
}

// Whatever bytes the file held before, the settings saved into it load back as they were, and a
// second save changes nothing.
TEST(RegistryFile, WhatIsSavedLoadsBackWhateverTheFileHeldBefore) {
    // The pieces are joined at random. They include the header, the settings head in two letter
    // cases, a foreign head, value lines, bare punctuation, every line-end variant, a BOM, a NUL,
    // a 0xFF byte and Cyrillic text.
    const std::vector<std::string> pieces{
        "Windows Registry Editor Version 5.00",
        "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]",
        "[hkey_local_machine\\software\\varnex\\tkx40g]",
        "[Other]",
        "\"MaskSuff\"=\"x\"",
        "\"MaskPref\"=dword:00000001",
        "\"ListModeOpenSave\"=",
        "\"maskident2\"=dword:00000004",
        "\"",
        "\\",
        "=",
        "[",
        "]",
        " ",
        "\t",
        "\r",
        "\n",
        "\r\n",
        "\r\r\n",
        "\n\r",
        "\xEF\xBB\xBF",
        std::string(1, '\0'),
        "\xFF",
        "Ключ",
    };
    // The fixed seed makes every run generate the same texts, so a failure can be reproduced.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> coin(0, 1);
    // Picks one of the given choices with equal chance, drawing from the same generator.
    const auto text = [&](std::initializer_list<const char*> choices) {
        std::vector<std::string> all(choices.begin(), choices.end());
        return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)];
    };
    for (int run = 0; run < 3000; ++run) {
        std::string before;
        // Most files start with the header line, or they would hold nothing to keep.
        if (coin(random)) before = pieces[0] + text({"\n", "\r\n", "\r\r\n", "\r"});
        for (int n = length(random); n > 0; --n) before += pieces[pick(random)];

        edit::TParamWork settings;
        settings.programFolder = "/opt/tkx40/";
        settings.listMode = coin(random);
        settings.saveFolder = text({"/home/tech/", "C:\\Data\\", "a \"b\"", ""});
        settings.maskMode = coin(random);
        settings.prefix = text({"TKX40G", "", "\\\\", "\"q\"", "Ключ"});
        settings.delimiter1 = text({"_", "-", ""});
        settings.postfix = text({"ABC", "", "x=y"});
        settings.elements[1] = coin(random) ? edit::MaskElement::Empty : edit::MaskElement::Postfix;
        settings.preview = coin(random);

        RegistryFile file = RegistryFile::Parse(before);
        edit::SaveSettings(settings, file);
        const std::string saved = file.Text();
        // The prior text is printed in escaped form with any failure, since it may hold control
        // bytes.
        const std::string shown = testing::PrintToString(before);
        RegistryFile again = RegistryFile::Parse(saved);
        // The settings must load back equal to what was saved. A second save into the reparsed
        // file must then give identical text.
        ASSERT_EQ(edit::LoadSettings(again, settings.programFolder), settings) << shown;
        edit::SaveSettings(settings, again);
        ASSERT_EQ(again.Text(), saved) << shown;
    }
}

TEST(SettingsFile, WrittenWholeIntoAFolderItMakes) {
    test::TempDir dir;
    // Neither the config nor the Varnex folder exists yet; the write has to make them.
    const std::string path = dir / "config/Varnex/TKX40G.reg";
    EXPECT_FALSE(ReadSettingsFile(path).Find("Preview"));  // missing: no values
    RegistryFile file;
    file.Put("Preview", {Type::Dword, 1, {}});
    ASSERT_TRUE(WriteSettingsFile(path, file));
    EXPECT_EQ(ReadSettingsFile(path).Find("Preview")->dword, 1u);

    ::chmod((dir / "config/Varnex").c_str(), 0500);
    file.Put("Preview", {Type::Dword, 0, {}});
    // Root ignores folder permissions, so the refused write is checked only for other users. A
    // 0500 folder allows no new file in it, so the old file stays.
    if (::geteuid() != 0) {
        EXPECT_FALSE(WriteSettingsFile(path, file));  // skipped, the old file stays
        EXPECT_EQ(ReadSettingsFile(path).Find("Preview")->dword, 1u);
    }
    ::chmod((dir / "config/Varnex").c_str(), 0700);
    // Reading a folder gives no values rather than an error.
    EXPECT_FALSE(ReadSettingsFile(dir.path()).Find("Preview"));  // a folder: no values
}

TEST(SettingsFile, PathFromTheEnvironment) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(SettingsFilePath(), "/tmp/cfg/Varnex/TKX40G.reg");
    ::unsetenv("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME the path falls back to HOME/.config.
    EXPECT_EQ(SettingsFilePath(), std::string(std::getenv("HOME")) + "/.config/Varnex/TKX40G.reg");
    // The variable is restored only if it was set; otherwise it stays unset.
    if (saved) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace tkx::platform
