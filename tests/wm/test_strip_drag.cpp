// The main strips under a real window manager. Dragging the strip's bottom
// border down, as a user does, three times by 200 pixels resizes nothing: the
// strip tells the window manager its size as fixed, so the X window keeps the
// bars' height, the server and the program agree on it, and the desk below
// neither moves nor shrinks. An ordinary window first shows that the drag made
// here is one the window manager answers.
#include <QScreen>
#include <QToolButton>

#include "platform/qt/window_place.h"
#include "wm/wm_fixtures.h"

namespace tavir::wm {
namespace {

constexpr int kDrags = 3;
constexpr int kDragBy = 200;

TEST(WindowManagerDrag, TheDragResizesAnOrdinaryWindow) {
  ASSERT_TRUE(SessionRuns());
  QWidget window;
  window.setWindowTitle("Окно");
  window.setGeometry(200, 40, 400, 100);
  window.show();
  ASSERT_TRUE(WaitSettled(window));
  const QRect before = XGeometry(window.winId());
  for (int drag = 1; drag <= kDrags; ++drag) {
    SCOPED_TRACE(drag);
    ASSERT_TRUE(DragBottomBorder(window.winId(), kDragBy));
    const int height = before.height() + drag * kDragBy;
    EXPECT_TRUE(WaitFor([&] { return XGeometry(window.winId()).height() == height && window.height() == height; }))
        << "the server has " << Text(XGeometry(window.winId())) << ", the program " << Text(window.geometry())
        << ", " << height << " high expected";
  }
}

// Three drags of the strip's bottom border; the strip and the desk below as
// they stood.
void ExpectTheStripHoldsAgainstDrags(QMainWindow& strip, QWidget& desk) {
  ASSERT_TRUE(WaitSettled(strip)) << "the strip is not framed: " << Text(XGeometry(strip.winId()));
  ASSERT_TRUE(WaitSettled(desk)) << "the desk is not framed: " << Text(XGeometry(desk.winId()));
  // A maximised window as the window manager frames it: the whole frame at the
  // top of the work area, as wide as it.
  const QRect area = strip.screen()->availableGeometry();
  const QRect frame = XFrame(strip.winId());
  EXPECT_EQ(frame.topLeft(), area.topLeft()) << Text(frame);
  EXPECT_EQ(frame.width(), area.width()) << Text(frame);
  const int height = BarsBottom(strip);
  ASSERT_EQ(XGeometry(strip.winId()).height(), height);
  const QRect desked = XGeometry(desk.winId());
  EXPECT_GT(XFrame(desk.winId()).top(), frame.bottom()) << "the desk stands below the strip";
  for (int drag = 1; drag <= kDrags; ++drag) {
    SCOPED_TRACE(drag);
    ASSERT_TRUE(DragBottomBorder(strip.winId(), kDragBy));
    // The program answers what the window manager did, until the two agree.
    EXPECT_TRUE(WaitFor([&] { return XGeometry(strip.winId()) == strip.geometry(); }))
        << "the server has " << Text(XGeometry(strip.winId())) << ", the program " << Text(strip.geometry());
    EXPECT_EQ(XGeometry(strip.winId()).height(), height) << "the strip is as high as its bars";
    EXPECT_EQ(strip.height(), height);
    EXPECT_EQ(XGeometry(desk.winId()), desked)
        << "the desk below neither moves nor shrinks: " << Text(XGeometry(desk.winId()));
    EXPECT_EQ(desk.geometry(), desked);
  }
}

TEST_F(EditorUnderWm, TheStripStaysAStripWhenItsBorderIsDragged) {
  NewTask(6, 4);
  ASSERT_NE(Desk(0), nullptr);
  ExpectTheStripHoldsAgainstDrags(Main(), *Desk(0));
}

TEST_F(CalcUnderWm, TheStripStaysAStripWhenItsBorderIsDragged) {
  ASSERT_TRUE(Open(calctest::Example("plate_simply_supported.tps")));
  Static();
  ASSERT_NE(Desk(0), nullptr);
  ExpectTheStripHoldsAgainstDrags(form, *Desk(0));
}

// At 1024 × 768 the analysis program's bars stand in rows no wider than the
// screen: none hides buttons behind its "»" (whose popup grew the strip for
// good), and the strip, as the server has it, is as high as its bars; so it
// stays as the bars grow with a larger font and shrink back.
TEST_F(CalcUnderWm, TheStripIsAsHighAsItsBarsWithEveryBarWhole) {
  const auto expectWhole = [this](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(WaitSettled(form));
    const int height = BarsBottom(form);
    EXPECT_TRUE(WaitFor([&] { return XGeometry(form.winId()).height() == height; }))
        << "the server has " << Text(XGeometry(form.winId())) << ", the bars end at " << height;
    EXPECT_EQ(form.height(), height);
    for (const QToolBar* bar : form.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
      const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
      EXPECT_TRUE(overflow == nullptr || overflow->isHidden()) << bar->objectName().toStdString() << " hides buttons";
      EXPECT_LE(bar->geometry().right() + 1, form.width()) << bar->objectName().toStdString();
    }
  };
  ASSERT_EQ(form.screen()->size(), QSize(1024, 768));
  expectWhole("as shown");
  calctest::GrowAndShrinkTheBars(form, expectWhole);
}

// A window manager that frames a window where it stands (the window keeps its
// place, the frame is drawn around it) sends it no move or resize: the frame's
// margins are read from the native window all the same, so the window's
// placement knows its frame as the server has it.
TEST(WindowManagerFrame, TheMarginsOfAWindowFramedWhereItStandsAreKnown) {
  ASSERT_TRUE(SessionRuns());
  QWidget window;
  window.setWindowTitle("Окно");
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  window.setGeometry(QRect(area.center() - QPoint(200, 100), QSize(400, 200)));  // room for any frame
  window.show();
  // Read before the window manager framed it, as a placement reads them when the
  // window is shown.
  EXPECT_TRUE(FrameMargins(window).isNull());
  ASSERT_TRUE(WaitFor([&] { return !XFrameExtents(window.winId()).isNull(); })) << "the window was not framed";
  const QMargins extents = XFrameExtents(window.winId());
  EXPECT_TRUE(WaitFor([&] { return FrameMargins(window) == extents; }))
      << "known " << FrameMargins(window).top() << " of " << extents.top() << " at the top";
  EXPECT_EQ(window.geometry().marginsAdded(FrameMargins(window)), XFrame(window.winId()));
}

}  // namespace
}  // namespace tavir::wm
