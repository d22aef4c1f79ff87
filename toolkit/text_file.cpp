// Text file output with plain POSIX calls.
//
// Written by hand instead of with QSaveFile: QSaveFile buffers the text, so a
// write that fails for want of space or quota (or an error that a network
// file system reports only at the flush) happens inside commit(), and Qt
// 6.4's commit() then still renames the cut temporary file over the target
// and returns true. Here every step's result is checked before the next one
// runs, and the target is touched only when all of them succeeded.
//
// The path is walked one name at a time from an open folder, never looked up
// again as a whole: every later step (the check of the target, the temporary
// file, the rename, the removal) works relative to the descriptor of the
// folder that was judged, and the target itself is judged by fstat of a
// descriptor that cannot open a device or follow a link (O_PATH|O_NOFOLLOW).
#include "toolkit/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "toolkit/error.h"

namespace tk {
namespace {

// Symbolic links followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// Largest file with several hard links that is rewritten in place: its old
// text is held in memory, to be put back if the rewrite fails.
constexpr off_t kMaxInPlaceBytes = off_t{64} << 20;
// A temporary file's name is the target's, cut to this length, between "."
// and ".tanzo-XXXXXXXX.tmp": it fits a name's 255 bytes.
constexpr size_t kMaxStemBytes = 200;

std::string Reason(int error) { return std::generic_category().message(error); }

// Every failure is two lines: what went wrong, then the file and the reason.
[[noreturn]] void NotCreated(const std::string& shown, const std::string& reason) {
  throw FileNotCreatedError("The text file could not be created.\n\"" + shown + "\": " + reason +
                            ".");
}

[[noreturn]] void NotWritten(const std::string& shown, const std::string& reason) {
  throw IOError("The text file could not be written.\n\"" + shown + "\": " + reason + ".");
}

// The save succeeded, but a file it made beside the target stayed.
[[noreturn]] void LeftBehind(const std::string& left, const std::string& reason) {
  throw IOError("The text file was saved, but a file made beside it could not be removed.\n\"" +
                left + "\": " + reason + ".");
}

std::string NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a regular file";
  if (S_ISFIFO(mode)) return "it is a named pipe (FIFO), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISLNK(mode)) return "it is a symbolic link, not a regular file";
  return "it is not a regular file";
}

const char* const kSwapped =
    "another file took its place while the text was being saved; that file was left as it is";

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

// A name joined to the folder it is shown in ("" is the current folder).
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The folder above `folder` as shown; exact, since a shown folder never
// passes through a link (links are replaced by what they point to).
std::string Parent(const std::string& folder) {
  if (folder == "/") return folder;
  if (folder.empty() || folder == ".." ||
      (folder.size() >= 3 && folder.compare(folder.size() - 3, 3, "/..") == 0)) {
    return Join(folder, "..");
  }
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : folder.substr(0, slash);
}

// The names of a path, without empty ones and "."; `toFolder` tells whether
// the path ends in "/", "/." or "/.." (it then names a folder).
std::vector<std::string> Split(const std::string& path, bool& toFolder) {
  std::vector<std::string> names;
  size_t start = 0;
  toFolder = false;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    toFolder = name.empty() || name == "." || name == "..";
    if (!name.empty() && name != ".") names.push_back(name);
    start = end + 1;
  }
  return names;
}

// The kernel's rule for shared folders (fs.protected_symlinks), applied
// whatever the machine's setting: in a sticky folder everyone may write to, a
// link is followed only when it belongs to the process's user or to the
// folder's owner. Anyone may plant a link in /tmp; following it would let
// them choose what the save overwrites.
bool LinkIsProtected(const struct stat& folder, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return false;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return false;
  return link.st_uid != folder.st_uid;
}

// The target of a link, read from its descriptor.
std::string ReadLink(int fd, const std::string& shown) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(fd, "", text.data(), text.size());
    if (n < 0) NotCreated(shown, Reason(errno));
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// Where the text goes: the folder holding the file, opened, and the file's
// name in it; the file itself when one is there.
struct Target {
  std::string chosen;  // the path as the caller gave it, for messages
  Descriptor folder;   // O_PATH descriptor of the folder
  std::string folderShown;
  std::string name;
  Descriptor node;  // O_PATH|O_NOFOLLOW descriptor of what is there, if anything
  struct stat st {};

