#include "platform/file_save.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_failure.h"
#include "platform/save_copies.h"
#include "platform/shown_file_name.h"
#include "platform/whole_file.h"

namespace tavir {

namespace {

int SysOpen(const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }
long SysWrite(int fd, const void* data, std::size_t n) { return static_cast<long>(::write(fd, data, n)); }
int SysFsync(int fd) { return ::fsync(fd); }
int SysClose(int fd) { return ::close(fd); }
int SysRename(const char* from, const char* to) { return ::rename(from, to); }
// Another save of the same file holds its lock for milliseconds; one that was
// stopped (a debugger, a suspended process) must not hang this program: after
// this wait the lock is refused as busy (EWOULDBLOCK) and the save says so.
constexpr std::chrono::seconds kLockWait{20};

int SysLock(int fd, int operation) {
  if ((operation & LOCK_NB) != 0) return ::flock(fd, operation);
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

const char* const kReadOnlyFile = "файл доступен только для чтения";

}  // namespace

std::filesystem::path SaveTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::is_symlink(st)) return p;
    if (hops == 40) CallFailed("Не удается сохранить файл", path, ELOOP);
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) CallFailed("Не удается прочитать ссылку", p.string(), ec.value());
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
}

namespace {

// A folder as the user knows it: the current one by its full name.
std::string FolderText(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || folder == ".") {
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec) return ShownFileName(here.string());
  }
  return ShownFileName(folder.string());
}

// Six letters or digits, fresh for every try.
std::string RandomSuffix(std::mt19937_64& rng) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s(6, 'x');
  for (char& c : s) c = kChars[rng() % (sizeof(kChars) - 1)];
  return s;
}

// Locks a temporary file just created. False when the cleanup of a concurrent
// save took it for a leftover first (it holds the lock, or has removed the file
// already); a file system without such locks saves unlocked.
bool LockNewTemporary(int fd) {
  int locked = 0;
  do locked = ::flock(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) return errno != EWOULDBLOCK;
  struct stat st {};
  return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// The temporary file of a save. It stays locked from its creation until it has
// become the target or is removed, so that no other save takes it for the
// leftover of an interrupted one; a failed save removes it.
class TemporaryFile {
 public:
  explicit TemporaryFile(const SaveFileCalls& calls) : calls_(calls) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty() && !done_) ::unlink(path_.c_str());
    if (lock_ >= 0) ::close(lock_);  // only now: the lock goes with the last descriptor
  }
  // Creates the file under a fresh name beside `target`, exclusively and never
  // through a link, so that an entry of its name (a leftover or a planted link)
  // is never written into.
  void Create(const std::filesystem::path& folder, const std::string& targetFileName, unsigned mode,
              const std::string& shownPath) {
    std::random_device rd;
    std::mt19937_64 rng((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    for (int attempt = 0;; ++attempt) {
      const std::string name =
          (folder / ("." + targetFileName + std::string(kSaveTemporaryMark) + RandomSuffix(rng))).string();
      const int fd = calls_.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd < 0 && errno == EEXIST && attempt < 100) continue;
      // The file itself may be writable: what refuses is its folder.
      if (fd < 0 && (errno == EACCES || errno == EPERM))
        Failed("Не удается создать файл", shownPath, "нет прав на запись в папку " + FolderText(folder));
      if (fd < 0) CallFailed("Не удается создать файл", shownPath, errno);
      if (LockNewTemporary(fd)) {
        // A second descriptor of the same open file keeps the lock after the
        // first one is closed to learn of deferred write errors.
        const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock < 0) {
          const int error = errno;
          ::close(fd);
          ::unlink(name.c_str());
          CallFailed("Не удается создать файл", shownPath, error);
        }
        path_ = name;
        fd_ = fd;
        lock_ = lock;
        return;
      }
      ::close(fd);  // the other save's cleanup removes it
      if (attempt == 100) CallFailed("Не удается создать файл", shownPath, EBUSY);
    }
  }
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Closes the file and reports the deferred write errors that close can return.
  int Close() {
    const int fd = fd_;
    fd_ = -1;  // closed even when close fails: retrying may close another file
    return calls_.Close(fd);
  }
  // The name now belongs to the target.
  void Renamed() { done_ = true; }
  // Left where it is as the complete copy of what the target should hold.
  void Keep() { done_ = true; }
  // Removed now, while still locked.
  void Remove() {
    ::unlink(path_.c_str());
    done_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  int lock_ = -1;
  const SaveFileCalls& calls_;
  bool done_ = false;
};

