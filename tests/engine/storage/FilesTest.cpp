#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Files.h"

namespace {
namespace files = engine::files;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jsfilesXXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        files::systemCalls() = saved_;
        fs::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    files::SystemCalls saved_ = files::systemCalls();
};

// Whatever sits at the path, a read ends at once: with the bytes of a regular file within
// the limit, and without them (and with the reason) for everything else.
TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheLimit) {
    std::ofstream(file("small")) << "hello";
    std::ofstream(file("long")) << std::string(100, 'x');
    fs::create_directory(file("folder"));
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/urandom", file("random-link"));
    fs::create_symlink(file("small"), file("small-link"));

    struct Case {
        std::string path;
        bool readable;
        const char* why;
    };
    const Case cases[] = {
        {file("small"), true, ""},
        {file("small-link"), true, ""},
        {file("long"), false, "longer than 64 bytes"},
        {file("folder"), false, "a folder, not a file"},
        {file("fifo"), false, "not a regular file"},
        {file("random-link"), false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {file("missing"), false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto text = files::readText(c.path, 64, &error);
        EXPECT_EQ(text.has_value(), c.readable) << c.path;
        if (c.readable) {
            EXPECT_EQ(*text, "hello") << c.path;
        } else {
            EXPECT_EQ(error, c.why) << c.path;
        }
    }
}

// A disk reports write-back errors at fsync, at close, or when the folder entry is
// flushed: each is a failed write, never a success the game would trust.
TEST_F(FilesTest, WriteBackErrorsFailTheWrite) {
    using Calls = files::SystemCalls;
    struct Case {
        const char* name;
        void (*inject)(Calls&);
    };
    const Case cases[] = {
        {"every fsync", [](Calls& c) { c.fsync = [](int) { return errno = EIO, -1; }; }},
        {"every close",
         [](Calls& c) { c.close = [](int fd) { return ::close(fd), errno = EIO, -1; }; }},
        {"fsync of the folder",
         [](Calls& c) {
             c.fsync = [](int fd) {
                 struct stat info {};
                 ::fstat(fd, &info);
                 return S_ISDIR(info.st_mode) ? (errno = EIO, -1) : ::fsync(fd);
             };
         }},
        {"rename",
         [](Calls& c) { c.rename = [](const char*, const char*) { return errno = ENOSPC, -1; }; }},
    };
    for (const Case& c : cases) {
        files::systemCalls() = saved_;
        ASSERT_TRUE(files::writeAtomic(file("f"), std::string("old"))) << c.name;
        ASSERT_TRUE(files::writeAtomic(file("g"), std::string("moved"))) << c.name;
        c.inject(files::systemCalls());
        EXPECT_FALSE(files::writeAtomic(file("f"), std::string("new"))) << c.name;
        EXPECT_FALSE(fs::exists(file("f.tmp"))) << c.name;
        EXPECT_FALSE(files::rename(file("g"), file("h"))) << c.name;
    }
}

// A file system that cannot sync folders at all is not a failing disk.
TEST_F(FilesTest, FolderSyncThatIsNotSupportedIsNoFailure) {
    files::systemCalls().fsync = [](int fd) {
        struct stat info {};
        ::fstat(fd, &info);
        return S_ISDIR(info.st_mode) ? (errno = EINVAL, -1) : ::fsync(fd);
    };
    EXPECT_TRUE(files::writeAtomic(file("f"), std::string("new")));
    EXPECT_EQ(files::readText(file("f")), "new");
}

}  // namespace