  std::string Beside(const std::string& other) const { return Join(folderShown, other); }
};

// Walks `path` one name at a time, following links as the kernel would
// (but applying the shared-folder rule everywhere, and without a limit on the
// whole path's length). Each step opens the next name with O_PATH|O_NOFOLLOW
// and judges what it got by fstat, so a name changed behind the walk is never
// looked up twice.
Target Resolve(const std::string& path) {
  Target target;
  target.chosen = path;
  if (path.empty()) NotCreated(path, "no file name was given");
  bool toFolder = false;
  const std::vector<std::string> names = Split(path, toFolder);
  if (toFolder || names.empty()) NotCreated(path, Reason(EISDIR));
  std::deque<std::string> todo(names.begin(), names.end());

  const bool absolute = path.front() == '/';
  Descriptor folder(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) NotCreated(path, Reason(errno));
  std::string shown = absolute ? "/" : "";
  int links = 0;
  while (!todo.empty()) {
    const std::string name = todo.front();
    todo.pop_front();
    const bool last = todo.empty();
    if (name == "..") {
      if (last) NotCreated(path, Reason(EISDIR));
      folder = Descriptor(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!folder.valid()) NotCreated(path, Reason(errno));
      shown = Parent(shown);
      continue;
    }
    Descriptor node(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!node.valid()) {
      if (errno == ENOENT && last) {  // a new file
        target.name = name;
        break;
      }
      NotCreated(path, Reason(errno));
    }
    struct stat st {};
    if (::fstat(node.get(), &st) != 0) NotCreated(path, Reason(errno));
    if (S_ISLNK(st.st_mode)) {
      struct stat folderSt {};
      if (::fstat(folder.get(), &folderSt) != 0) NotCreated(path, Reason(errno));
      const std::string link = Join(shown, name);
      if (LinkIsProtected(folderSt, st)) {
        NotCreated(path, (link == path ? std::string("it is a symbolic link")
                                       : "the path leads through the symbolic link \"" + link +
                                             "\", which is one") +
                             " of another user in a folder shared by all users (sticky and "
                             "writable by everyone), and such a link is not followed");
      }
      if (++links > kMaxLinks) NotCreated(path, Reason(ELOOP));
      const std::string to = ReadLink(node.get(), link);
      if (to.empty()) NotCreated(path, Reason(ENOENT));
      bool linkToFolder = false;
      const std::vector<std::string> more = Split(to, linkToFolder);
      if (last && (linkToFolder || more.empty())) NotCreated(path, Reason(EISDIR));
      todo.insert(todo.begin(), more.begin(), more.end());
      if (to.front() == '/') {
        folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) NotCreated(path, Reason(errno));
        shown = "/";
      }
      continue;
    }
    if (last) {
      target.name = name;
      target.node = std::move(node);
      target.st = st;
      break;
    }
    if (!S_ISDIR(st.st_mode)) NotCreated(path, Reason(ENOTDIR));
    folder = std::move(node);
    shown = Join(shown, name);
  }
  target.folder = std::move(folder);
  target.folderShown = shown;
  return target;
}

// A name under /proc that opens exactly the file behind a descriptor,
// whatever name it has now.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether `seen` is the file judged, as that file shows itself now. Its
// descriptor follows the file wherever it goes, and on overlayfs also
// through a copy-up: a file of the lower layer that is first opened for
// writing (or renamed) is copied to the upper layer, and where overlayfs
// cannot keep its inode number (one with several hard links, which the
// copy-up parts) the very same file then shows a new one. So the file judged
// is known by what its descriptor shows at the time of the check, not by
// what it showed when it was judged. On every other file system the two are
// the same.
bool IsJudgedFile(const Target& target, const struct stat& seen) {
  struct stat now {};
  return ::fstat(target.node.get(), &now) == 0 && SameFile(now, seen);
}