// Writes n bytes at the descriptor's position: 0, or the errno of the failure.
int WriteAll(int fd, const std::uint8_t* data, std::size_t n, const SaveFileCalls& calls, bool* wrote = nullptr) {
  std::size_t left = n;
  while (left > 0) {
    const long written = calls.Write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    if (wrote != nullptr) *wrote = true;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return 0;
}

// How much of the start of a file written in place is cleared first and written
// last: a project's signature.
constexpr std::size_t kInPlaceHeadBytes = 4;

// Replaces the contents of the file itself, which every hard link of it shares:
// 0, or the errno of the first failure; `changed` tells whether the file may
// have been touched before it. Whatever stops the writing half way leaves the
// head cleared, so the file is never taken for a whole one.
int OverwriteInPlace(const std::string& file, const std::vector<std::uint8_t>& bytes, const SaveFileCalls& calls,
                     bool& changed) {
  changed = false;
  const int fd = calls.Open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  // Room for the new contents first where the file system can promise it, so
  // that a full disk is found before the first byte changes.
  if (!bytes.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      (errno == ENOSPC || errno == EDQUOT)) {
    const int error = errno;
    calls.Close(fd);
    return error;
  }
  const std::size_t head = std::min(kInPlaceHeadBytes, bytes.size());
  const std::uint8_t cleared[kInPlaceHeadBytes] = {};
  int error = WriteAll(fd, cleared, head, calls, &changed);
  // The cleared head reaches the disk before any other byte changes.
  if (error == 0 && head > 0 && calls.Fsync(fd) != 0) error = errno;
  if (error == 0) error = WriteAll(fd, bytes.data() + head, bytes.size() - head, calls, &changed);
  if (error == 0) {
    changed = true;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
  }
  if (error == 0 && calls.Fsync(fd) != 0) error = errno;
  if (error == 0 && head > 0) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
      error = errno;
    else
      error = WriteAll(fd, bytes.data(), head, calls);
    if (error == 0 && calls.Fsync(fd) != 0) error = errno;
  }
  if (calls.Close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The lock that a save of a file written in place holds on the file itself (which
// every name of it shares) from before it reads the file until it is done: a
// second save of the file waits for it, so that two rewrites never interleave
// and the file ends as the later save left it, whole. A save that waits too long
// (SysLock) is refused and changes nothing. A file that cannot be opened for it,
// or a file system without such locks, saves unlocked.
class RewriteLock {
 public:
  RewriteLock() = default;
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;
  ~RewriteLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Waits for the lock on the file at `file`; `st` becomes its status once the
  // lock is held (a save that held it may have changed the file meanwhile).
  // Throws when another save holds it past the wait.
  void Take(const std::string& file, const SaveFileCalls& calls, struct stat& st) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const int fd = OpenToProbe(file);
      if (fd < 0) return;
      int locked = 0;
      do locked = calls.Lock(fd, LOCK_EX);
      while (locked != 0 && errno == EINTR);
      struct stat held {};
      struct stat named {};
      if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        // Rewriting the file now could mix the two saves' contents.
        Failed("Не удается записать файл", file, "его сохраняет другая программа; повторите сохранение позже");
      }
      if (locked != 0 || ::fstat(fd, &held) != 0) {
        ::close(fd);
        return;
      }
      if (fd_ >= 0) ::close(fd_);
      fd_ = fd;
      file_ = held;
      // The name may have been given another file while this save waited.
      if (::stat(file.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        st = named;
        return;
      }
    }
  }
  // Whether this lock is held on the file of that status already.
  bool Holds(const struct stat& st) const {
    return fd_ >= 0 && st.st_dev == file_.st_dev && st.st_ino == file_.st_ino;
  }

 private:
  int fd_ = -1;
  struct stat file_ {};
};

void SaveWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, const SaveFileOptions& options,
               const struct stat* modeOf, const SaveFileCalls& calls, const RewriteLock* held);

// A backup that cannot be made stops the save before the file changes.
[[noreturn]] void BackupFailed(const std::runtime_error& why, const std::string& path) {
  throw std::runtime_error(std::string(why.what()) + " Резервная копия не сохранена, файл " + ShownFileName(path) +
                           " не изменен.");
}

