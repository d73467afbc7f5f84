#include "platform/save_copies.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_failure.h"
#include "platform/file_save.h"
#include "platform/whole_file.h"

namespace tavir {

namespace {

SaveCopyStatus StatusOf(const struct stat& st) {
  return {S_ISREG(st.st_mode), static_cast<std::uint64_t>(st.st_nlink), static_cast<unsigned>(st.st_mode & 07777),
          st.st_uid, st.st_gid};
}

// Whether a temporary, as opened, is what an interrupted save of `file` can have
// left (JudgeSaveCopy) for the user running this program.
SaveCopyFault CopyFault(const struct stat& copy, const struct stat* file) {
  if (file == nullptr) return JudgeSaveCopy(StatusOf(copy), nullptr, ::geteuid());
  const SaveCopyStatus named = StatusOf(*file);
  return JudgeSaveCopy(StatusOf(copy), &named, ::geteuid());
}

// Locks an open temporary: shared to look at it, exclusive to remove it. A
// running save holds its temporary exclusively. Where the file system has no
// locks, a look goes on (nothing can hold it), a removal does not (no guesses).
bool LockCopy(int fd, bool exclusive) {
  int locked = 0;
  do locked = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  return locked == 0 || (!exclusive && errno != EWOULDBLOCK);
}

// The folders where the temporaries of a file's saves lie: the name's own and,
// for a symbolic link, the folder of the file it names.
std::vector<std::filesystem::path> CopyFolders(const std::string& path) {
  namespace fs = std::filesystem;
  auto folderOf = [](const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); };
  std::vector<fs::path> folders{folderOf(fs::path(path))};
  try {
    const fs::path named = folderOf(SaveTarget(path));
    struct stat a {};
    struct stat b {};
    if (::stat(named.c_str(), &b) == 0 &&
        (::stat(folders[0].c_str(), &a) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino))
      folders.push_back(named);
  } catch (const std::runtime_error&) {
    // A link that leads nowhere: the folder of the name itself is all there is.
  }
  return folders;
}

// The one way to find what interrupted saves of the file at `path` left, for the
// search and for the cleanup alike: every temporary in the folders above made for
// a name of that very file, opened without following a link, that is such a copy
// (CopyFault) and that the lock (LockCopy) can be had on. `visit` gets its path,
// its descriptor (locked) and its status.
void ForEachCopy(const std::string& path, bool exclusive,
                 const std::function<void(const std::string&, int, const struct stat&)>& visit) {
  namespace fs = std::filesystem;
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return;
  for (const fs::path& folder : CopyFolders(path)) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!IsSaveTemporaryName(name)) continue;
      struct stat target {};
      if (::stat((folder / SaveTemporaryTarget(name)).c_str(), &target) != 0 || target.st_dev != file.st_dev ||
          target.st_ino != file.st_ino)
        continue;
      const std::string full = (folder / name).string();
      const int fd = OpenToProbe(full);
      if (fd < 0) continue;
      const Descriptor copy(fd);
      struct stat st {};
      if (::fstat(fd, &st) != 0 || CopyFault(st, &file) != SaveCopyFault::None) continue;
      if (!LockCopy(fd, exclusive)) continue;
      visit(full, fd, st);
    }
  }
}

}  // namespace

bool IsSaveTemporaryName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() < 1 + kSaveTemporaryMark.size() + 6 || name.front() != '.') return false;
  const std::size_t mark = name.size() - 6 - kSaveTemporaryMark.size();
  if (name.substr(mark, kSaveTemporaryMark.size()) != kSaveTemporaryMark) return false;
  for (char c : name.substr(name.size() - 6))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string SaveTemporaryTarget(std::string_view path) {
  if (!IsSaveTemporaryName(path)) return std::string(path);
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t length = path.size() - start - 1 - kSaveTemporaryMark.size() - 6;
  return std::string(path.substr(0, start)) + std::string(path.substr(start + 1, length));
}

bool SaveTemporaryHeld(const std::string& path) {
  const int fd = OpenToProbe(path);
  if (fd < 0) return false;
  const Descriptor file(fd);
  // The shared lock taken here goes with the descriptor.
  return !LockCopy(fd, false);
}

// Nobody may write the copy whom the file does not let write. Its owner is the
// file's or the user's own; the group may write it only where the file lets the
// same group (or everyone) write, everyone only where the file lets everyone.
// Without a file, only its owner may.
SaveCopyFault JudgeSaveCopy(const SaveCopyStatus& copy, const SaveCopyStatus* file, uid_t user) {
  if (!copy.Regular) return SaveCopyFault::NotAFile;
  if (copy.Links != 1) return SaveCopyFault::MoreNames;
  if (copy.Owner != user && (file == nullptr || copy.Owner != file->Owner)) return SaveCopyFault::OtherOwner;
  const unsigned fileMode = file != nullptr ? file->Mode : 0;
  if ((copy.Mode & S_IWOTH) != 0 && (fileMode & S_IWOTH) == 0) return SaveCopyFault::WiderWriters;
  if ((copy.Mode & S_IWGRP) != 0 && (fileMode & S_IWOTH) == 0 &&
      ((fileMode & S_IWGRP) == 0 || file->Group != copy.Group))
    return SaveCopyFault::WiderWriters;
  return SaveCopyFault::None;
}

SaveCopyRead ReadInterruptedSaveCopy(const std::string& path) {
  SaveCopyRead read;
  const Descriptor in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.Fd() < 0) {
    if (errno == ELOOP) {
      read.Fault = SaveCopyFault::Link;
      return read;
    }
    if (errno == ENOENT) {
      read.Fault = SaveCopyFault::Missing;
      return read;
    }
    Failed(kCannotOpen, path, OpenReason(errno));
  }
  struct stat st {};
  if (::fstat(in.Fd(), &st) != 0) CallFailed(kCannotRead, path, errno);
  struct stat file {};
  const bool hasFile = ::stat(SaveTemporaryTarget(path).c_str(), &file) == 0 && S_ISREG(file.st_mode);
  read.Fault = CopyFault(st, hasFile ? &file : nullptr);
  if (read.Fault != SaveCopyFault::None) return read;
  if (!LockCopy(in.Fd(), false)) {
    read.Fault = SaveCopyFault::Held;
    return read;
  }
  read.Bytes = ReadOpenFile(in.Fd(), st, path, std::size_t{1} << 30);
  return read;
}

std::vector<std::string> InterruptedSaveCopies(const std::string& path) {
  struct Copy {
    std::string Path;
    struct timespec Modified;
  };
  std::vector<Copy> copies;
  ForEachCopy(path, false, [&copies](const std::string& copy, int, const struct stat& st) {
    copies.push_back({copy, st.st_mtim});
  });
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    if (a.Modified.tv_sec != b.Modified.tv_sec) return a.Modified.tv_sec > b.Modified.tv_sec;
    if (a.Modified.tv_nsec != b.Modified.tv_nsec) return a.Modified.tv_nsec > b.Modified.tv_nsec;
    return a.Path < b.Path;
  });
  std::vector<std::string> paths;
  paths.reserve(copies.size());
  for (Copy& c : copies) paths.push_back(std::move(c.Path));
  return paths;
}

void RemoveInterruptedSaveCopies(const std::string& path) {
  ForEachCopy(path, true, [](const std::string& copy, int, const struct stat& held) {
    // Still the file that is locked under that name.
    struct stat named {};
    if (::lstat(copy.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlink(copy.c_str());
  });
}

}  // namespace tavir
