#include "platform/whole_file.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/binstream.h"
#include "platform/file_descriptor.h"
#include "platform/file_failure.h"
#include "platform/shown_file_name.h"

namespace tavir {

std::vector<std::uint8_t> ReadOpenFile(int fd, const struct stat& st, const std::string& path, std::size_t maxBytes) {
  if (st.st_size < 0) CallFailed(kCannotRead, path, EIO);
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) throw FormatError("Файл слишком велик: " + ShownFileName(path));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) CallFailed(kCannotRead, path, errno);
    if (n == 0) break;  // the file got shorter while it was read
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  // Only a regular file is read, and a pipe or a device is not even opened: it
  // would hold the program up or never end (a link to /dev/zero).
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Failed(kCannotOpen, path, OpenReason(errno));
  if (!S_ISREG(st.st_mode)) Failed(kCannotOpen, path, KindText(st.st_mode));
  const Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.Fd() < 0) Failed(kCannotOpen, path, OpenReason(errno));
  // The name may have been given to something else in between.
  if (::fstat(in.Fd(), &st) != 0) CallFailed(kCannotRead, path, errno);
  if (!S_ISREG(st.st_mode)) Failed(kCannotOpen, path, KindText(st.st_mode));
  return ReadOpenFile(in.Fd(), st, path, maxBytes);
}

}  // namespace tavir
