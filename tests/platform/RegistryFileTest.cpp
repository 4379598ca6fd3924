#include "platform/RegistryFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

using Type = edit::StoredValue::Type;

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
    EXPECT_EQ(file.Find("ListModeOpenSave"), (edit::StoredValue{Type::Dword, 10, {}}));
    EXPECT_EQ(file.Find("LISTPATHSAVE"), (edit::StoredValue{Type::String, 0, "C:\\Data \"new\""}));
    EXPECT_EQ(file.Find("MaskPref")->type, Type::Other);
    EXPECT_EQ(file.Find("MaskDelim1")->type, Type::Other);
    EXPECT_FALSE(file.Find("MaskDelim2"));
}

TEST(RegistryFile, GarbledOrHostileTextsHoldNoValues) {
    for (const std::string& text : {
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

TEST(SettingsFile, WrittenWholeIntoAFolderItMakes) {
    test::TempDir dir;
    const std::string path = dir / "config/Varnex/TKX40G.reg";
    EXPECT_FALSE(ReadSettingsFile(path).Find("Preview"));  // missing: no values
    RegistryFile file;
    file.Put("Preview", {Type::Dword, 1, {}});
    ASSERT_TRUE(WriteSettingsFile(path, file));
    EXPECT_EQ(ReadSettingsFile(path).Find("Preview")->dword, 1u);

    ::chmod((dir / "config/Varnex").c_str(), 0500);
    file.Put("Preview", {Type::Dword, 0, {}});
    if (::geteuid() != 0) {
        EXPECT_FALSE(WriteSettingsFile(path, file));  // skipped, the old file stays
        EXPECT_EQ(ReadSettingsFile(path).Find("Preview")->dword, 1u);
    }
    ::chmod((dir / "config/Varnex").c_str(), 0700);
    EXPECT_FALSE(ReadSettingsFile(dir.path()).Find("Preview"));  // a folder: no values
}

TEST(SettingsFile, PathFromTheEnvironment) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(SettingsFilePath(), "/tmp/cfg/Varnex/TKX40G.reg");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), std::string(std::getenv("HOME")) + "/.config/Varnex/TKX40G.reg");
    if (saved) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace tkx::platform
