// The analysis fuzz target's mutator changes counts by arithmetic: at the ends of
// Int32 the changes wrap as the file's 32-bit field would, with no overflow in the
// mutator itself (this runs under UndefinedBehaviorSanitizer too). It changes the
// fields the layout walk finds in place, so the walk must find them where the
// file has them and never name a byte past the end of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/project_layout.h"
#include "model/project_file_fixture.h"

namespace tavir::fuzzing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(FuzzMutator, CountChangesWrapAtTheEndsOfInt32) {
  struct Case {
    std::int32_t old;
    std::array<std::int32_t, 6> changed;
  };
  const Case cases[] = {
      {5, {6, 4, 0, -1, kMax, 10}},
      {0, {1, -1, 0, -1, kMax, 0}},
      {kMax, {kMin, kMax - 1, 0, -1, kMax, -2}},
      {kMin, {kMin + 1, kMax, 0, -1, kMax, 0}},
      {kMin / 2 - 1, {kMin / 2, kMin / 2 - 2, 0, -1, kMax, kMax - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    EXPECT_EQ(CountMutations(c.old), c.changed);
  }
  EXPECT_EQ(WrappedInt32(std::int64_t{kMax} + 1), kMin);
  EXPECT_EQ(WrappedInt32(std::int64_t{kMin} - 1), kMax);
}

const char* KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Count:
      return "count";
    case FieldKind::Reference:
      return "reference";
    case FieldKind::Extended:
      return "extended";
    case FieldKind::Byte:
      break;
  }
  return "byte";
}

// What of a layout lies (partly) beyond the first `size` bytes, one line each.
std::vector<std::string> OutsideOf(const FileLayout& layout, std::size_t size) {
  std::vector<std::string> out;
  for (const Field& f : layout.Fields)
    if (f.Offset + FieldBytes(f.Kind) > size)
      out.push_back(std::string(KindName(f.Kind)) + " field at " + std::to_string(f.Offset));
  for (const RecordList& l : layout.Lists)
    if (l.Count < 0 || l.CountOffset + 4 > l.First ||
        l.First + static_cast<std::size_t>(l.Count) * l.RecordBytes > size)
      out.push_back("list counted at " + std::to_string(l.CountOffset) + " with " + std::to_string(l.Count) +
                    " records of " + std::to_string(l.RecordBytes) + " bytes");
  return out;
}

TEST(FuzzLayout, FieldWidthsAreThoseOfTheFile) {
  const std::pair<FieldKind, std::size_t> cases[] = {
      {FieldKind::Count, 4}, {FieldKind::Reference, 4}, {FieldKind::Extended, 10}, {FieldKind::Byte, 1}};
  for (const auto& [kind, bytes] : cases) EXPECT_EQ(FieldBytes(kind), bytes) << KindName(kind);
}

// The walk of the sample agrees with the offsets worked out by hand, so that the
// cuts below cross every kind of field and record.
TEST(FuzzLayout, WalksTheSampleToTheWindowBlock) {
  using namespace testing::sample;
  const std::vector<std::uint8_t> bytes = testing::ValidCorpusFiles().front().Bytes;
  ASSERT_EQ(bytes.size(), kSize);
  const FileLayout layout = ScanLayout(bytes.data(), bytes.size());
  EXPECT_TRUE(layout.Complete);
  EXPECT_EQ(layout.Materials, 2);
  EXPECT_EQ(layout.Knots, 5);
  EXPECT_EQ(layout.Elements, 2);
  struct Expected {
    std::size_t CountOffset, RecordBytes;
    std::int32_t Count;
  };
  const Expected lists[] = {{kKnots, 30, 5}, {kSupports, 14, 2}, {kConcForces, 64, 1}, {kDispForces, 66, 1}};
  ASSERT_EQ(layout.Lists.size(), std::size(lists));
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    SCOPED_TRACE(lists[i].CountOffset);
    EXPECT_EQ(layout.Lists[i].CountOffset, lists[i].CountOffset);
    EXPECT_EQ(layout.Lists[i].First, lists[i].CountOffset + 4);
    EXPECT_EQ(layout.Lists[i].RecordBytes, lists[i].RecordBytes);
    EXPECT_EQ(layout.Lists[i].Count, lists[i].Count);
  }
  for (const FieldKind kind : {FieldKind::Count, FieldKind::Reference, FieldKind::Extended, FieldKind::Byte})
    EXPECT_TRUE(std::any_of(layout.Fields.begin(), layout.Fields.end(), [&](const Field& f) { return f.Kind == kind; }))
        << KindName(kind);
  EXPECT_EQ(OutsideOf(layout, bytes.size()), std::vector<std::string>{});
}

// Every valid file cut at every length, as the fuzzer's own mutations leave
// files: whatever the walk records lies inside what is left.
TEST(FuzzLayout, RecordsNothingPastTheEndOfAFileCutAnywhere) {
  for (const testing::CorpusFile& file : testing::ValidCorpusFiles()) {
    SCOPED_TRACE(file.Name);
    ASSERT_TRUE(ScanLayout(file.Bytes.data(), file.Bytes.size()).Complete);
    std::vector<std::string> outside;
    for (std::size_t size = 0; size <= file.Bytes.size(); ++size) {
      // A copy of exactly the bytes left, so that a walk reading further is caught by the sanitizers too.
      const std::vector<std::uint8_t> cut(file.Bytes.begin(), file.Bytes.begin() + static_cast<std::ptrdiff_t>(size));
      for (const std::string& what : OutsideOf(ScanLayout(cut.data(), cut.size()), size))
        outside.push_back("cut to " + std::to_string(size) + ": " + what);
    }
    EXPECT_EQ(outside, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tavir::fuzzing
