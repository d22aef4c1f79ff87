// Files for tests: a file's whole content, a folder of the running test's own
// that is gone again after it, and a full disk made by a file size limit.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

// What a shell command printed (standard output and error) and its status
// as pclose gives it (-1 when it could not be started).
struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs `command` through the shell, for the tests that compile and run the
// generated C with the system's compiler.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  result.status = pclose(pipe);
  return result;
}

// The bytes of the file, unchanged; the empty text when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// An empty folder in the temporary directory, named after the prefix, the
// process and the running test, so that tests running side by side never
// share one. It goes with everything in it when the object does, even after a
// test took away its write permission.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tanzo_test_") {
    path_ = std::filesystem::temp_directory_path() /
            (std::string(prefix) + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// While the object lives, the process may write no file beyond `bytes`, and
// SIGXFSZ is ignored: a write past the limit then fails (EFBIG, "File too
// large") the way a write to a full disk fails, instead of ending the
// process. No mount and no privilege needed. ctest runs every test in a
// process of its own, and the old limit and signal action come back when the
// object goes, so nothing else is written under the limit.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &oldAction_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit_), 0);
    struct rlimit lowered = oldLimit_;
    lowered.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  struct rlimit oldLimit_ {};
  struct sigaction oldAction_ {};
};

}  // namespace test_support
