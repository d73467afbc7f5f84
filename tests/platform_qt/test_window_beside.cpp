// Where a tool window stands beside the window it serves: clear of it where the
// area has room on one side, else where it hides least of it.
#include <gtest/gtest.h>

#include "platform/qt/window_place.h"

namespace tavir {
namespace {

TEST(BesideRule, ClearOfTheServedWindowWhereThereIsRoomElseCoveringLeastOfIt) {
  const QRect area(0, 100, 1000, 700);  // y from 100 to 799
  const QSize tool(300, 200);
  struct Case {
    const char* Name;
    QRect Served;
    QPoint At;
  };
  const Case cases[] = {
      {"room on the right: at its right, tops level", {50, 150, 500, 400}, {550, 150}},
      {"room on the right: kept inside the area at the bottom", {50, 650, 500, 100}, {550, 600}},
      {"room on the left only", {400, 150, 550, 400}, {100, 150}},
      {"room on both sides: the right wins", {300, 150, 400, 400}, {700, 150}},
      {"room below only", {100, 100, 850, 400}, {100, 500}},
      {"room above only", {100, 350, 850, 450}, {100, 150}},
      // No side has room: the right covers 100 x 200 of it, the left 200 x 200,
      // below and above 300 x 100 each.
      {"no room: the right covers least", {100, 200, 700, 500}, {700, 200}},
      // The right and left cover 250 x 200 each, below 300 x 150, above 300 x 100.
      {"no room: above covers least", {50, 200, 900, 550}, {50, 100}},
      {"the area filled: the first side, inside the area", {0, 100, 1000, 700}, {700, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QPoint at = BesideFrame(tool, c.Served, area);
    EXPECT_EQ(at, c.At);
    EXPECT_TRUE(area.contains(QRect(at, tool)));
  }
}

}  // namespace
}  // namespace tavir
