// "Нагрузка", the editor's load window, under a real window manager: it opens
// beside the editing window it serves (where there is room there, else where it
// hides least of it), so a click on the model lands on the model; it stays above
// that editing window when the user brings the window forward; and it never
// stands above the program's modal dialogs (the save dialog opened while it is
// up). The order of the windows is the window manager's own
// (_NET_CLIENT_LIST_STACKING, bottom to top).
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <sstream>

#include "editor/qt/dlg_support.h"
#include "wm/wm_fixtures.h"

namespace tavir::wm {
namespace {

// The managed windows from the bottom of the stack to its top.
std::vector<WId> Stacking() {
  std::string text;
  std::vector<WId> windows;
  if (!RunTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}, &text)) return windows;
  const std::size_t at = text.find('#');
  if (at == std::string::npos) return windows;
  std::istringstream ids(text.substr(at + 1));
  std::string id;
  while (std::getline(ids, id, ',')) windows.push_back(static_cast<WId>(std::stoul(id, nullptr, 16)));
  return windows;
}

// Whether the upper window stands above the lower one in the window manager's stack.
::testing::AssertionResult StandsAbove(const QWidget& upper, const QWidget& lower) {
  const std::vector<WId> stack = Stacking();
  const auto up = std::find(stack.begin(), stack.end(), upper.winId());
  const auto low = std::find(stack.begin(), stack.end(), lower.winId());
  if (up == stack.end() || low == stack.end())
    return ::testing::AssertionFailure() << "not in the window manager's stack";
  if (up > low) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << upper.windowTitle().toStdString() << "\" stands below \""
                                       << lower.windowTitle().toStdString() << "\"";
}

// Whether the upper window comes to stand above the lower one: the window manager
// and the program may restack the windows in more than one step after a click.
::testing::AssertionResult Above(const QWidget& upper, const QWidget& lower) {
  WaitFor([&] { return static_cast<bool>(StandsAbove(upper, lower)); });
  return StandsAbove(upper, lower);
}

// The window brought forward as a taskbar or a window list does it.
bool BringForward(const QWidget& window) {
  return RunTool("xdotool", {"windowactivate", std::to_string(window.winId())}) && SyncWithWindowManager() &&
         WaitFor([&window] { return QApplication::activeWindow() == &window; });
}

