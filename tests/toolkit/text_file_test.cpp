// Text file output: a file is replaced whole or not at all, a failure is an
// error that names the file and the reason, special files are refused
// untouched, and a replaced file keeps its permissions, links and owner.
#include "toolkit/text_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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
using test_support::RunCommand;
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

// A chain of relative links through many folders is followed as the kernel
// follows one: up to 40 links, however long the path they spell.
TEST_F(TextFileTest, AChainOfFortyRelativeLinksIsFollowed) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(links);
    const fs::path top = dir / std::to_string(links);
    for (int i = 0; i <= links; ++i) fs::create_directories(top / ("d" + std::to_string(i)));
    // d0/keys.c -> ../d1/keys.c -> ... -> ../dN/keys.c, the file.
    for (int i = 0; i < links; ++i) {
      fs::create_symlink("../d" + std::to_string(i + 1) + "/keys.c",
                         top / ("d" + std::to_string(i)) / "keys.c");
    }
    const fs::path file = top / ("d" + std::to_string(links)) / "keys.c";
    Put(file, "old");
    const std::optional<Failure> failure = FailureOf(top / "d0" / "keys.c", "new");
    if (links == 40) {
      EXPECT_FALSE(failure) << failure->message;
      EXPECT_EQ(ReadFile(file), "new");
    } else {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->message,
                NotCreated(top / "d0" / "keys.c", "Too many levels of symbolic links"));
      EXPECT_EQ(ReadFile(file), "old");
    }
  }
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
    EXPECT_EQ(failure->message.rfind(
                  "The text file could not be created.\n\"" + path.string() + "\": ", 0),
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

// Runs `body` in a child process that acts as user `uid` (effective IDs
// only); true when it ended normally with status 0.
bool AsUser(uid_t uid, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
      ::_exit(3);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr uid_t kNobody = 65534;  // and its group, nogroup

// Saves `text` into `file` as user `uid`; true when the save succeeded.
bool SaveAsUser(uid_t uid, const fs::path& file, const std::string& text) {
  return AsUser(uid, [&] {
    try {
      tk::WriteTextFileAtomically(file, text);
      return true;
    } catch (const tk::Error& error) {
      std::printf("%s\n", error.what());
      return false;
    }
  });
}

// In a sticky folder everyone may write to, another user's link is never
// followed (the kernel's rule for such folders, which this machine may have
// switched off): root would otherwise overwrite a file of the link's
// choosing. The user's own links, and the folder owner's, are followed.
TEST_F(TextFileTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) {
    std::printf("skipped: links of another user need root to be made\n");
    return;
  }
  const fs::path shared = dir / "shared";
  const fs::path secret = dir / "private" / "secret.c";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_directory(dir / "private");
  ASSERT_EQ(::chmod((dir / "private").c_str(), 0700), 0);
  Put(secret, "root only");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const auto linkOf = [&](const std::string& name, const fs::path& to, uid_t owner) {
    fs::create_symlink(to, shared / name);
    EXPECT_EQ(::lchown((shared / name).c_str(), owner, owner), 0);
    return shared / name;
  };
  const fs::path toFile = linkOf("keys.c", secret, kNobody);
  const fs::path dangling = linkOf("new.c", dir / "private" / "planted.c", kNobody);
  const fs::path toFolder = linkOf("folder", dir / "private", kNobody);
  const std::string refused =
      " of another user in a folder shared by all users (sticky and writable by everyone), and "
      "such a link is not followed";
  struct Case {
    fs::path chosen;
    std::string reason;
  };
  const Case cases[] = {
      {toFile, "it is a symbolic link" + refused},
      {dangling, "it is a symbolic link" + refused},
      {toFolder / "secret.c", "the path leads through the symbolic link \"" + toFolder.string() +
                                  "\", which is one" + refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    const std::optional<Failure> failure = FailureOf(c.chosen, "planted text");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->notCreated);
    EXPECT_EQ(failure->message, NotCreated(c.chosen, c.reason));
  }
  EXPECT_EQ(ReadFile(secret), "root only");
  EXPECT_EQ(Lstat(secret).st_mode & 07777, 0600u);
  EXPECT_EQ(Names(dir / "private"), std::vector<std::string>{"secret.c"});
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"folder", "keys.c", "new.c"}));

  // The saving user's own link is followed, and so is a link of the folder's
  // owner.
  ASSERT_EQ(::lchown(toFile.c_str(), 0, 0), 0);
  tk::WriteTextFileAtomically(toFile, "through root's own link");
  EXPECT_EQ(ReadFile(secret), "through root's own link");
  ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
  tk::WriteTextFileAtomically(toFolder / "secret.c", "through the folder owner's link");
  EXPECT_EQ(ReadFile(secret), "through the folder owner's link");
  EXPECT_TRUE(fs::is_symlink(toFile));
  EXPECT_EQ(Lstat(secret).st_mode & 07777, 0600u);
  // A sticky folder that not everyone may write to is no shared folder.
  ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01775), 0);
  ASSERT_EQ(::lchown(toFile.c_str(), kNobody, kNobody), 0);
  tk::WriteTextFileAtomically(toFile, "not a shared folder");
  EXPECT_EQ(ReadFile(secret), "not a shared folder");
}

