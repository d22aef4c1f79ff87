// Text file output: a file is replaced whole or not at all, and a failure is
// always an error. No Qt: plain POSIX calls (Linux).
#pragma once

#include <filesystem>
#include <string_view>

namespace tk {

// Writes `bytes` unchanged into the file at `path`.
//
// - The path is walked one name at a time from an open folder; every later
//   step works relative to that folder's descriptor, so a path of any length
//   that the kernel could not take in one piece is saved as well.
// - A symbolic link is followed: its target is rewritten, the link stays.
//   Except in a sticky folder everyone may write to (/tmp): there a link that
//   belongs neither to the process's user nor to the folder's owner is never
//   followed, whatever fs.protected_symlinks says, and the save is refused.
// - The text goes to a new temporary file beside the target
//   (".keys.c.tanzo-XXXXXXXX.tmp"); every write, the flush to the disk and
//   the rename are checked, and only then does it take the target's place.
//   On any failure the temporary file is removed and an existing file keeps
//   its bytes. A temporary file left by a save that was killed is removed by
//   the user's next save of the same file, also one that root's save had
//   already given to the file's owner.
// - A replaced file keeps its owner, group, permission bits, ACL and
//   extended attributes. Where the new file cannot carry all of them (only
//   root may give a file away), the file is rewritten in place instead, as is
//   a file with several hard links, so that every name shows the new text.
//   Before such a rewrite the old text is written to a backup beside it,
//   "keys.c~" ("keys.c.~1~", ... when that name is taken), which is removed
//   afterwards: if the process is killed during the rewrite, the whole old
//   text is there. The set-ID bits and capabilities that the write clears
//   are set again where the user may. Attributes the user cannot see
//   (trusted.* for anyone but root) are kept only by a rewrite in place.
// - What is at the path is judged by fstat of a descriptor that neither
//   follows a link nor opens a device (O_PATH | O_NOFOLLOW); a path that is no
//   regular file (a folder, a device, a FIFO, a socket) is refused without
//   ever being opened. A node put at the name while the save runs is never
//   replaced: the save is refused and the node left as it is. The file is
//   known by its descriptor, so the new inode number an overlayfs copy-up
//   gives a lower-layer file is no such node.
// - SIGXFSZ is blocked in the calling thread while the function runs, and a
//   SIGXFSZ its own writes raised is taken back: a write past the process's
//   file size limit fails as "File too large" instead of ending the process.
//   The caller need not ignore the signal.
//
// Raises tk::FileNotCreatedError when nothing could be created (a missing
// folder, no permission, an empty path, a refused link), tk::IOError for
// everything else (refused special files, failed writes, a file made beside
// the target that could not be removed). what() is two lines for the user:
// the first says what failed ("The text file could not be created.", "The
// text file could not be written."), the second names the file and the
// reason ("\"/x/keys.c\": Permission denied.").
void WriteTextFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tk