// The previous contents kept as the backup copy, with the previous file's mode
// and owner.
// (A backup that is another name of the file itself is rewritten under the lock
// the save holds already.)
void KeepBackup(const std::string& path, const std::string& targetName, const std::vector<std::uint8_t>& old,
                const struct stat& previous, const SaveFileCalls& calls, const RewriteLock& held) {
  try {
    SaveWhole(BackupFileName(targetName), old, SaveFileOptions{}, &previous, calls, &held);
  } catch (const std::runtime_error& e) {
    BackupFailed(e, path);
  }
}

// The file a save writes, as the save found it.
struct SaveTargetFile {
  std::string Path;  // the name the user gave, for the messages
  std::filesystem::path File;
  std::string FileName;  // File as a string
  std::filesystem::path Folder;
  bool Exists = false;
  struct stat Old {};    // its status, when it exists
  bool InPlace = false;  // other hard links: the new contents go into the file itself
};

// What stands under the name now; refused, with nothing changed: what is not a
// regular file and a write-protected file.
SaveTargetFile FindTarget(const std::string& path) {
  SaveTargetFile t;
  t.Path = path;
  t.File = SaveTarget(path);
  t.FileName = t.File.string();
  t.Folder = t.File.has_parent_path() ? t.File.parent_path() : std::filesystem::path(".");
  t.Exists = ::stat(t.FileName.c_str(), &t.Old) == 0;
  if (!t.Exists && errno != ENOENT) CallFailed("Не удается записать файл", path, errno);
  if (t.Exists && !S_ISREG(t.Old.st_mode)) Failed("Не удается записать файл", path, KindText(t.Old.st_mode));
  // A write-protected file is the user's "do not change": saved over by no one,
  // not even by an administrator whom the system would let.
  if (t.Exists) {
    if ((t.Old.st_mode & 0222) == 0) Failed("Не удается записать файл", path, kReadOnlyFile);
    if (::faccessat(AT_FDCWD, t.FileName.c_str(), W_OK, AT_EACCESS) != 0)
      Failed("Не удается записать файл", path, errno == EROFS ? ReasonText(EROFS) : kReadOnlyFile);
  }
  // A file with other hard links gets its new contents in place, so that every
  // name of it shows them; a rename would give only this name a new file.
  t.InPlace = t.Exists && t.Old.st_nlink > 1;
  return t;
}

// A file written in place is written by one save at a time: this one waits for
// the lock, unless it holds it already (`held`, a backup that is another name of
// the file), and then sees the file as the save before it left it.
void WaitForTurn(SaveTargetFile& t, RewriteLock& lock, const RewriteLock* held, const SaveFileCalls& calls) {
  if (!t.InPlace || (held != nullptr && held->Holds(t.Old))) return;
  lock.Take(t.FileName, calls, t.Old);
  t.InPlace = t.Old.st_nlink > 1;
}

// What the file held, for the backup and for undoing a failed write in place.
std::optional<std::vector<std::uint8_t>> ReadPrevious(const SaveTargetFile& t, const SaveFileOptions& options) {
  std::optional<std::vector<std::uint8_t>> previous;
  if (t.Exists && (options.KeepBackup || t.InPlace)) {
    try {
      previous = ReadWholeFile(t.FileName);
    } catch (const std::runtime_error& e) {
      if (options.KeepBackup) BackupFailed(e, t.Path);
    }
  }
  return previous;
}

// The complete new file beside the target, on disk and closed. New files get the
// usual permissions (the umask applies); a file that replaces another (`like`)
// is private until it has the old one's mode and owner.
void WriteTemporary(TemporaryFile& temp, const SaveTargetFile& t, const struct stat* like,
                    const std::vector<std::uint8_t>& bytes, const SaveFileCalls& calls) {
  const std::string& path = t.Path;
  temp.Create(t.Folder, t.File.filename().string(), like != nullptr ? 0600u : 0666u, path);
  if (like != nullptr) {
    // Another owner's file (an administrator saving it) stays theirs where allowed.
    if ((like->st_uid != ::geteuid() || like->st_gid != ::getegid()) &&
        ::fchown(temp.Fd(), like->st_uid, like->st_gid) != 0 &&
        ::fchown(temp.Fd(), static_cast<uid_t>(-1), like->st_gid) != 0) {
      // Not permitted: the file becomes the saver's own, as any new file would.
    }
    if (::fchmod(temp.Fd(), like->st_mode & 07777) != 0) CallFailed("Ошибка записи файла", path, errno);
  }

  if (const int error = WriteAll(temp.Fd(), bytes.data(), bytes.size(), calls))
    CallFailed("Ошибка записи файла", path, error);
  // On disk before it can replace anything: a crash after the rename must not
  // leave an empty file under the old name.
  if (calls.Fsync(temp.Fd()) != 0) CallFailed("Ошибка записи файла", path, errno);
  if (temp.Close() != 0) CallFailed("Ошибка записи файла", path, errno);
}