// The raw value of an extended attribute; nullopt when the file has none.
std::optional<std::string> Attribute(const fs::path& file, const char* name) {
  char value[4096];
  const ssize_t size = ::lgetxattr(file.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<size_t>(size));
}

// A replaced file keeps its ACL and extended attributes: a user named in the
// ACL keeps access, and the group bits (the ACL's mask) stay as they were.
TEST_F(TextFileTest, AReplacedFileKeepsItsAclAndExtendedAttributes) {
  const fs::path file = dir / "keys.c";
  Put(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const test_support::CommandResult acl =
      RunCommand("setfacl -m u:nobody:rw-,g::r--,m::r-- '" + file.string() + "'");
  if (acl.status != 0 || ::lsetxattr(file.c_str(), "user.origin", "tanzo", 5, 0) != 0) {
    std::printf("skipped: no ACL or user attributes here (%s)\n", acl.output.c_str());
    return;
  }
  const fs::path plain = dir / "plain.c";
  Put(plain, "old");
  const struct stat before = Lstat(file);
  const std::optional<std::string> aclBefore = Attribute(file, "system.posix_acl_access");
  ASSERT_TRUE(aclBefore);
  // A default ACL of the folder would give a new file an ACL of its own.
  ASSERT_EQ(RunCommand("setfacl -d -m u:daemon:rwx '" + dir.string() + "'").status, 0);
  tk::WriteTextFileAtomically(file, "new");
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_NE(Lstat(file).st_ino, before.st_ino);  // replaced, not rewritten
  EXPECT_EQ(Lstat(file).st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), aclBefore);
  EXPECT_EQ(Attribute(file, "user.origin"), std::optional<std::string>("tanzo"));
  EXPECT_EQ(RunCommand("getfacl -cp '" + file.string() + "' | grep -c daemon").output, "0\n");

  // A file without an ACL gets none from the folder's default ACL.
  tk::WriteTextFileAtomically(plain, "new");
  EXPECT_EQ(ReadFile(plain), "new");
  EXPECT_FALSE(Attribute(plain, "system.posix_acl_access"));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"keys.c", "plain.c"}));
}

// A file whose owner a new file could not carry (another user's file that
// the user may write) is rewritten in place: it stays the other user's, with
// its bits, and no backup is left.
TEST_F(TextFileTest, AFileOfAnotherUserIsRewrittenInPlace) {
  if (::geteuid() != 0) {
    std::printf("skipped: acting as another user needs root\n");
    return;
  }
  const fs::path folder = dir / "team";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const fs::path file = folder / "keys.c";
  Put(file, "root's old text");
  ASSERT_EQ(::chmod(file.c_str(), 0646), 0);
  const ino_t inode = Lstat(file).st_ino;
  EXPECT_TRUE(AsUser(kNobody, [&] {
    try {
      tk::WriteTextFileAtomically(file, "nobody's new text");
      return true;
    } catch (const tk::Error& error) {
      std::printf("%s\n", error.what());
      return false;
    }
  }));
  EXPECT_EQ(ReadFile(file), "nobody's new text");
  EXPECT_EQ(Lstat(file).st_ino, inode);
  EXPECT_EQ(Lstat(file).st_uid, 0u);
  EXPECT_EQ(Lstat(file).st_mode & 07777, 0646u);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"keys.c"});
}