// Opens the file judged through target.node again, for reading or writing.
// Through /proc the very file judged is opened, never what a name shows now;
// without /proc the name is opened, without following a link, without
// waiting on a FIFO and without becoming a terminal, and must lead to the
// same file. -1 and errno on failure.
int Reopen(const Target& target, int flags) {
  flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(ProcPath(target.node.get()).c_str(), flags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::openat(target.folder.get(), target.name.c_str(), flags | O_NOFOLLOW);
  }
  if (fd < 0) {
    // An open that failed because the file lost its name meanwhile is told
    // as such (overlayfs refuses to copy up a file no name leads to).
    const int error = errno;
    struct stat now {};
    const bool named =
        ::fstatat(target.folder.get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        IsJudgedFile(target, now);
    errno = named ? error : ESTALE;
    return -1;
  }
  // Asked after the open, which may have copied the file up (overlayfs).
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !IsJudgedFile(target, st) || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ESTALE;
    return -1;
  }
  return fd;
}

// Writes all of `bytes` at `offset`, through short writes and interruptions:
// 0 or the error.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // no progress: never loop forever
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Reads up to `size` bytes from the start of the file into `text`: 0 or the
// error. A file that shrank meanwhile gives what is there.
int ReadAll(int fd, off_t size, std::string& text) {
  text.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  return 0;
}

