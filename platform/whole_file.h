#pragma once
// Reading a whole regular file, with a Russian message for whatever stops it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tavir {

// Whole-file helpers. ReadWholeFile reads regular files only (a pipe or a device
// is refused without being opened) and refuses files larger than maxBytes; the
// messages say why a file cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t maxBytes = std::size_t{1} << 30);

// The bytes of a regular file open at `fd` (`st`: its status), to its end; the
// messages name `path`. Refused as ReadWholeFile refuses.
std::vector<std::uint8_t> ReadOpenFile(int fd, const struct stat& st, const std::string& path, std::size_t maxBytes);

}  // namespace tavir
