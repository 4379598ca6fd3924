/*
 * Tests WriteOutputFile, which handles a path by what it is. A regular or missing file is
 * replaced. A symlink chain is followed, so the links stay links and the final target gets the
 * content. FIFOs, character devices and standard output are written into in place, and folders,
 * reached directly or through a link, are refused with NotAFile. The fixture gives each test a
 * fresh TempDir, plus helpers that read a file back byte for byte and use lstat to check for a
 * link.
 */
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace tkx::platform {
namespace {

class OutputFile : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp_ / name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // lstat looks at the link itself rather than its target, so this can tell a link that survived
    // from one replaced by a regular file.
    static bool IsLink(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    test::TempDir temp_;
};

TEST_F(OutputFile, ARegularFileOrNoneIsReplaced) {
    EXPECT_TRUE(WriteOutputFile(Path("new.ini"), "one").ok());
    EXPECT_TRUE(WriteOutputFile(Path("new.ini"), "two").ok());
    EXPECT_EQ(Read(Path("new.ini")), "two");
}

// A link stays a link; its target gets the new content, replaced in the target's own folder.
TEST_F(OutputFile, ALinkIsFollowedToItsTarget) {
    ASSERT_EQ(::mkdir(Path("real").c_str(), 0755), 0);
    std::ofstream(Path("real/out.ini")) << "old";
    ASSERT_EQ(::symlink("real/out.ini", Path("link.ini").c_str()), 0);
    // link2.ini -> link.ini -> real/out.ini is two hops; each relative target resolves against the
    // folder of the link that holds it.
    ASSERT_EQ(::symlink("link.ini", Path("link2.ini").c_str()), 0);
    ASSERT_EQ(::symlink("real/none.ini", Path("dangling.ini").c_str()), 0);

    EXPECT_TRUE(WriteOutputFile(Path("link2.ini"), "new").ok());
    EXPECT_TRUE(IsLink(Path("link.ini")));
    EXPECT_TRUE(IsLink(Path("link2.ini")));
    EXPECT_EQ(Read(Path("real/out.ini")), "new");

    // The dangling link's target does not exist yet; the write creates real/none.ini through the
    // link and leaves the link in place.
    EXPECT_TRUE(WriteOutputFile(Path("dangling.ini"), "made").ok());
    EXPECT_TRUE(IsLink(Path("dangling.ini")));
    EXPECT_EQ(Read(Path("real/none.ini")), "made");
}

// A FIFO and a device are written into, never replaced.
TEST_F(OutputFile, AFifoOrADeviceIsWrittenInto) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    // Opening a FIFO to write blocks until a reader opens it, so a child process reads first and
    // copies what it gets into from-fifo. It ends with _exit so it does not run the test
    // framework's exit code.
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // The child passes on what the FIFO brings.
        std::ofstream(Path("from-fifo")) << Read(Path("fifo"));
        ::_exit(0);
    }
    EXPECT_TRUE(WriteOutputFile(Path("fifo"), "through").ok());
    int status = 0;
    ::waitpid(reader, &status, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Read(Path("from-fifo")), "through");

    EXPECT_TRUE(WriteOutputFile("/dev/null", "gone").ok());
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    // /dev/null is still a character device, so it was written into and not replaced by a regular
    // file.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// /dev/stdout is the process's standard output, whatever it is; here a file opened to append.
TEST_F(OutputFile, StandardOutputIsWrittenThrough) {
    // Saves fd 1 and points it at a file. Both /dev/stdout and /dev/fd/1 then reach that file, and
    // the joined text shows the second write went on after the first rather than truncating it.
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open(Path("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(file, STDOUT_FILENO);
    const WriteResult result = WriteOutputFile("/dev/stdout", "to stdout");
    const WriteResult second = WriteOutputFile("/dev/fd/1", ", again");
    ::dup2(saved, STDOUT_FILENO);
    ::close(file);
    ::close(saved);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(second.ok());
    EXPECT_EQ(Read(Path("stdout")), "to stdout, again");
}

TEST_F(OutputFile, AFolderIsRefused) {
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("sub", Path("sublink").c_str()), 0);
    EXPECT_EQ(WriteOutputFile(Path("sub"), "x").status, WriteStatus::NotAFile);
    EXPECT_EQ(WriteOutputFile(Path("sublink"), "x").status, WriteStatus::NotAFile);
    // A missing parent folder gives Failed, not NotAFile.
    EXPECT_EQ(WriteOutputFile(Path("missing/x.ini"), "x").status, WriteStatus::Failed);
}

}  // namespace
}  // namespace tkx::platform