// The old text of a file rewritten in place goes to a backup first, which a
// user knows by its name ("keys.c~"); an existing backup of that name is
// never replaced (the next free "keys.c.~N~" is used), and the save removes
// its own.
TEST_F(TextFileTest, TheBackupOfARewriteInPlaceNeverReplacesAFile) {
  const fs::path file = dir / "keys.c";
  Put(file, "old");
  fs::create_hard_link(file, dir / "other.c");
  Put(dir / "keys.c~", "the user's own backup");
  tk::WriteTextFileAtomically(file, "new");
  EXPECT_EQ(ReadFile(dir / "other.c"), "new");
  EXPECT_EQ(ReadFile(dir / "keys.c~"), "the user's own backup");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"keys.c", "keys.c~", "other.c"}));
}

// Temporary files of saves that were killed are removed by the next save of
// the same file; a temporary file a running save holds (locked), another
// file's, or one that is no plain file of the user's, stays.
TEST_F(TextFileTest, TheNextSaveRemovesTemporaryFilesOfKilledSaves) {
  const fs::path file = dir / "keys.c";
  Put(dir / ".keys.c.tanzo-0123abcd.tmp", "killed save");
  Put(dir / ".keys.c.tanzo-89abcdef.tmp", "running save");
  Put(dir / ".other.c.tanzo-0123abcd.tmp", "another file's");
  Put(dir / ".keys.c.tanzo-0123abcd.tmp.c", "no temporary name");
  fs::create_symlink("keys.c", dir / ".keys.c.tanzo-11111111.tmp");
  const int held = ::open((dir / ".keys.c.tanzo-89abcdef.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  tk::WriteTextFileAtomically(file, "new");
  ::close(held);
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(Names(dir),
            (std::vector<std::string>{".keys.c.tanzo-0123abcd.tmp.c", ".keys.c.tanzo-11111111.tmp",
                                      ".keys.c.tanzo-89abcdef.tmp", ".other.c.tanzo-0123abcd.tmp",
                                      "keys.c"}));
}

// Root gives its temporary file the owner of the file it saves before the
// rename, so a save killed after that leaves a file of that user; root's
// next save of the file removes it. No save removes a file of that name that
// it could not have left: one of a user who does not own the saved file, one
// with a second link, one a running save holds; and a user who cannot give
// files away leaves the owner's.
TEST_F(TextFileTest, TheNextSaveRemovesTemporaryFilesItGaveTheFilesOwner) {
  if (::geteuid() != 0) {
    std::printf("skipped: files of other users need root to be made\n");
    return;
  }
  constexpr uid_t kOwner = 4242;
  constexpr uid_t kOtherUser = 4343;
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const auto putOwned = [&](const fs::path& path, uid_t owner, mode_t mode) {
    Put(path, "text");
    EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  };
  putOwned(dir / "keys.c", kOwner, 0640);
  putOwned(dir / ".keys.c.tanzo-0123abcd.tmp", kOwner, 0640);      // given to the owner
  putOwned(dir / ".keys.c.tanzo-4567cdef.tmp", 0, 0600);           // not yet given away
  putOwned(dir / ".keys.c.tanzo-22222222.tmp", kOtherUser, 0640);  // not the file's owner
  putOwned(dir / ".keys.c.tanzo-33333333.tmp", kOwner, 0640);
  fs::create_directory(dir / "elsewhere");
  fs::create_hard_link(dir / ".keys.c.tanzo-33333333.tmp", dir / "elsewhere" / "linked");
  putOwned(dir / ".keys.c.tanzo-89abcdef.tmp", kOwner, 0640);
  const int held = ::open((dir / ".keys.c.tanzo-89abcdef.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Root's own file: the owner's leftover of that name is not root's.
  putOwned(dir / "plain.c", 0, 0644);
  putOwned(dir / ".plain.c.tanzo-0123abcd.tmp", kOwner, 0640);

  tk::WriteTextFileAtomically(dir / "keys.c", "new");
  tk::WriteTextFileAtomically(dir / "plain.c", "new");
  ::close(held);
  EXPECT_EQ(ReadFile(dir / "keys.c"), "new");
  EXPECT_EQ(Lstat(dir / "keys.c").st_uid, kOwner);
  EXPECT_EQ(Names(dir),
            (std::vector<std::string>{".keys.c.tanzo-22222222.tmp", ".keys.c.tanzo-33333333.tmp",
                                      ".keys.c.tanzo-89abcdef.tmp", ".plain.c.tanzo-0123abcd.tmp",
                                      "elsewhere", "keys.c", "plain.c"}));

  // A user who may write the owner's file, and remove any name in its folder.
  const fs::path team = dir / "team";
  fs::create_directory(team);
  ASSERT_EQ(::chmod(team.c_str(), 0777), 0);
  putOwned(team / "keys.c", kOwner, 0666);
  putOwned(team / ".keys.c.tanzo-0123abcd.tmp", kOwner, 0640);
  putOwned(team / ".keys.c.tanzo-4567cdef.tmp", kNobody, 0600);
  EXPECT_TRUE(SaveAsUser(kNobody, team / "keys.c", "nobody's text"));
  EXPECT_EQ(ReadFile(team / "keys.c"), "nobody's text");
  EXPECT_EQ(Names(team), (std::vector<std::string>{".keys.c.tanzo-0123abcd.tmp", "keys.c"}));
}

// The kernel clears the set-user-ID and set-group-ID bits of a file written
// by a user without CAP_FSETID. A rewrite in place by the file's owner sets
// them again; set-group-ID on a group the owner is not in cannot be set by
// them (the kernel drops it on chmod) and is lost.
TEST_F(TextFileTest, ARewriteInPlaceByTheOwnerKeepsItsSetIdBits) {
  if (::geteuid() != 0) {
    std::printf("skipped: acting as another user needs root\n");
    return;
  }
  constexpr gid_t kNotNobodys = 4343;
  struct Case {
    const char* what;
    mode_t mode;
    gid_t group;
    bool hardLinked;  // else replaced, or rewritten where the group cannot be carried over
    mode_t after;
  };
  const Case cases[] = {
      {"set-user-ID, hard-linked", 04755, kNobody, true, 04755},
      {"set-group-ID on the owner's group, hard-linked", 02775, kNobody, true, 02775},
      {"both, hard-linked", 06750, kNobody, true, 06750},
      {"set-group-ID on a group the owner is not in, hard-linked", 02775, kNotNobodys, true, 0775},
      {"set-group-ID on a group the owner is not in", 02775, kNotNobodys, false, 0775},
      {"set-user-ID", 04755, kNobody, false, 04755},
  };
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / std::to_string(++n);
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    const fs::path file = folder / "keys.c";
    Put(file, "the old decoder");
    ASSERT_EQ(::chown(file.c_str(), kNobody, c.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    std::vector<std::string> names{"keys.c"};
    if (c.hardLinked) {
      fs::create_hard_link(file, folder / "other.c");
      names.push_back("other.c");
    }
    const ino_t inode = Lstat(file).st_ino;
    EXPECT_TRUE(SaveAsUser(kNobody, file, "the new decoder"));
    EXPECT_EQ(ReadFile(file), "the new decoder");
    if (c.hardLinked || c.group == kNotNobodys) {
      EXPECT_EQ(Lstat(file).st_ino, inode);  // rewritten in place
    }
    if (c.hardLinked) {
      EXPECT_EQ(ReadFile(folder / "other.c"), "the new decoder");
    }
    EXPECT_EQ(Lstat(file).st_mode & 07777, c.after);
    EXPECT_EQ(Lstat(file).st_uid, kNobody);
    EXPECT_EQ(Lstat(file).st_gid, c.group);
    EXPECT_EQ(Names(folder), names);
  }
}

// Some extended attributes are root's alone. A user other than root can
// neither list, read nor set trusted.* ones: root's save keeps them, another
// user's keeps them only where it rewrites the file in place, and drops them
// where it replaces the file. A file's capabilities (security.capability),
// which only root may set and which the kernel takes from a file on every
// write, stay through root's saves, rewrite in place included.
TEST_F(TextFileTest, AttributesOnlyRootMaySetStayThroughItsSaves) {
  if (::geteuid() != 0) {
    std::printf("skipped: these attributes need root\n");
    return;
  }
  // Version 2 capabilities: cap_net_raw, permitted and effective.
  const std::string capability =
      std::string("\x01\x00\x00\x02\x00\x20\x00\x00", 8) + std::string(12, '\0');
  struct Case {
    const char* what;
    const char* name;
    std::string value;
    uid_t saver;
    bool hardLinked;
    bool kept;
  };
  const Case cases[] = {
      {"trusted, root replaces", "trusted.origin", "tanzo", 0, false, true},
      {"trusted, root rewrites in place", "trusted.origin", "tanzo", 0, true, true},
      {"trusted, the owner rewrites in place", "trusted.origin", "tanzo", kNobody, true, true},
      {"trusted, the owner replaces", "trusted.origin", "tanzo", kNobody, false, false},
      {"capabilities, root replaces", "security.capability", capability, 0, false, true},
      {"capabilities, root rewrites in place", "security.capability", capability, 0, true, true},
      {"capabilities, the owner", "security.capability", capability, kNobody, false, false},
  };
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / std::to_string(++n);
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), c.saver, c.saver), 0);
    const fs::path file = folder / "keys.c";
    Put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), c.saver, c.saver), 0);
    if (::lsetxattr(file.c_str(), c.name, c.value.data(), c.value.size(), 0) != 0) {
      std::printf("%s: cannot be set here (%s), not tested\n", c.name, std::strerror(errno));
      continue;
    }
    if (c.hardLinked) fs::create_hard_link(file, folder / "other.c");
    EXPECT_TRUE(c.saver == 0 ? !FailureOf(file, "new") : SaveAsUser(c.saver, file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(Attribute(file, c.name), c.kept ? std::optional<std::string>(c.value) : std::nullopt);
  }
}

