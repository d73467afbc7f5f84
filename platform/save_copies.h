#pragma once
// The temporary files of saves (WriteFileAtomic) and the complete copies that
// interrupted saves leave: their names, the locks of running saves, the filter
// that decides which of them a user may take for the copy of a file, and their
// search and removal under every name of the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace tavir {

// A temporary file of a save to "<folder>/<name>" is "<folder>/.<name>.tavir-tmp-"
// followed by six letters or digits. A save killed before its rename leaves one
// behind; such a file is never a project to open.
inline constexpr std::string_view kSaveTemporaryMark = ".tavir-tmp-";
// Whether the last component of a path is such a temporary file.
bool IsSaveTemporaryName(std::string_view path);
// The file whose save made that temporary file: "<folder>/<name>" (the path as
// it is when it is not a temporary's).
std::string SaveTemporaryTarget(std::string_view path);
// Whether a save still running (in any program) holds that temporary file.
bool SaveTemporaryHeld(const std::string& path);

// What an interrupted save of a file can have left beside it is a regular file of
// one name, not a symbolic link, owned by the file's owner or by the user who
// looks for it (a save by a member of the file's group leaves a file of its
// own; a third user's is nobody's business here), that nobody may write
// whom the file itself does not let write (a file anyone may put into a shared
// folder is not the user's project), and that no running save holds. Why a file
// named as such a temporary is not one:
enum class SaveCopyFault {
  None,
  Missing,       // nothing of that name
  Link,          // a symbolic link
  NotAFile,      // a folder, a pipe, a device
  MoreNames,     // other hard links: another file of someone's under a temporary's name
  OtherOwner,    // neither the file's owner nor the user's (no file: not the user's own)
  WiderWriters,  // writable by someone whom the file it names does not let write
  Held,          // a running save's
};
// What the filter above looks at of a file, as its status gives it.
struct SaveCopyStatus {
  bool Regular = true;
  std::uint64_t Links = 1;
  unsigned Mode = 0600;  // the permission bits
  uid_t Owner = 0;
  gid_t Group = 0;
};
// The filter itself: why `copy` is not what an interrupted save of `file` (null
// when there is no such file) can have left for `user`, or None. Link, Missing
// and Held are not seen in a status.
SaveCopyFault JudgeSaveCopy(const SaveCopyStatus& copy, const SaveCopyStatus* file, uid_t user);

struct SaveCopyRead {
  SaveCopyFault Fault = SaveCopyFault::None;
  std::vector<std::uint8_t> Bytes;  // the copy's bytes, when it has no fault
};
// Reads a temporary file of a save (IsSaveTemporaryName) only when it is what an
// interrupted save of its file can have left (above): opened without following a
// link, checked and read through the same descriptor. Other failures to read it
// throw std::runtime_error with a Russian message.
SaveCopyRead ReadInterruptedSaveCopy(const std::string& path);

// The temporary files that interrupted saves of the file at `path` left: beside
// it and beside the file a symbolic link names, left by saves of that same file
// under any of its hard-linked names there, only what such a save can have left
// (above); the newest first. Such a file may hold all of what was being saved, or
// only a part. A save that succeeds removes exactly these (but those a running
// save holds), whichever name it was given.
std::vector<std::string> InterruptedSaveCopies(const std::string& path);

// Removes what interrupted saves of the file at `path` left under any of its
// names (InterruptedSaveCopies), but what a running save holds; anything in
// doubt stays. A successful save calls it.
void RemoveInterruptedSaveCopies(const std::string& path);

}  // namespace tavir
