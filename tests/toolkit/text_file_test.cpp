// Text file output: a file is replaced whole or not at all, a failure is an
// error that names the file and the reason, special files are refused
// untouched, and a replaced file keeps its permissions, links and owner.
#include "toolkit/text_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "toolkit/error.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;
using test_support::ScopedFileSizeLimit;
using test_support::TempDir;

class TextFileTest : public ::testing::Test {
 protected:
  // The names in the folder, sorted: shows that no temporary file is left.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  static struct stat Lstat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  }

  // The message of the tk::IOError that writing raises; FileNotCreatedError
  // is told apart, since the caller shows it differently.
  struct Failure {
    bool notCreated = false;
    std::string message;
  };
  static std::optional<Failure> FailureOf(const fs::path& file, const std::string& text) {
    try {
      tk::WriteTextFileAtomically(file, text);
    } catch (const tk::FileNotCreatedError& error) {
      return Failure{true, error.what()};
    } catch (const tk::IOError& error) {
      return Failure{false, error.what()};
    }
    return std::nullopt;
  }

  // The two lines of a failure: what failed, then the file and the reason.
  static std::string WriteFailed(const fs::path& file, const std::string& reason) {
    return "The text file could not be written.\n\"" + file.string() + "\": " + reason + ".";
  }
  static std::string NotCreated(const fs::path& file, const std::string& reason) {
    return "The text file could not be created.\n\"" + file.string() + "\": " + reason + ".";
  }

  TempDir temp{"tanzo_text_file_"};
  const fs::path dir = temp.path();
};

TEST_F(TextFileTest, WritesTheBytesUnchangedIntoANewFile) {
  const mode_t oldMask = ::umask(027);
  const fs::path file = dir / "keys.c";
  const std::string text = "/* KeyPad_0 \xC2\xB5 */\r\n\n  }\n\n";
  tk::WriteTextFileAtomically(file, text);
  tk::WriteTextFileAtomically(dir / "empty.c", "");
  ::umask(oldMask);
  EXPECT_EQ(ReadFile(file), text);
  // A new file gets what any new file gets: 0666 less the umask.
  EXPECT_EQ(Lstat(file).st_mode & 07777, 0640u);
  EXPECT_TRUE(S_ISREG(Lstat(dir / "empty.c").st_mode));
  EXPECT_EQ(fs::file_size(dir / "empty.c"), 0u);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"empty.c", "keys.c"}));
}

TEST_F(TextFileTest, ReplacesAnExistingFileWhole) {
  const fs::path file = dir / "keys.c";
  Put(file, std::string(10000, 'x'));
  const ino_t oldInode = Lstat(file).st_ino;
  tk::WriteTextFileAtomically(file, "short");
  EXPECT_EQ(ReadFile(file), "short");
  EXPECT_NE(Lstat(file).st_ino, oldInode);  // a new file took the name
  EXPECT_EQ(Names(dir), std::vector<std::string>{"keys.c"});
}

// A write that fails midway (here past a file size limit, as on a full disk)
// leaves every file as it was and no temporary file, and says why.
TEST_F(TextFileTest, AFailedWriteLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    std::optional<std::string> old;  // the file's text before, if it exists
    bool hardLinked;
  };
  const Case cases[] = {
      {"new file", std::nullopt, false},
      {"existing file", "/* the previous decoder */\n", false},
      {"existing file longer than the limit", std::string(9000, 'o'), false},
      {"file with a second hard link", "/* the previous decoder */\n", true},
  };
  const std::string text(10000, 'x');
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / std::to_string(++n);
    fs::create_directory(folder);
    const fs::path file = folder / "keys.c";
    std::vector<std::string> names;
    if (c.old) {
      Put(file, *c.old);
      names.push_back("keys.c");
    }
    if (c.hardLinked) {
      fs::create_hard_link(file, folder / "other.c");
      names.push_back("other.c");
    }
    std::optional<Failure> failure;
    {
      ScopedFileSizeLimit limit(4096);
      failure = FailureOf(file, text);
    }
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->notCreated);
    EXPECT_EQ(failure->message, WriteFailed(file, "File too large"));
    EXPECT_EQ(Names(folder), names);
    if (c.old) {
      EXPECT_EQ(ReadFile(file), *c.old);
    }
    if (c.hardLinked) {
      EXPECT_EQ(ReadFile(folder / "other.c"), *c.old);
      EXPECT_EQ(Lstat(file).st_nlink, 2u);
    }
  }
}

