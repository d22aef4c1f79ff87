// Text file output with plain POSIX calls.
//
// Written by hand instead of with QSaveFile: QSaveFile buffers the text, so a
// write that fails for want of space or quota (or an error that a network
// file system reports only at the flush) happens inside commit(), and Qt
// 6.4's commit() then still renames the cut temporary file over the target
// and returns true. Here every step's result is checked before the next one
// runs, and the target is touched only when all of them succeeded.
#include "toolkit/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "toolkit/error.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// Largest file with several hard links that is rewritten in place: its old
// text is held in memory, to be put back if the rewrite fails.
constexpr off_t kMaxInPlaceBytes = off_t{64} << 20;

// The file as the caller named it (for messages) and the file written after
// following symbolic links.
struct Target {
  std::string shown;
  fs::path path;
};

std::string Reason(int error) { return std::generic_category().message(error); }

[[noreturn]] void NotCreated(const Target& target, const std::string& reason) {
  throw FileNotCreatedError("The text file \"" + target.shown +
                            "\" could not be created: " + reason + ".");
}

[[noreturn]] void NotWritten(const Target& target, const std::string& reason) {
  throw IOError("The text file \"" + target.shown + "\" could not be written: " + reason + ".");
}

std::string NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a regular file";
  if (S_ISFIFO(mode)) return "it is a named pipe (FIFO), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// An open file descriptor, closed when the object goes unless Close() took it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }

  // Closes the descriptor: 0 or the error. Linux releases the descriptor
  // even when close() is interrupted, and the data was flushed before, so an
  // interruption is no failure.
  int Close() {
    if (::close(std::exchange(fd_, -1)) == 0 || errno == EINTR) return 0;
    return errno;
  }

 private:
  int fd_;
};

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

// Makes the rename of a file in `folder` last through a power cut. Only as
// good as the file system allows: the new file is already in place and
// visible, and some file systems refuse to flush a folder, so a failure here
// is no failed save.
void SyncFolderBestEffort(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Follows symbolic links from target.path until a name that is not a link;
// fills `st` with what is there. False when nothing is there yet (the file is
// new; a dangling link's target is created where the link points).
bool FollowLinks(Target& target, struct stat& st) {
  for (int links = 0;; ++links) {
    if (::lstat(target.path.c_str(), &st) != 0) {
      if (errno == ENOENT) return false;
      NotCreated(target, Reason(errno));
    }
    if (!S_ISLNK(st.st_mode)) return true;
    if (links == kMaxLinks) NotCreated(target, Reason(ELOOP));
    std::error_code error;
    const fs::path next = fs::read_symlink(target.path, error);
    if (error) NotCreated(target, error.message());
    target.path = next.is_absolute() ? next : target.path.parent_path() / next;
  }
}

struct TempFile {
  fs::path path;
  int fd;
};

// Creates a new, hidden file beside the target, named after it. O_EXCL makes
// it a file of our own: never an existing file, nor a link planted there.
TempFile CreateTempBeside(const Target& target, mode_t mode) {
  std::string name = target.path.filename().string();
  if (name.size() > 200) name.resize(200);  // room for the suffix in a name's 255 bytes
  thread_local std::minstd_rand random(static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    const fs::path temp = target.path.parent_path() / ("." + name + suffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return {temp, fd};
    if (errno != EEXIST && errno != EINTR) NotCreated(target, Reason(errno));
  }
  NotCreated(target, Reason(EEXIST));
}

// Gives the new file the old one's owner, group and permission bits: 0 or the
// error. Only root may give a file away and a user may set only a group of
// their own; where that is not allowed the new file stays the user's, as any
// file they create. File systems without Unix permissions refuse chmod; the
// bits they show come from their mount options, so that is no failure either.
int CopyOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      if (errno != EPERM) return errno;
      if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
          errno != EPERM) {
        return errno;
      }
    }
  }
  // After the owner: a change of owner clears the set-user-ID bit.
  if (::fchmod(fd, old.st_mode & 07777) != 0 && errno != EPERM) return errno;
  return 0;
}

// Writes the whole text into a new temporary file beside the target, created
// with `mode`, flushed and closed, and returns its name; on failure the file
// is removed again and the target was not touched. When `old` is given, the
// copy takes that file's owner and permission bits.
fs::path WriteTempCopy(const Target& target, std::string_view bytes, mode_t mode,
                       const struct stat* old) {
  const TempFile temp = CreateTempBeside(target, mode);
  Descriptor file(temp.fd);
  int error = WriteAllAt(file.get(), bytes, 0);
  if (error == 0 && old != nullptr) error = CopyOwnerAndMode(file.get(), *old);
  if (error == 0) error = SyncToDisk(file.get());
  if (error == 0) error = file.Close();
  if (error != 0) {
    ::unlink(temp.path.c_str());
    NotWritten(target, Reason(error));
  }
  return temp.path;
}