// Flushes the file's data and metadata to the disk: 0 or the error. Errors
// that writes only report late (no space on the server, EIO) surface here.
int SyncToDisk(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Makes a change of names in the folder last through a power cut. Only as
// good as the file system allows (some refuse to flush a folder, and a
// folder the user may not read cannot be opened for it), so no failure.
void SyncFolderBestEffort(const Target& target) {
  const int fd = ::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Removes a name in the target's folder: 0 or the error. A name already gone
// is no failure.
int RemoveName(const Target& target, const std::string& name) {
  if (::unlinkat(target.folder.get(), name.c_str(), 0) == 0 || errno == ENOENT) return 0;
  return errno;
}

std::string Stem(const std::string& name) { return name.substr(0, kMaxStemBytes); }

// Whether `entry` is a temporary file name of a save of `name`:
// ".<name>.tanzo-XXXXXXXX.tmp".
bool IsTempName(const std::string& entry, const std::string& name) {
  const std::string head = "." + Stem(name) + ".tanzo-";
  const std::string tail = ".tmp";
  if (entry.size() != head.size() + 8 + tail.size()) return false;
  if (entry.compare(0, head.size(), head) != 0) return false;
  if (entry.compare(head.size() + 8, tail.size(), tail) != 0) return false;
  for (size_t i = head.size(); i < head.size() + 8; ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Whether the process may give a file it made to another user (CAP_CHOWN,
// as root has): then a save carries the owner of the file it replaces over
// to its temporary file.
bool MayGiveFilesAway() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
  return (data[CAP_TO_INDEX(CAP_CHOWN)].effective & CAP_TO_MASK(CAP_CHOWN)) != 0;
}

// A save that was killed can leave its temporary file. The next save of the
// same file removes such files, but only plain files with one link that no
// running save holds (every save keeps its temporary file locked with flock
// while it needs it, and the kernel drops the lock of a process that ended),
// and only those its own user's saves could have left: the user's own, and
// where the process may give files away, those of the file's owner, to whom
// a save gives its temporary file before the rename. Another user's file is
// never touched.
void RemoveTempFilesOfKilledSaves(const Target& target) {
  const uid_t self = ::geteuid();
  const bool givenAway = target.node.valid() && target.st.st_uid != self && MayGiveFilesAway();
  const int fd = ::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTempName(entry->d_name, target.name)) found.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : found) {
    struct stat seen {};
    if (::fstatat(target.folder.get(), name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(seen.st_mode)) {
      continue;
    }
    Descriptor file(::openat(target.folder.get(), name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) continue;
    if (st.st_uid != self && !(givenAway && st.st_uid == target.st.st_uid)) continue;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // The name must still lead to the file locked and judged.
    if (::fstatat(target.folder.get(), name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(seen, st)) {
      continue;
    }
    ::unlinkat(target.folder.get(), name.c_str(), 0);
  }
}

// A new file beside the target, hidden and named after it, created by us
// (O_EXCL: never an existing file or a planted link) and locked while it is
// in use.
struct TempFile {
  std::string name;
  Descriptor fd;
};

TempFile CreateTempBeside(const Target& target, mode_t mode) {
  thread_local std::minstd_rand random(static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tanzo-%08x.tmp", static_cast<unsigned>(random()));
    std::string name = "." + Stem(target.name) + suffix;
    Descriptor fd(::openat(target.folder.get(), name.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.valid()) {
      ::flock(fd.get(), LOCK_EX | LOCK_NB);  // a fresh file: nobody else holds it
      return {std::move(name), std::move(fd)};
    }
    if (errno != EEXIST && errno != EINTR) NotCreated(target.chosen, Reason(errno));
  }
  NotCreated(target.chosen, Reason(EEXIST));
}

// The extended attribute names of a file (with the ACL among them, as
// system.posix_acl_access); an empty list where the file system has none.
int ListNames(int fd, std::vector<std::string>& names) {
  names.clear();
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    std::string list(static_cast<size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got < 0) {
      if (errno == ERANGE) continue;  // grew meanwhile
      return errno;
    }
    for (size_t at = 0; at < static_cast<size_t>(got);) {
      const size_t end = list.find('\0', at);
      names.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return 0;
  }
}

// The value of one extended attribute: 0 or the error (ENODATA when the
// file has none of that name).
int ReadAttribute(int fd, const char* name, std::string& value) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size));
    const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// Gives the new file the old one's extended attributes, and only those:
// 0 or the error.
int CopyAttributes(int from, int to) {
  std::vector<std::string> wanted, present;
  if (int error = ListNames(from, wanted)) return error;
  if (int error = ListNames(to, present)) return error;
  // A default ACL of the folder gives a new file an ACL the old one lacked.
  for (const std::string& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        ::fremovexattr(to, name.c_str()) != 0) {
      return errno;
    }
  }
  for (const std::string& name : wanted) {
    std::string value;
    if (int error = ReadAttribute(from, name.c_str(), value)) return error;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  return 0;
}

// Gives the new file the old one's owner, group, extended attributes (its
// ACL among them) and permission bits, in the order that keeps each: a
// change of owner clears the set-ID bits and file capabilities, and the
// permission bits set last agree with the ACL's mask. True when the new file
// carries all of them; false when something could not be carried over (only
// root may give a file away, a user may set only a group of their own, some
// attributes only root may set): then the new file must not take the old
// one's place, since it could give access the old file did not give.
// `from` is -1 when the old file cannot be read; then it must have no
// extended attributes.
bool CarryOver(int from, bool fromHasNames, const struct stat& old, int to) {
  struct stat now {};
  if (::fstat(to, &now) != 0) return false;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (::fchown(to, old.st_uid, old.st_gid) != 0) {
      ::fchown(to, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  if (from >= 0) {
    if (CopyAttributes(from, to) != 0) return false;
  } else if (fromHasNames) {
    return false;
  }
  // File systems without Unix permissions refuse chmod; the bits they show
  // come from their mount options, which the comparison below allows for.
  ::fchmod(to, old.st_mode & 07777);
  if (::fstat(to, &now) != 0) return false;
  return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Removes a temporary file after a failure, then reports `reason`; a
// temporary file that stays is named in the message.
[[noreturn]] void DropTempAndFail(const Target& target, const TempFile& temp,
                                  const std::string& reason) {
  if (const int error = RemoveName(target, temp.name)) {
    NotWritten(target.chosen, reason + "; the file \"" + target.Beside(temp.name) +
                                  "\" made for it could not be removed (" + Reason(error) + ")");
  }
  NotWritten(target.chosen, reason);
}

// Gives the temporary file a final name that nothing has yet, never
// replacing a file: 0, or EEXIST when the name is taken, or another error.
int PlaceUnderFreeName(const Target& target, const TempFile& temp, const std::string& name) {
  const int folder = target.folder.get();
  if (::renameat2(folder, temp.name.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // No RENAME_NOREPLACE here (network file systems): a hard link never
  // replaces a file either.
  if (::linkat(folder, temp.name.c_str(), folder, name.c_str(), 0) == 0) {
    return RemoveName(target, temp.name);
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // Nor hard links (FAT): the name is checked right before the rename.
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(folder, temp.name.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
}

// A new file: written to a temporary file that then takes the free name.
void CreateNew(const Target& target, std::string_view bytes) {
  // 0666 less the umask (and the folder's default ACL), as any new file.
  TempFile temp = CreateTempBeside(target, 0666);
  int error = WriteAllAt(temp.fd.get(), bytes, 0);
  if (error == 0) error = SyncToDisk(temp.fd.get());
  if (error != 0) DropTempAndFail(target, temp, Reason(error));
  error = PlaceUnderFreeName(target, temp, target.name);
  if (error == EEXIST) DropTempAndFail(target, temp, kSwapped);
  if (error != 0) DropTempAndFail(target, temp, Reason(error));
  SyncFolderBestEffort(target);
}

// Reserves the disk blocks a longer text needs, without changing the file,
// so that the rewrite cannot run out of space midway: 0 or the error. Where
// the file system offers no reservation, the failed write is undone from the
// old text in memory.
int ReserveSpace(int fd, off_t oldSize, off_t newSize) {
#ifdef FALLOC_FL_KEEP_SIZE
  if (newSize <= oldSize) return 0;
  while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0) {
    if (errno == EINTR) continue;
    if (errno == EOPNOTSUPP || errno == ENOSYS) return 0;
    return errno;
  }
#else
  (void)fd;
  (void)oldSize;
  (void)newSize;
#endif
  return 0;
}

// The name of the backup of a file rewritten in place: "keys.c~" as editors
// name theirs, or "keys.c.~1~", "keys.c.~2~", ... when that name is taken
// (an existing backup is never replaced).
std::string BackupName(const std::string& name, int number) {
  const std::string suffix = number == 0 ? "~" : ".~" + std::to_string(number) + "~";
  return name.substr(0, std::min(name.size(), size_t{255} - suffix.size())) + suffix;
}

// Writes the old text into a new backup file beside the target, flushed and
// under its final name before the target is touched: the returned name.
// Private to the user unless it carries every attribute of the file.
std::string WriteBackup(const Target& target, int file, const struct stat& st,
                        const std::string& old) {
  TempFile temp = CreateTempBeside(target, 0600);
  int error = WriteAllAt(temp.fd.get(), old, 0);
  if (error == 0 && !CarryOver(file, false, st, temp.fd.get()) &&
      ::fchmod(temp.fd.get(), 0600) != 0) {
    error = errno;
  }
  if (error == 0) error = SyncToDisk(temp.fd.get());
  if (error != 0) DropTempAndFail(target, temp, Reason(error));
  for (int number = 0; number < 100; ++number) {
    const std::string name = BackupName(target.name, number);
    error = PlaceUnderFreeName(target, temp, name);
    if (error == EEXIST) continue;
    if (error != 0) DropTempAndFail(target, temp, Reason(error));
    SyncFolderBestEffort(target);
    return name;
  }
  DropTempAndFail(target, temp, Reason(EEXIST));
}

// What a write takes from a file: the kernel clears its set-user-ID and
// set-group-ID bits when the writer lacks CAP_FSETID, and its capabilities
// (security.capability) on every write. Read before the write, they are put
// back after it where the user may: the bits by the file's owner (the kernel
// drops the set-group-ID bit silently when the owner is not in the file's
// group), the capabilities by root (CAP_SETFCAP). What cannot be put back is
// no failure of the save.
struct ClearedByWrite {
  mode_t mode = 0;
  bool hasCapabilities = false;
  std::string capabilities;

  ClearedByWrite(int fd, const struct stat& old) : mode(old.st_mode & 07777) {
    hasCapabilities = ReadAttribute(fd, kCapabilities, capabilities) == 0;
  }

  void PutBack(int fd) const {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode) ::fchmod(fd, mode);
    std::string left;
    if (hasCapabilities && ReadAttribute(fd, kCapabilities, left) == ENODATA) {
      ::fsetxattr(fd, kCapabilities, capabilities.data(), capabilities.size(), 0);
    }
  }

  static constexpr const char* kCapabilities = "security.capability";
};

// A file with several hard links is one file under several names: replacing
// it by rename would give only this name the new text. The same holds for a
// file whose owner or attributes a new file could not carry. So it is
// rewritten in place, as safely as that can be done:
// 1. the very file judged is opened for reading and writing (a node swapped
//    in meanwhile is never opened), and its old text read into memory (up to
//    kMaxInPlaceBytes);
// 2. the old text is written to a backup beside it, "keys.c~", flushed
//    before the file is touched: should the program be killed during the
//    rewrite, the whole old text is there;
// 3. the space a longer text needs is reserved;
// 4. the text is written over the file, the file cut to its length, what
//    the write cleared (set-ID bits, capabilities) put back, and the file
//    flushed. If that fails, the old text is written back; if even that
//    fails, the message says so and names the backup, which is then kept;
// 5. the backup is removed.
void RewriteInPlace(const Target& target, std::string_view bytes, off_t newSize) {
  Descriptor file(Reopen(target, O_RDWR));
  if (!file.valid()) {
    if (errno == ESTALE) NotWritten(target.chosen, kSwapped);
    NotCreated(target.chosen, Reason(errno));
  }
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) NotWritten(target.chosen, Reason(errno));
  if (st.st_size > kMaxInPlaceBytes) {
    NotWritten(target.chosen, "it is too large to be rewritten in place");
  }
  std::string old;
  if (const int error = ReadAll(file.get(), st.st_size, old)) {
    NotWritten(target.chosen, Reason(error));
  }
  const std::string backup = WriteBackup(target, file.get(), st, old);
  const auto dropBackupAndFail = [&](const std::string& reason) {
    if (const int error = RemoveName(target, backup)) {
      NotWritten(target.chosen, reason + "; its backup \"" + target.Beside(backup) +
                                    "\" could not be removed (" + Reason(error) + ")");
    }
    NotWritten(target.chosen, reason);
  };
  // The name must still lead to the file: else another file took its place,
  // and the text goes nowhere.
  struct stat now {};
  if (::fstatat(target.folder.get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(now, st)) {
    dropBackupAndFail(kSwapped);
  }

  const ClearedByWrite cleared(file.get(), st);
  int error = ReserveSpace(file.get(), st.st_size, newSize);
  if (error != 0) dropBackupAndFail(Reason(error));
  error = WriteAllAt(file.get(), bytes, 0);
  if (error == 0 && ::ftruncate(file.get(), newSize) != 0) error = errno;
  if (error == 0) cleared.PutBack(file.get());
  if (error == 0) error = SyncToDisk(file.get());
  if (error != 0) {
    bool restored = WriteAllAt(file.get(), old, 0) == 0 &&
                    ::ftruncate(file.get(), static_cast<off_t>(old.size())) == 0;
    if (restored) {
      cleared.PutBack(file.get());
      restored = SyncToDisk(file.get()) == 0;
    }
    if (restored) dropBackupAndFail(Reason(error));
    NotWritten(target.chosen, Reason(error) +
                                  "; it may be damaged, and its previous text is in \"" +
                                  target.Beside(backup) + "\"");
  }
  // The data is on the disk (fsync succeeded): closing only releases the
  // descriptor.
  if (const int left = RemoveName(target, backup)) LeftBehind(target.Beside(backup), Reason(left));
}

// Replaces the file by a new one that carries its owner, permission bits,
// ACL and extended attributes; a file whose attributes cannot all be carried
// over is rewritten in place instead (a new file would give other access).
// The new file takes the name with RENAME_EXCHANGE: the file that comes out
// must be the one judged, else it is put back and the save refused.
void ReplaceByRename(const Target& target, std::string_view bytes, off_t newSize) {
  // The old file's attributes are read from the file judged. One the user
  // may write but not read can be replaced only when it has none.
  Descriptor old(Reopen(target, O_RDONLY));
  bool oldHasNames = false;
  if (!old.valid()) {
    if (errno == ESTALE) NotWritten(target.chosen, kSwapped);
    const ssize_t size = ::listxattr(ProcPath(target.node.get()).c_str(), nullptr, 0);
    oldHasNames = size != 0 && !(size < 0 && errno == ENOTSUP);
  }

  TempFile temp = CreateTempBeside(target, 0600);
  int error = WriteAllAt(temp.fd.get(), bytes, 0);
  if (error != 0) DropTempAndFail(target, temp, Reason(error));
  if (!CarryOver(old.get(), oldHasNames, target.st, temp.fd.get())) {
    if (const int left = RemoveName(target, temp.name)) {
      NotWritten(target.chosen, "the file \"" + target.Beside(temp.name) +
                                    "\" made for it could not be removed (" + Reason(left) + ")");
    }
    RewriteInPlace(target, bytes, newSize);
    return;
  }
  error = SyncToDisk(temp.fd.get());
  if (error != 0) DropTempAndFail(target, temp, Reason(error));

  const int folder = target.folder.get();
  if (::renameat2(folder, temp.name.c_str(), folder, target.name.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat out {};
    const bool judged = ::fstatat(folder, temp.name.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 &&
                        IsJudgedFile(target, out);
    if (!judged) {
      // Another node had taken the name: it goes back, untouched, and the
      // new text goes.
      if (::renameat2(folder, temp.name.c_str(), folder, target.name.c_str(), RENAME_EXCHANGE) !=
          0) {
        NotWritten(target.chosen,
                   std::string(kSwapped) + "; it is now \"" + target.Beside(temp.name) + "\"");
      }
      DropTempAndFail(target, temp, kSwapped);
    }
    SyncFolderBestEffort(target);
    // The old file now has the temporary name.
    if (const int left = RemoveName(target, temp.name)) {
      LeftBehind(target.Beside(temp.name), Reason(left));
    }
    return;
  }
  if (errno == ENOENT) DropTempAndFail(target, temp, kSwapped);
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    DropTempAndFail(target, temp, Reason(errno));
  }
  // No RENAME_EXCHANGE on this file system: the name is checked right
  // before the rename, which leaves a window of one system call.
  struct stat now {};
  if (::fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      !IsJudgedFile(target, now)) {
    DropTempAndFail(target, temp, kSwapped);
  }
  if (::renameat(folder, temp.name.c_str(), folder, target.name.c_str()) != 0) {
    DropTempAndFail(target, temp, Reason(errno));
  }
  SyncFolderBestEffort(target);
}

// Whether the user may write the file judged: a file its mode (or ACL)
// protects from the user stays as it is, though the folder would allow
// replacing it (root may write any file). 0 or the error.
int MayWrite(const Target& target) {
  if (::faccessat(AT_FDCWD, ProcPath(target.node.get()).c_str(), W_OK, AT_EACCESS) == 0) return 0;
  if (errno != ENOENT) return errno;
  // No /proc: asked by name.
  if (::faccessat(target.folder.get(), target.name.c_str(), W_OK,
                  AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) {
    return 0;
  }
  return errno;
}

// While the object lives, SIGXFSZ is blocked in the calling thread, so that a
// write past the file size limit fails with EFBIG instead of ending the
// process; a SIGXFSZ the writes raised is taken back before the old mask
// returns. A caller that blocks the signal itself keeps whatever is pending.
class FileSizeSignalGuard {
 public:
  FileSizeSignalGuard() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    sigset_t pending;
    wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
  }
  ~FileSizeSignalGuard() {
    if (sigismember(&old_, SIGXFSZ) != 1 && !wasPending_) {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGXFSZ);
      const struct timespec now {};
      while (::sigtimedwait(&set, nullptr, &now) == SIGXFSZ) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
  FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;

 private:
  sigset_t old_{};
  bool wasPending_ = false;
};

}  // namespace

void WriteTextFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const FileSizeSignalGuard guard;
  const std::string chosen = path.string();
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<off_t>::max())) {
    NotWritten(chosen, Reason(EFBIG));
  }
  const off_t newSize = static_cast<off_t>(bytes.size());

  const Target target = Resolve(chosen);
  RemoveTempFilesOfKilledSaves(target);
  if (!target.node.valid()) {
    CreateNew(target, bytes);
    return;
  }
  // Judged by its descriptor, never opened: opening a FIFO for writing would
  // wait for a reader, and a device would take the text.
  if (!S_ISREG(target.st.st_mode)) NotWritten(chosen, NotARegularFile(target.st.st_mode));
  if (const int error = MayWrite(target)) NotCreated(chosen, Reason(error));
  if (target.st.st_nlink > 1) {
    RewriteInPlace(target, bytes, newSize);
  } else {
    ReplaceByRename(target, bytes, newSize);
  }
}

}  // namespace tk