// The new file takes the target's name.
void ReplaceByRename(TemporaryFile& temp, const SaveTargetFile& t, const SaveFileCalls& calls) {
  if (calls.Rename(temp.Path().c_str(), t.FileName.c_str()) != 0) CallFailed("Не удается записать файл", t.Path, errno);
  temp.Renamed();
}

// The new contents go into the target itself. The complete new file is on disk
// beside it before its contents change: a crash in between leaves at least that
// copy. A failed write puts the old contents back where it can; otherwise the
// new copy stays, and the message names it.
void RewriteInPlace(TemporaryFile& temp, const SaveTargetFile& t, const std::vector<std::uint8_t>& bytes,
                    const std::optional<std::vector<std::uint8_t>>& previous, const SaveFileCalls& calls) {
  bool changed = false;
  const int error = OverwriteInPlace(t.FileName, bytes, calls, changed);
  if (error != 0) {
    bool restored = !changed;
    if (!restored && previous) {
      bool touched = false;
      restored = OverwriteInPlace(t.FileName, *previous, calls, touched) == 0;
    }
    if (restored) CallFailed("Ошибка записи файла", t.Path, error);
    temp.Keep();
    Failed("Ошибка записи файла", t.Path,
           ReasonText(error) + ". Файл мог быть поврежден; новое содержимое полностью записано в файл " +
               ShownFileName(temp.Path()));
  }
  temp.Remove();
}

// The rename itself reaches the disk with the folder.
void FlushFolder(const SaveTargetFile& t, const SaveFileCalls& calls) {
  const int dir = ::open(t.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) CallFailed("Файл записан, но не сброшен на диск", t.Path, errno);
  const int synced = calls.Fsync(dir);
  const int error = errno;
  ::close(dir);
  // Some file systems cannot flush a folder at all; there is nothing more to do.
  if (synced != 0 && error != EINVAL && error != ENOTSUP) CallFailed("Файл записан, но не сброшен на диск", t.Path, error);
}

// The save itself, step by step. `modeOf`, when given, is the file whose mode and
// owner the new one takes (a backup takes the saved file's); otherwise the
// target's own.
void SaveWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, const SaveFileOptions& options,
               const struct stat* modeOf, const SaveFileCalls& calls, const RewriteLock* held) {
  SaveTargetFile target = FindTarget(path);
  RewriteLock lock;
  WaitForTurn(target, lock, held, calls);
  const std::optional<std::vector<std::uint8_t>> previous = ReadPrevious(target, options);

  TemporaryFile temp(calls);
  WriteTemporary(temp, target, modeOf != nullptr ? modeOf : target.Exists ? &target.Old : nullptr, bytes, calls);
  if (options.KeepBackup && previous)
    KeepBackup(path, target.FileName, *previous, target.Old, calls, held != nullptr ? *held : lock);
  if (target.InPlace)
    RewriteInPlace(temp, target, bytes, previous, calls);
  else
    ReplaceByRename(temp, target, calls);

  RemoveInterruptedSaveCopies(path);
  FlushFolder(target, calls);
}

}  // namespace

const SaveFileCalls& SystemSaveFileCalls() {
  static const SaveFileCalls calls{SysOpen, SysWrite, SysFsync, SysClose, SysRename, SysLock};
  return calls;
}

std::string BackupFileName(const std::string& path) { return path + ".bak"; }

void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, const SaveFileCalls& calls) {
  SaveWhole(path, bytes, SaveFileOptions{}, nullptr, calls, nullptr);
}

void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, const SaveFileOptions& options,
                     const SaveFileCalls& calls) {
  SaveWhole(path, bytes, options, nullptr, calls, nullptr);
}

}  // namespace tavir
