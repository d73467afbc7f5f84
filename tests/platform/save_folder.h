#pragma once
// A scratch folder for the tests of saving: what is in it, the temporaries of
// saves, modes, inodes and locks; and the message of a refused save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_save.h"
#include "platform/save_copies.h"
#include "platform/temp_folder.h"

namespace tavir {

class SaveFolder : public TempFolder {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static unsigned Mode(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  // The path of an open descriptor, as the system names it.
  static std::string PathOf(int fd) { return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string(); }
  static ino_t Inode(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_ino;
  }
  // The temporary files of saves in the folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const std::string& n : Names())
      if (IsSaveTemporaryName(n)) names.push_back(n);
    return names;
  }
  // Whether some open file holds a lock on the file at p.
  static bool Locked(const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << p;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
  }
};

// The message of a refused save: Russian, naming the file and the reason.
inline std::string SaveError(const std::string& path, const std::vector<std::uint8_t>& bytes, const SaveFileCalls& calls) {
  try {
    WriteFileAtomic(path, bytes, calls);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}
inline std::string SaveError(const std::string& path, const std::vector<std::uint8_t>& bytes, bool backup,
                      const SaveFileCalls& calls = SystemSaveFileCalls()) {
  try {
    WriteFileAtomic(path, bytes, SaveFileOptions{.KeepBackup = backup}, calls);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace tavir
