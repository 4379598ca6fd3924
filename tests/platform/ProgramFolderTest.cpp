/*
 * Tests how the default save folder is chosen. DocumentsFolderOf reads XDG_DOCUMENTS_DIR from the
 * text of a user-dirs file, given a home folder. DefaultSaveFolder keeps the program folder unless
 * IsSystemFolder says it is installed or belongs to another user. In that case it gives the
 * documents folder if that exists, or else home. The fixture points HOME and XDG_CONFIG_HOME at a
 * temporary home before each test and restores them afterwards.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

TEST(ProgramFolder, DocumentsFolderOfAUserDirsFile) {
    struct Case {
        const char* text;
        const char* folder;
    };
    // Cases: $HOME is expanded, leading spaces and comment lines are skipped, and the last
    // assignment wins. Home itself, a relative path, an unterminated quote, a commented-out line
    // and empty text give an empty result.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n",
         "/home/tech/Документы"},
        {"# written by xdg-user-dirs-update\n  XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"", "/home/tech/b"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},  // the home folder itself means none
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", ""},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/x\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DocumentsFolderOf(c.text, "/home/tech"), c.folder) << c.text;
    }
}

class DefaultSaveFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("HOME", home_.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        // The .config folder must exist so that tests can write user-dirs.dirs into it.
        std::filesystem::create_directories(home_ / ".config");
    }
    void TearDown() override {
        ::setenv("HOME", oldHome_.c_str(), 1);
        if (oldConfig_) {
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    // Returns nullopt for an unset variable, so TearDown can tell unset from empty and unset it
    // again.
    static std::optional<std::string> Env(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    // Member initializers run before SetUp, so the old values are captured before SetUp overwrites
    // them.
    std::string oldHome_ = Env("HOME").value_or("/");
    std::optional<std::string> oldConfig_ = Env("XDG_CONFIG_HOME");
    test::TempDir home_;
    test::TempDir program_;
};

TEST_F(DefaultSaveFolderTest, AWritableProgramFolderStays) {
    const std::string folder = program_.path() + "/";
    EXPECT_EQ(DefaultSaveFolder(folder), folder);
}

TEST_F(DefaultSaveFolderTest, ASystemFolderGivesTheDocumentsFolderOrElseHome) {
    // A folder this user cannot write into (here: one that does not exist at all).
    const std::string system = "/nonexistent-tkx40-program-folder/";
    // With no user-dirs file yet, a folder the user cannot write to gives home, with a trailing
    // slash.
    EXPECT_EQ(DefaultSaveFolder(system), home_.path() + "/");

    test::WriteFile(home_ / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n");
    EXPECT_EQ(DefaultSaveFolder(system), home_.path() + "/") << "named, but not made yet";
    std::filesystem::create_directory(home_ / "Документы");
    // Once the named folder exists it is chosen, with a trailing slash added.
    EXPECT_EQ(DefaultSaveFolder(system), home_ / "Документы/");
}

TEST_F(DefaultSaveFolderTest, InstalledOrForeignProgramFoldersAreNeverUsed) {
    for (const char* system : {"/usr/bin/", "/usr/local/bin/", "/bin/", "/sbin/", "/opt/tkx40/"}) {
        EXPECT_TRUE(IsSystemFolder(system)) << system;
        EXPECT_EQ(DefaultSaveFolder(system), home_.path() + "/") << system;
    }
    EXPECT_FALSE(IsSystemFolder(program_.path() + "/"));
    // A folder whose name merely starts with the letters of a system folder, like /usrlocal/, does
    // not count as one.
    EXPECT_FALSE(IsSystemFolder("/usrlocal/"));
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    // Root may write anywhere; a folder of another user is still not root's to fill.
    ASSERT_EQ(::chown(program_.path().c_str(), 65534, 65534), 0);
    // After the chown to uid 65534, the folder counts as a system folder even though root can
    // write to it, and even without the trailing slash.
    EXPECT_TRUE(IsSystemFolder(program_.path()));
    EXPECT_EQ(DefaultSaveFolder(program_.path() + "/"), home_.path() + "/");
}

}  // namespace
}  // namespace tkx::platform
