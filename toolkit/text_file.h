// Text file output: a file is replaced whole or not at all, and a failure is
// always an error. No Qt: plain POSIX calls.
#pragma once

#include <filesystem>
#include <string_view>

namespace tk {

// Writes `bytes` unchanged into the file at `path`.
//
// - The text goes to a new temporary file beside the target; every write, the
//   flush to the disk and the close are checked, and only then does it take
//   the target's place (rename). On any failure the temporary file is removed
//   and an existing file keeps its bytes.
// - A symbolic link is followed: its target is rewritten, the link stays.
// - A replaced file keeps its permission bits, and its owner and group where
//   the process may set them.
// - A file with several hard links is rewritten in place, so that every name
//   shows the new text: only after the whole text was written to a temporary
//   copy beside it, and with the old text put back if the rewrite fails.
// - A path that exists but is no regular file (a folder, a device, a FIFO, a
//   socket) is refused without being opened.
//
// Raises tk::FileNotCreatedError when nothing could be created (a missing
// folder, no permission, an empty path), tk::IOError for everything else
// (refused special files, failed writes); what() is a sentence for the user
// that names the file and the reason.
void WriteTextFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tk