bool ClickAt(QPoint at) {
  return RunTool("xdotool", {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"}) &&
         SyncWithWindowManager();
}

class LoadWindowUnderWm : public EditorUnderWm {
 protected:
  // A meshed plate in the point-load mode, every window framed.
  void SetUp() override {
    EditorUnderWm::SetUp();
    if (HasFatalFailure()) return;
    MeshedPlate();
    ASSERT_NE(Desk(0), nullptr);
    ASSERT_TRUE(WaitSettled(*Desk(0)));
  }
  TForcesForm* StartLoadMode() {
    Run("acForceConcentrate");
    TForcesForm* load = Dm().ForcesForm();
    EXPECT_NE(load, nullptr);
    if (load != nullptr) {
      EXPECT_TRUE(WaitSettled(*load));
    }
    return load;
  }
  // Where a knot of the plate is on the screen.
  QPoint KnotOnScreen(int x, int y) { return Desk(0)->PaintBox()->mapToGlobal(Pixel(x, y)); }
};

// The knot nearest the middle of the editing window's picture is clicked: it is
// picked (the click landed on the model, not on the load window).
TEST_F(LoadWindowUnderWm, AClickOnTheModelLandsOnTheModel) {
  TForcesForm* load = StartLoadMode();
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(WaitSettled(Main()));
  EXPECT_TRUE(FreeBelow(Main()).contains(XFrame(load->winId()))) << Text(XFrame(load->winId()));
  QWidget* viewport = Desk(0)->ScrollBox()->viewport();
  const QPoint middle = viewport->mapToGlobal(viewport->rect().center());
  QPoint knot;
  for (int x = 0; x <= 6; ++x)
    for (int y = 0; y <= 4; ++y)
      if (knot.isNull() || (KnotOnScreen(x, y) - middle).manhattanLength() < (knot - middle).manhattanLength())
        knot = KnotOnScreen(x, y);
  ASSERT_TRUE(viewport->rect().contains(viewport->mapFromGlobal(knot)));
  ASSERT_TRUE(Project().Knots().Selection().empty());
  ASSERT_TRUE(ClickAt(knot));
  EXPECT_TRUE(WaitFor([this] { return Project().Knots().Selection().size() == 1; }))
      << "the click at " << knot.x() << "," << knot.y() << " did not reach the model; the load window stands at "
      << Text(XFrame(load->winId()));
}

// With room beside the editing window (a user moved it to the screen's left
// edge), the load window opens to its right, clear of it.
TEST_F(LoadWindowUnderWm, WithRoomBesideTheEditingWindowTheLoadWindowStandsThere) {
  TMainDesk* desk = Desk(0);
  ASSERT_TRUE(WaitSettled(Main()));
  const QRect free = FreeBelow(Main());
  desk->move(free.topLeft());  // where its frame stands
  ASSERT_TRUE(WaitSettled(*desk));
  const QRect deskFrame = XFrame(desk->winId());
  ASSERT_EQ(deskFrame.topLeft(), free.topLeft());
  TForcesForm* load = StartLoadMode();
  ASSERT_NE(load, nullptr);
  const QRect frame = XFrame(load->winId());
  ASSERT_LE(frame.width(), free.right() - deskFrame.right()) << "the test leaves too little room";
  EXPECT_TRUE(free.contains(frame)) << Text(frame);
  EXPECT_FALSE(frame.intersects(deskFrame)) << Text(frame) << " over the editing window " << Text(deskFrame);
  EXPECT_EQ(frame.left(), deskFrame.right() + 1) << Text(frame);
}

// The user brings the editing window forward: the load window stays above it. Then "Сохранить как": the save dialog stands above
// every window of the program, the load window included, also when the user
// clicks the load window's title bar while the dialog is up.
TEST_F(LoadWindowUnderWm, TheLoadWindowStaysAboveItsEditingWindowAndBelowTheModalDialogs) {
  TMainDesk* desk = Desk(0);
  TForcesForm* load = StartLoadMode();
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(BringForward(Main()));
  ASSERT_TRUE(BringForward(*desk));
  EXPECT_TRUE(Above(*load, *desk));

  QString shown;
  std::vector<::testing::AssertionResult> order;
  DialogScript script;
  script.Dialogs.push_back([&](QDialog& d) {
    // The real modal loop: looked at once the window manager has framed the
    // dialog, then cancelled.
    QTimer::singleShot(0, &d, [&] {
      shown = d.objectName();
      if (WaitSettled(d) && SyncWithWindowManager()) {
        for (const QWidget* w : std::initializer_list<const QWidget*>{&Main(), desk, load})
          order.push_back(Above(d, *w));
        // A click on the load window's title bar does not bring it over the dialog.
        const QRect frame = XFrame(load->winId());
        if (ClickAt(QPoint(frame.center().x(), frame.top() + XFrameExtents(load->winId()).top() / 2)))
          order.push_back(Above(d, *load));
      }
      d.reject();
    });
    return d.exec();
  });
  Run("acFileSaveAs");
  EXPECT_EQ(shown, "SaveDialog");
  ASSERT_EQ(order.size(), 4u) << "the save dialog was not framed, or the click not made";
  for (const ::testing::AssertionResult& above : order) EXPECT_TRUE(above);
}

// A pick in another editing window takes the load window along: brought forward,
// that window has the load window above it.
TEST_F(LoadWindowUnderWm, APickInAnotherEditingWindowTakesTheLoadWindowAlong) {
  Run("acWinNew");
  Drag(0, 0, 3, 2);
  ASSERT_EQ(Commands().Windows().Count(), 2);
  ASSERT_TRUE(WaitSettled(*Desk(1)));
  TForcesForm* load = StartLoadMode();
  ASSERT_NE(load, nullptr);
  TMainDesk* first = Desk(0);
  const QPoint knot = Pixel(1, 1, 0);
  first->MouseDown(Qt::LeftButton, knot, Qt::NoModifier);
  first->MouseUp(Qt::LeftButton, knot, Qt::NoModifier);
  ASSERT_EQ(Project().Knots().Selection().size(), 1u);
  ASSERT_TRUE(WaitSettled(*load));
  ASSERT_TRUE(BringForward(*first));
  EXPECT_TRUE(Above(*first, *Desk(1)));
  EXPECT_TRUE(Above(*load, *first));
}

}  // namespace
}  // namespace tavir::wm