// Writes the text into a temporary copy that then replaces the target (or
// becomes it). `old` is the file replaced, or null for a new file.
void WriteByRename(const Target& target, std::string_view bytes, const struct stat* old) {
  // A new file gets the permissions every new file gets (0666 less the
  // umask); a replacement starts private and takes the old file's owner and
  // bits before it takes its place.
  const fs::path temp = WriteTempCopy(target, bytes, old != nullptr ? 0600 : 0666, old);
  if (::rename(temp.c_str(), target.path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    NotWritten(target, Reason(error));
  }
  SyncFolderBestEffort(target.path.parent_path());
}

// Reserves the disk blocks a longer text needs, without changing the file,
// so that the rewrite cannot run out of space midway: 0 or the error. Where
// the file system offers no reservation the temporary copy has shown that
// the space was there a moment ago.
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

// A file with several hard links is one file under several names: replacing
// it by rename would give only this name the new text. So it is rewritten in
// place, as safely as that can be done:
// 1. its old text is read into memory (up to kMaxInPlaceBytes);
// 2. the whole new text is written and flushed to a temporary copy beside it,
//    so that a lack of space or quota, or a file size limit, fails there
//    while the file is still untouched;
// 3. the space a longer text needs is reserved;
// 4. the text is written over the file, the file cut to its length and
//    flushed. If that fails, the old text is written back; if even that
//    fails, the message says so and names the temporary copy, which is then
//    kept: the new text is never lost.
void RewriteInPlace(const Target& target, std::string_view bytes, off_t newSize) {
  // O_NONBLOCK and O_NOFOLLOW: should a FIFO or a link have taken the file's
  // place since it was looked at, opening neither waits nor follows it.
  Descriptor file(::open(target.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) NotCreated(target, Reason(errno));
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) NotWritten(target, Reason(errno));
  if (!S_ISREG(st.st_mode)) NotWritten(target, NotARegularFile(st.st_mode));
  if (st.st_size > kMaxInPlaceBytes) {
    NotWritten(target, "it has several hard links and is too large to be rewritten in place");
  }
  std::string old;
  if (const int error = ReadAll(file.get(), st.st_size, old)) NotWritten(target, Reason(error));

  const fs::path copy = WriteTempCopy(target, bytes, 0600, nullptr);
  int error = ReserveSpace(file.get(), st.st_size, newSize);
  if (error != 0) {
    ::unlink(copy.c_str());
    NotWritten(target, Reason(error));
  }
  error = WriteAllAt(file.get(), bytes, 0);
  if (error == 0 && ::ftruncate(file.get(), newSize) != 0) error = errno;
  if (error == 0) error = SyncToDisk(file.get());
  if (error != 0) {
    const bool restored = WriteAllAt(file.get(), old, 0) == 0 &&
                          ::ftruncate(file.get(), static_cast<off_t>(old.size())) == 0 &&
                          SyncToDisk(file.get()) == 0;
    if (restored) {
      ::unlink(copy.c_str());
      NotWritten(target, Reason(error));
    }
    NotWritten(target, Reason(error) + "; it may be damaged, and the new text is in \"" +
                           copy.string() + "\"");
  }
  // The data is on the disk (fsync succeeded): closing only releases the
  // descriptor, which the destructor does.
  ::unlink(copy.c_str());
}

}  // namespace

void WriteTextFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  Target target{path.string(), path};
  if (path.empty()) NotCreated(target, "no file name was given");
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<off_t>::max())) {
    NotWritten(target, Reason(EFBIG));
  }
  const off_t newSize = static_cast<off_t>(bytes.size());

  struct stat existing {};
  if (!FollowLinks(target, existing)) {
    WriteByRename(target, bytes, nullptr);
    return;
  }
  // Looked at, never opened: opening a FIFO for writing would wait for a
  // reader, and a device would take the text.
  if (!S_ISREG(existing.st_mode)) NotWritten(target, NotARegularFile(existing.st_mode));
  // A file its mode protects from the user stays as it is (root may write
  // any file).
  if (::access(target.path.c_str(), W_OK) != 0) NotCreated(target, Reason(errno));
  if (existing.st_nlink > 1) {
    RewriteInPlace(target, bytes, newSize);
  } else {
    WriteByRename(target, bytes, &existing);
  }
}

}  // namespace tk
