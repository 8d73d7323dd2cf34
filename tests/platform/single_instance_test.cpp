/*
 * Checks that a named lock has one holder at a time, where its file goes, and what a symlink in
 * its place does. Both the path and the lock depend on XDG_RUNTIME_DIR and TMPDIR, so the fixture
 * saves them before each test and restores them after, leaving the bodies free to change them.
 * Each test gets its own fixture object and with it a new temp folder.
 */
#include "platform/single_instance.h"
#include "support/test_util.h"

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveEnv("XDG_RUNTIME_DIR", savedRuntime_, hadRuntime_);
    SaveEnv("TMPDIR", savedTmp_, hadTmp_);
  }
  void TearDown() override {
    RestoreEnv("XDG_RUNTIME_DIR", savedRuntime_, hadRuntime_);
    RestoreEnv("TMPDIR", savedTmp_, hadTmp_);
  }
  // The flag keeps a variable that was set but empty apart from one that was unset, since both
  // give an empty value.
  static void SaveEnv(const char* name, std::string& value, bool& had) {
    const char* v = getenv(name);
    had = v != nullptr;
    value = v ? v : "";
  }
  static void RestoreEnv(const char* name, const std::string& value, bool had) {
    if (had) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  // Must stay declared before dir_, whose initializer reads it.
  testutil::TempDir temp_;
  // Without the trailing '/', as a runtime folder is usually given.
  const std::string dir_ = temp_.path().substr(0, temp_.path().size() - 1);
  std::string savedRuntime_, savedTmp_;
  bool hadRuntime_ = false, hadTmp_ = false;
};

TEST_F(InstanceLockTest, HeldUntilReleased) {
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  int first = AcquireInstanceLock("Maker Product 2.6");
  ASSERT_GE(first, 0);
  EXPECT_TRUE(fs::exists(dir_ + "/Maker Product 2.6.lock"));
  // The second attempt comes from the same process, so a lock owned by the process, like an fcntl
  // record lock, would fail this check.
  EXPECT_EQ(AcquireInstanceLock("Maker Product 2.6"), -1);
  int other = AcquireInstanceLock("Maker Product 2.7");
  EXPECT_GE(other, 0);
  ReleaseInstanceLock(first);
  ReleaseInstanceLock(other);
  int again = AcquireInstanceLock("Maker Product 2.6");
  EXPECT_GE(again, 0);
  ReleaseInstanceLock(again);
}

TEST_F(InstanceLockTest, PathsInBothPlaces) {
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(InstanceLockPath("A/B 1.0", true), "/run/user/7/A_B 1.0.lock");
  EXPECT_EQ(InstanceLockPath("A 1.0", false), "/var/tmp/A 1.0-" + std::to_string(getuid()) + ".lock");
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("TMPDIR");
  EXPECT_EQ(InstanceLockPath("A 1.0", true), "");
  EXPECT_EQ(InstanceLockPath("A 1.0", false), "/tmp/A 1.0-" + std::to_string(getuid()) + ".lock");
}

// In a shared temp folder a link planted where the lock file goes must not be followed.
TEST_F(InstanceLockTest, PlantedLinkIsNotFollowed) {
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", dir_.c_str(), 1);
  std::string victim = dir_ + "/victim";
  // The link dangles, so opening it with creation would make the victim file appear.
  fs::create_symlink(victim, InstanceLockPath("Maker Product 2.6", false));
  EXPECT_EQ(AcquireInstanceLock("Maker Product 2.6"), -1);
  EXPECT_FALSE(fs::exists(victim));
}

}  // namespace