// A path that is no regular file is refused without being opened: a FIFO
// would block the writer, a device would take the text. Nothing replaces it.
TEST_F(TextFileTest, SpecialFilesAreRefusedUntouched) {
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false: cannot be made here
    std::string reason;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
       "it is a named pipe (FIFO), not a regular file"},
      {"folder", [](const fs::path& p) { return fs::create_directory(p); },
       "it is a folder, not a regular file"},
      {"socket",
       [](const fs::path& p) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (p.string().size() >= sizeof address.sun_path) return false;
         std::strcpy(address.sun_path, p.c_str());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound =
             fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         if (fd >= 0) ::close(fd);
         return bound;
       },
       "it is a socket, not a regular file"},
      // A node like /dev/null, made in the scratch folder: root only.
      {"device",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "it is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path node = dir / c.name;
    if (!c.make(node)) {
      std::printf("%s: cannot be made here (%s), not tested\n", c.name, std::strerror(errno));
      continue;
    }
    const fs::path link = dir / (std::string(c.name) + "-link.c");
    fs::create_symlink(c.name, link);
    const struct stat before = Lstat(node);
    const std::vector<std::string> names = Names(dir);
    for (const fs::path& chosen : {node, link}) {
      const std::optional<Failure> failure = FailureOf(chosen, "text");
      ASSERT_TRUE(failure) << chosen;
      EXPECT_FALSE(failure->notCreated);
      EXPECT_EQ(failure->message, WriteFailed(chosen, c.reason));
      const struct stat after = Lstat(node);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
      EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
      EXPECT_EQ(Names(dir), names);
    }
  }
}

TEST_F(TextFileTest, AReplacedFileKeepsItsPermissionsAndOwner) {
  const bool root = ::geteuid() == 0;
  const fs::path file = dir / "keys.c";
  for (const mode_t mode : {0600, 0640, 0755, 0604, 0444}) {
    SCOPED_TRACE(mode);
    Put(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    if (mode == 0444 && !root) {
      // Its mode protects it from the user: refused, left as it was.
      const std::optional<Failure> failure = FailureOf(file, "new");
      ASSERT_TRUE(failure);
      EXPECT_TRUE(failure->notCreated);
      EXPECT_EQ(ReadFile(file), "old");
    } else {
      tk::WriteTextFileAtomically(file, "new");
      EXPECT_EQ(ReadFile(file), "new");
    }
    EXPECT_EQ(Lstat(file).st_mode & 07777, mode);
    ::chmod(file.c_str(), 0600);
    fs::remove(file);
    EXPECT_TRUE(Names(dir).empty());
  }
  if (root) {
    // Another user's file stays theirs when root replaces it.
    Put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    tk::WriteTextFileAtomically(file, "new");
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(Lstat(file).st_uid, 4242u);
    EXPECT_EQ(Lstat(file).st_gid, 4343u);
    EXPECT_EQ(Lstat(file).st_mode & 07777, 0664u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"keys.c"});
  }
}

