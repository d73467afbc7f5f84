// The windows the programs open by themselves, under a real window manager,
// which would put a window nobody placed where it finds room (over the strip as
// likely as not): each opens with its whole frame below the strip's, inside the
// work area, and a new desk of a kind a title bar's height right and down from
// the one before (or at the top-left of the free area when that step would
// leave the screen), never over it.
#include <QScreen>
#include <optional>
#include <vector>

#include "viewer_qt/section_gesture.h"
#include "wm/wm_fixtures.h"

namespace tavir::wm {
namespace {

// Whether each frame stands whole below the strip and each a step right and
// down from the one before, or at the free area's top-left.
void ExpectCascadedBelow(const QWidget& strip, const std::vector<QWidget*>& windows) {
  const QRect free = FreeBelow(strip);
  std::optional<QRect> before;
  for (QWidget* window : windows) {
    const QRect frame = XFrame(window->winId());
    EXPECT_TRUE(free.contains(frame)) << Text(frame) << " outside " << Text(free);
    if (before) {
      const int step = XFrameExtents(window->winId()).top();
      EXPECT_NE(frame.topLeft(), before->topLeft()) << "opened over the one before at " << Text(frame);
      EXPECT_TRUE(frame.topLeft() == before->topLeft() + QPoint(step, step) || frame.topLeft() == free.topLeft())
          << Text(frame) << ", the one before " << Text(*before);
    }
    before = frame;
  }
}

// "Расчет": the status window stands below the strip while the analysis runs,
// the first time and again with the results on the screen (where a window
// manager that looks for room finds less of it).
TEST_F(CalcUnderWm, TheStatusWindowOfTheAnalysisOpensBelowTheStrip) {
  ASSERT_TRUE(WaitSettled(form));
  ASSERT_TRUE(Open(calctest::Example("plate_simply_supported.tps")));
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    std::optional<QRect> shown;
    dm.StatusSeam().OnPump = [&shown](CalcStatusWindow& s) {
      if (!shown && s.Form() != nullptr && WaitSettled(*s.Form())) shown = XFrame(s.Form()->winId());
    };
    Static();
    ASSERT_TRUE(form.Project().HasResults());
    ASSERT_TRUE(shown.has_value()) << "the status window was not framed";
    EXPECT_TRUE(FreeBelow(form).contains(*shown)) << Text(*shown) << " outside " << Text(FreeBelow(form));
  }
}

// Окно › Новое: a rubber band on the desk makes a new editing window.
TEST_F(EditorUnderWm, ANewEditingWindowOpensOffsetFromTheOneBefore) {
  NewTask(6, 4);
  std::vector<QWidget*> desks{Desk(0)};
  ASSERT_NE(desks[0], nullptr);
  for (int made = 1; made <= 2; ++made) {
    SCOPED_TRACE(made);
    ASSERT_TRUE(WaitSettled(*desks.back()));
    Run("acWinNew");
    Drag(1, 1, 4, 3);
    ASSERT_EQ(Commands().Windows().Count(), made + 1);
    desks.push_back(Desk(made));
    ASSERT_NE(desks.back(), nullptr);
    ASSERT_TRUE(WaitSettled(*desks.back()));
  }
  ASSERT_TRUE(WaitSettled(Main()));
  ExpectCascadedBelow(Main(), desks);
}

// "Провести сечение": a line drawn across the plan opens a section view.
TEST_F(CalcUnderWm, SectionViewsOpenOffsetFromTheViewBefore) {
  ASSERT_TRUE(Open(calctest::Example("plate_simply_supported.tps")));
  Static();
  std::vector<QWidget*> desks{Desk(0)};
  ASSERT_NE(desks[0], nullptr);
  for (int section = 1; section <= 2; ++section) {
    SCOPED_TRACE(section);
    ASSERT_TRUE(WaitSettled(*desks.back()));
    calctest::DrawSectionAcrossPlan(dm, form);
    ASSERT_EQ(form.Windows().Count(), section + 1);
    desks.push_back(Desk(section));
    ASSERT_NE(desks.back(), nullptr);
    ASSERT_TRUE(WaitSettled(*desks.back()));
  }
  ASSERT_TRUE(WaitSettled(form));
  ExpectCascadedBelow(form, desks);
}

}  // namespace
}  // namespace tavir::wm
