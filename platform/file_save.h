#pragma once
// Saving a whole file safely: the atomic save (a temporary file beside the
// target, its permissions, the backup copy, the rewrite in place of a file with
// other hard links, the rename and the flush of the folder) and the seam of
// system calls that tests break it through. The temporaries and the copies that
// interrupted saves leave are in platform/save_copies.h; reading a whole file is
// in platform/whole_file.h.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavir {

// The system calls a save goes through. Tests replace some of them to make a save
// fail at a chosen step; the program always uses the defaults. Each returns what
// the POSIX call returns and sets errno the same way.
struct SaveFileCalls {
  // The temporary file; for a target written in place, then the target itself.
  std::function<int(const char* path, int flags, unsigned mode)> Open;
  std::function<long(int fd, const void* data, std::size_t n)> Write;
  std::function<int(int fd)> Fsync;  // the temporary file (and a target written in place), then the folder
  std::function<int(int fd)> Close;
  std::function<int(const char* from, const char* to)> Rename;
  // flock(2) on a file written in place, for the whole save: a second save of the
  // same file (through any of its names) waits here until the first is done. The
  // real call waits a bounded time; a lock refused as busy (EWOULDBLOCK) refuses
  // the save, the file untouched.
  std::function<int(int fd, int operation)> Lock;
};
// The real calls.
const SaveFileCalls& SystemSaveFileCalls();

// How a save treats the file it replaces.
struct SaveFileOptions {
  // The file as it was before the save is first kept as its backup copy
  // (BackupFileName), with its mode and owner.
  bool KeepBackup = false;
};

// Saves a whole file so that a failure at any step leaves the old file as it was:
// the bytes go to a new hidden temporary file in the target's folder (created
// exclusively, never through a link, named as below, locked until the save is
// done with it), which is flushed to disk, closed, given the old file's
// permissions and renamed over the target; then the folder is flushed.
// A target with other hard links keeps its inode instead: once the complete new
// file is on disk beside it, the new contents are written into the target itself
// (a failure puts the old contents back, or else leaves the new file beside it
// and says so). The first bytes of a file written in place are cleared before the
// rest changes and written last, so that a file cut off in between (a crash, a
// kill) never passes for a whole one: a project's signature is then wrong. A path that is a symbolic link saves to the file the link names,
// and the link stays. Refused, with nothing changed: a target that is not a
// regular file and a write-protected one (no write permission bit, or none for
// the saver). After a successful save, the temporary files of earlier saves of
// the same target that no running save holds are removed. Throws
// std::runtime_error with a Russian message on any failure; the temporary file is
// removed then.
void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     const SaveFileCalls& calls = SystemSaveFileCalls());
void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, const SaveFileOptions& options,
                     const SaveFileCalls& calls = SystemSaveFileCalls());

// The backup copy of a file: "<name>.bak" beside it (beside the file a symbolic
// link names, for a save through the link).
std::string BackupFileName(const std::string& path);

// The file a save to this path writes: the path itself, or for a symbolic link
// the file it names (through any chain of links), so that the link stays a link.
// A chain too long to follow, or a link that cannot be read, throws
// std::runtime_error with a Russian message.
std::filesystem::path SaveTarget(const std::string& path);

}  // namespace tavir
