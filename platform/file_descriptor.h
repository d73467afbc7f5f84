#pragma once
// A file descriptor closed with its scope, and opening a file only to look at it
// or to lock it.
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tavir {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// A file opened to look at its status or its lock: never through a link, and a
// pipe does not hold the open up; for reading, or for writing where it may not be
// read; -1 when it cannot be opened (errno says why).
inline int OpenToProbe(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace tavir
