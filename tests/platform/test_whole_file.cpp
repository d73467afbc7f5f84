#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/binstream.h"
#include "platform/file_save.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace tavir {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST_F(TempFolder, ReadWholeFileRefusesMissingAndOversizedFiles) {
  const std::string path = (dir_ / "data.bin").string();
  EXPECT_THROW(ReadWholeFile(path), std::runtime_error);
  WriteFileAtomic(path, Bytes(100, 7));
  EXPECT_EQ(ReadWholeFile(path, 100).size(), 100u);
  EXPECT_THROW(ReadWholeFile(path, 99), FormatError);
}

}  // namespace
}  // namespace tavir
