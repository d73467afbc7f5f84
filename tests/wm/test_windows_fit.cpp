// Less room on the screen: a panel along the bottom edge takes part of the work
// area (its strut, as a desktop's panel tells the window manager), so that the
// room below the strip is less than a desk's height. A desk each program opens
// by itself stands whole in that room, made smaller, its title bar and its status
// bar on the screen, once the window manager has drawn its frame (only then is
// the frame's height known).
#include <QScreen>

#include "wm/wm_fixtures.h"

namespace tavir::wm {
namespace {

// A window that reserves the bottom of the screen, as a panel does.
class BottomPanel {
 public:
  explicit BottomPanel(int height) : height_(height) {
    window_.setWindowTitle("Панель");
    window_.setGeometry(0, 0, 300, 40);
  }
  // Shown with its strut; whether the work area shrank by it.
  ::testing::AssertionResult Reserve() {
    const int full = window_.screen()->geometry().height();
    window_.show();
    if (!WaitSettled(window_)) return ::testing::AssertionFailure() << "the panel is not framed";
    const std::string width = std::to_string(window_.screen()->geometry().width() - 1);
    if (!RunTool("xprop", {"-id", std::to_string(window_.winId()), "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set",
                           "_NET_WM_STRUT_PARTIAL",
                           "0, 0, 0, " + std::to_string(height_) + ", 0, 0, 0, 0, 0, 0, 0, " + width}))
      return ::testing::AssertionFailure() << "xprop did not set the strut";
    if (!WaitFor([&] { return window_.screen()->availableGeometry().height() == full - height_; }))
      return ::testing::AssertionFailure() << "the work area is " << Text(window_.screen()->availableGeometry());
    return ::testing::AssertionSuccess();
  }

 private:
  int height_;
  QWidget window_;
};

// Whether the window's whole frame stands in the room below the strip.
::testing::AssertionResult WholeBelow(const QWidget& strip, const QWidget& window) {
  const QRect free = FreeBelow(strip);
  const QRect frame = XFrame(window.winId());
  if (free.contains(frame)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "frame " << Text(frame) << " outside " << Text(free);
}

TEST_F(CalcUnderWm, TheResultViewOfAProjectIsMadeSmallerToStandWholeBelowTheStrip) {
  BottomPanel panel(200);
  ASSERT_TRUE(panel.Reserve());
  ASSERT_TRUE(WaitSettled(form));
  ASSERT_TRUE(Open(calctest::Example("plate_clamped.tps")));
  TDeskForm* desk = Desk(0);
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(WaitSettled(*desk));
  ASSERT_LT(FreeBelow(form).height(), 500) << "less room than the desk's first height, as the test needs";
  EXPECT_TRUE(WholeBelow(form, *desk));
  EXPECT_EQ(XGeometry(desk->winId()).width(), 600) << "only as much smaller as the room needs";
}

// The editor's strip is higher: less of the screen is taken, still more than
// the desk can stand.
TEST_F(EditorUnderWm, TheEditingWindowOfANewTaskIsMadeSmallerToStandWholeBelowTheStrip) {
  BottomPanel panel(100);
  ASSERT_TRUE(panel.Reserve());
  ASSERT_TRUE(WaitSettled(Main()));
  NewTask(6, 4);
  TMainDesk* desk = Desk(0);
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(WaitSettled(*desk));
  ASSERT_TRUE(WaitSettled(Main()));
  ASSERT_LT(FreeBelow(Main()).height(), 520) << "less room than the desk's first height, as the test needs";
  EXPECT_TRUE(WholeBelow(Main(), *desk));
}

}  // namespace
}  // namespace tavir::wm