// A symbolic link is followed: its target gets the text and the link stays.
TEST_F(TextFileTest, SymbolicLinksAreFollowedAndStayLinks) {
  fs::create_directory(dir / "firmware");
  Put(dir / "firmware" / "keys.c", "old");
  ASSERT_EQ(::chmod((dir / "firmware" / "keys.c").c_str(), 0640), 0);
  fs::create_symlink("firmware/keys.c", dir / "link.c");      // relative
  fs::create_symlink(dir / "link.c", dir / "chain.c");        // absolute, to a link
  fs::create_symlink("firmware/made.c", dir / "dangling.c");  // to nothing yet
  fs::create_symlink("loop-b.c", dir / "loop-a.c");
  fs::create_symlink("loop-a.c", dir / "loop-b.c");

  tk::WriteTextFileAtomically(dir / "link.c", "through the link");
  EXPECT_EQ(ReadFile(dir / "firmware" / "keys.c"), "through the link");
  tk::WriteTextFileAtomically(dir / "chain.c", "through two links");
  EXPECT_EQ(ReadFile(dir / "firmware" / "keys.c"), "through two links");
  EXPECT_EQ(Lstat(dir / "firmware" / "keys.c").st_mode & 07777, 0640u);
  tk::WriteTextFileAtomically(dir / "dangling.c", "created at the target");
  EXPECT_EQ(ReadFile(dir / "firmware" / "made.c"), "created at the target");

  EXPECT_EQ(fs::read_symlink(dir / "link.c"), "firmware/keys.c");
  EXPECT_EQ(fs::read_symlink(dir / "chain.c"), dir / "link.c");
  EXPECT_EQ(fs::read_symlink(dir / "dangling.c"), "firmware/made.c");
  // A loop of links leads to no file.
  const std::optional<Failure> loop = FailureOf(dir / "loop-a.c", "text");
  ASSERT_TRUE(loop);
  EXPECT_TRUE(loop->notCreated);
  EXPECT_EQ(loop->message, NotCreated(dir / "loop-a.c", "Too many levels of symbolic links"));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"chain.c", "dangling.c", "firmware", "link.c",
                                                  "loop-a.c", "loop-b.c"}));
  EXPECT_EQ(Names(dir / "firmware"), (std::vector<std::string>{"keys.c", "made.c"}));
}

// A file with several hard links is one file under several names: it is
// rewritten in place, so every name shows the new text.
TEST_F(TextFileTest, AFileWithHardLinksIsRewrittenInPlace) {
  const fs::path file = dir / "keys.c";
  const fs::path other = dir / "other.c";
  Put(file, "the old decoder, of some length");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  fs::create_hard_link(file, other);
  const ino_t inode = Lstat(file).st_ino;
  for (const std::string& text : {std::string(20000, 'l'), std::string("short"), std::string()}) {
    SCOPED_TRACE(text.size());
    tk::WriteTextFileAtomically(file, text);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(ReadFile(other), text);
    EXPECT_EQ(Lstat(file).st_ino, inode);
    EXPECT_EQ(Lstat(file).st_nlink, 2u);
    EXPECT_EQ(Lstat(file).st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"keys.c", "other.c"}));
  }
}

TEST_F(TextFileTest, AFileThatCannotBeCreatedIsTheirOwnError) {
  Put(dir / "plain.c", "plain");
  const fs::path cases[] = {
      dir / "missing" / "keys.c",
      dir / "plain.c" / "keys.c",  // a file where a folder should be
      "",
      "/proc/keys.c",  // a folder nobody may create files in, not even root
  };
  for (const fs::path& path : cases) {
    SCOPED_TRACE(path);
    const std::optional<Failure> failure = FailureOf(path, "x");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->notCreated);
    EXPECT_EQ(failure->message.rfind("The text file could not be created.\n\"" + path.string() +
                                         "\": ",
                                     0),
              0u)
        << failure->message;
  }
  EXPECT_EQ(ReadFile(dir / "plain.c"), "plain");

  if (::geteuid() != 0) {  // root writes anywhere
    const fs::path file = dir / "keys.c";
    Put(file, "old");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const std::optional<Failure> failure = FailureOf(file, "new");
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->notCreated);
    EXPECT_EQ(failure->message, NotCreated(file, "Permission denied"));
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"keys.c", "plain.c"}));
  }
}

}  // namespace