// Makes `depth` nested folders with names of `length` letters under `top`,
// by descriptor (a path past PATH_MAX cannot be made in one call); the
// deepest folder's descriptor.
int MakeDeepFolder(const fs::path& top, int depth, size_t length) {
  int fd = ::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const std::string name(length, 'd');
  for (int i = 0; i < depth && fd >= 0; ++i) {
    ::mkdirat(fd, name.c_str(), 0755);
    const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  return fd;
}

std::string ReadAt(int folder, const char* name) {
  std::string text;
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
  char buffer[4096];
  ssize_t n = 0;
  while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  if (fd >= 0) ::close(fd);
  return text;
}

// A legal path near PATH_MAX saves (the temporary file's longer name is used
// relative to the folder), and so does one past it, walked name by name: a
// new file, a replacement and a rewrite in place.
TEST_F(TextFileTest, PathsNearAndPastPathMaxSave) {
  for (const size_t wanted : {size_t{4090}, size_t{4095}, size_t{6000}}) {
    SCOPED_TRACE(wanted);
    const fs::path top = dir / std::to_string(wanted);
    fs::create_directory(top);
    // Folders of 200 letters, then one shorter, then "keys.c".
    const size_t base = top.string().size() + 1 + std::string("keys.c").size();
    const int depth = static_cast<int>((wanted - base) / 201);
    const size_t rest = wanted - base - static_cast<size_t>(depth) * 201;
    int folder = MakeDeepFolder(top, depth, 200);
    std::string path = top.string();
    for (int i = 0; i < depth; ++i) path += "/" + std::string(200, 'd');
    if (rest > 1) {
      const std::string last(rest - 1, 'e');
      ASSERT_EQ(::mkdirat(folder, last.c_str(), 0755), 0);
      const int next = ::openat(folder, last.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ::close(folder);
      folder = next;
      path += "/" + last;
    }
    path += "/keys.c";
    ASSERT_GE(folder, 0);
    ASSERT_EQ(path.size(), wanted - (rest == 1 ? 1 : 0));
    tk::WriteTextFileAtomically(path, "new file");
    EXPECT_EQ(ReadAt(folder, "keys.c"), "new file");
    tk::WriteTextFileAtomically(path, "replaced");
    EXPECT_EQ(ReadAt(folder, "keys.c"), "replaced");
    ASSERT_EQ(::linkat(folder, "keys.c", folder, "other.c", 0), 0);
    tk::WriteTextFileAtomically(path, "rewritten in place");
    EXPECT_EQ(ReadAt(folder, "other.c"), "rewritten in place");
    ::close(folder);
  }
}

// Without a caller that ignores SIGXFSZ, a write past the file size limit
// fails as "File too large" and the process lives on.
TEST_F(TextFileTest, AFileSizeLimitIsAnErrorEvenWhenSigxfszIsNotIgnored) {
  const fs::path file = dir / "keys.c";
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      tk::WriteTextFileAtomically(file, std::string(10000, 'x'));
    } catch (const tk::IOError& error) {
      ::_exit(std::string(error.what()) == WriteFailed(file, "File too large") ? 0 : 1);
    }
    ::_exit(2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Names(dir).empty());
}

// On overlayfs a file of the lower layer is copied to the upper layer when
// it is first changed; where overlayfs cannot keep its inode number (a file
// with several hard links, which the copy-up parts) the very same file then
// shows a new one. No other file took its place: the first save succeeds as
// the later ones do, in a folder of either layer.
TEST_F(TextFileTest, LowerLayerFilesOfAnOverlaySave) {
  for (const char* folder : {"lower", "lower/sub", "upper", "work", "merged"}) {
    fs::create_directory(dir / folder);
  }
  for (const char* folder : {"lower", "lower/sub"}) {
    Put(dir / folder / "keys.c", "old");
    ASSERT_EQ(::chmod((dir / folder / "keys.c").c_str(), 0640), 0);
    fs::create_hard_link(dir / folder / "keys.c", dir / folder / "other.c");
    Put(dir / folder / "plain.c", "old");
  }
  const fs::path merged = dir / "merged";
  const std::string options = "lowerdir=" + (dir / "lower").string() +
                              ",upperdir=" + (dir / "upper").string() +
                              ",workdir=" + (dir / "work").string();
  if (::mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0) {
    std::printf("skipped: no overlay can be mounted here (%s)\n", std::strerror(errno));
    return;
  }
  struct Unmount {
    const fs::path& at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{merged};
  for (const char* name : {"keys.c", "plain.c", "sub/keys.c", "sub/plain.c"}) {
    for (const std::string text : {"first save", "second save"}) {
      SCOPED_TRACE(std::string(name) + ", " + text);
      const std::optional<Failure> failure = FailureOf(merged / name, text);
      EXPECT_FALSE(failure) << failure->message;
      EXPECT_EQ(ReadFile(merged / name), text);
    }
  }
  EXPECT_EQ(Lstat(merged / "keys.c").st_mode & 07777, 0640u);
  EXPECT_EQ(Lstat(merged / "sub" / "keys.c").st_mode & 07777, 0640u);
  EXPECT_EQ(Names(merged), (std::vector<std::string>{"keys.c", "other.c", "plain.c", "sub"}));
  EXPECT_EQ(Names(merged / "sub"), (std::vector<std::string>{"keys.c", "other.c", "plain.c"}));
}

}  // namespace
