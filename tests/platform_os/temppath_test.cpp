// The private temporary folder.
#include "SysUtils.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, not stat, so a symbolic link reports its own mode and not that of its target. The
// mask 07777 drops the file type and keeps the permission, set-id and sticky bits.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class TempPathTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse: runtime_ and cache_ are computed
    // from tree_, so tree_ must stay above them.
    NamespaceGuard guard_;
    TempFolder tree_;
    std::string runtime_ = tree_.Folder("run");
    std::string cache_ = tree_.Path("cache");
};

TEST_F(TempPathTest, LivesInTheRuntimeFolderWhenThereIsOne) {
    ::chmod(runtime_.c_str(), 0700);
    ScopedEnv run("XDG_RUNTIME_DIR", runtime_.c_str()), cache("XDG_CACHE_HOME", cache_.c_str());
    AnsiString temp = GetTempPath();
    EXPECT_EQ(temp, "Z:\\");
    EXPECT_EQ(HostPath(temp), runtime_ + "/kyrel");
    EXPECT_EQ(ModeOf(runtime_ + "/kyrel"), 0700);
    // The cache path was named but not made, so its absence shows that the runtime folder alone
    // was used.
    EXPECT_FALSE(std::filesystem::exists(cache_));
}

// The folder is a drive of its own, the last letter free, so that no letter needs to stand
// for the host's root to reach it; asked again, it is the same drive.
TEST_F(TempPathTest, IsADriveOfItsOwnUnderTheLastFreeLetter) {
    ::chmod(runtime_.c_str(), 0700);
    ScopedEnv run("XDG_RUNTIME_DIR", runtime_.c_str());
    // Takes Z so that the next free letter down is Y. The second call must give Y again and not go
    // on to X.
    ASSERT_TRUE(DriveMap().Map('Z', tree_.Folder("taken")));
    EXPECT_EQ(GetTempPath(), "Y:\\");
    EXPECT_EQ(GetTempPath(), "Y:\\");
    EXPECT_EQ(DriveMap().Folder('Y'), runtime_ + "/kyrel");
    EXPECT_EQ(WinPathFromHost(runtime_ + "/kyrel/KYRV.HTM"), "Y:\\KYRV.HTM");
}

TEST_F(TempPathTest, ElseInTheUsersCache) {
    ScopedEnv run("XDG_RUNTIME_DIR", nullptr), cache("XDG_CACHE_HOME", cache_.c_str());
    EXPECT_EQ(HostPath(GetTempPath()), cache_ + "/kyrel/tmp");
    EXPECT_EQ(ModeOf(cache_ + "/kyrel"), 0700);
    EXPECT_EQ(ModeOf(cache_ + "/kyrel/tmp"), 0700);
}

TEST_F(TempPathTest, AHomeCacheWhenNoCacheFolderIsNamed) {
    std::string home = tree_.Folder("home");
    // The variable is set but the folder it names was not made, so a value alone is not enough to
    // choose the runtime folder.
    ScopedEnv run("XDG_RUNTIME_DIR", tree_.Path("no-such-runtime").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", nullptr), h("HOME", home.c_str());
    EXPECT_EQ(HostPath(GetTempPath()), home + "/.cache/kyrel/tmp");
}

TEST_F(TempPathTest, TightensAFolderOfItsOwnThatOthersCouldEnter) {
    ScopedEnv run("XDG_RUNTIME_DIR", nullptr), cache("XDG_CACHE_HOME", cache_.c_str());
    // Made beforehand, then opened to 0777 with chmod, which the umask does not narrow as it does
    // the mode of a new folder.
    tree_.Folder("cache/kyrel/tmp");
    ::chmod((cache_ + "/kyrel/tmp").c_str(), 0777);
    EXPECT_NE(GetTempPath(), "");
    EXPECT_EQ(ModeOf(cache_ + "/kyrel/tmp"), 0700);
}

TEST_F(TempPathTest, RefusesASymbolicLink) {
    std::string elsewhere = tree_.Folder("elsewhere");
    std::filesystem::create_directories(cache_);
    // The link stands at the parent of tmp, so the check has to cover that level too and not just
    // the last one.
    std::filesystem::create_directory_symlink(elsewhere, cache_ + "/kyrel");
    ScopedEnv run("XDG_RUNTIME_DIR", nullptr), cache("XDG_CACHE_HOME", cache_.c_str());
    EXPECT_EQ(GetTempPath(), "");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    // A link in the runtime folder sends it on to the cache instead.
    std::filesystem::remove(cache_ + "/kyrel");
    std::filesystem::create_directory_symlink(elsewhere, runtime_ + "/kyrel");
    ScopedEnv run2("XDG_RUNTIME_DIR", runtime_.c_str());
    EXPECT_EQ(HostPath(GetTempPath()), cache_ + "/kyrel/tmp");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(TempPathTest, RefusesAFolderSomeoneElseOwns) {
    // Only root may hand a folder to another user. Past this line the effective user is 0, so the
    // owner set below is a different one.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to give a folder away";
    std::string theirs = tree_.Folder("cache/kyrel/tmp");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ScopedEnv run("XDG_RUNTIME_DIR", nullptr), cache("XDG_CACHE_HOME", cache_.c_str());
    EXPECT_EQ(GetTempPath(), "");
}

} // namespace
