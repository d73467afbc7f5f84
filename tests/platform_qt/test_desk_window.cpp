// The desk window both programs derive their desks from, with a desk of its own
// that draws nothing: the rule that keeps a desk clear of the main strip, and the
// actions a desk puts off until after the event it handles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>
#include <memory>
#include <vector>

#include "fakes/told_frame.h"
#include "platform/qt/desk_window.h"
#include "platform/qt/window_place.h"

namespace tavir {
namespace {

class PlainDesk : public DeskWindow {
 public:
  explicit PlainDesk(QSize minimum, const QString& kind = "PlainDesk", QSize size = QSize(500, 500))
      : DeskWindow(Layout(minimum, kind, size), nullptr, nullptr) {
    SetPictureSize(800, 600);
  }
  using DeskWindow::AfterEvent;

 private:
  static DeskWindowLayout Layout(QSize minimum, const QString& kind, QSize size) {
    DeskWindowLayout layout;
    layout.Name = kind;
    layout.Size = size;
    layout.MinimumSize = minimum;
    layout.ScrollName = "Scroll";
    layout.PictureName = "Picture";
    layout.StatusName = "Status";
    layout.PanelWidths = {200, 50};
    return layout;
  }
  void DrawPicture(Canvas&) override {}
  void PictureMouseDown(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) override {}
  void PictureMouseMove(QPoint, Qt::KeyboardModifiers) override {}
  void PictureMouseUp(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) override {}
};

// A desk moved up over the strip goes below it, frame and all, and gives up what
// lay under the strip, never below its own minimum nor below 100 pixels.
TEST(DeskWindow, KeepsClearOfTheMainStripNeverSmallerThanItsMinimum) {
  struct Case {
    QSize Minimum;
    int Height;  // the desk's height asked for
    int Floor;   // the height it keeps at the least; 0: it gives up the strip's whole height
  };
  QWidget strip;
  strip.setWindowFlag(Qt::Window);
  strip.setGeometry(0, 0, 700, 300);
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  // The strip's title bar and borders are the strip's too.
  const QRect stripFrame = strip.frameGeometry();
  for (const Case c : {Case{QSize(), 520, 0}, Case{QSize(), 350, 100}, Case{QSize(400, 400), 520, 400}}) {
    SCOPED_TRACE(c.Height);
    PlainDesk desk(c.Minimum);
    desk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
    desk.SetMainForm(&strip);
    desk.move(desk.x(), strip.y());
    desk.resize(desk.width() + 10, c.Height);  // a resize runs the rule
    QApplication::processEvents();
    EXPECT_GE(desk.y(), stripFrame.bottom() + 1);
    EXPECT_EQ(desk.height(), c.Floor > 0 ? c.Floor : c.Height - stripFrame.height());
  }
}

// Shown the first time, a desk opens below the strip, whole on the screen: the
// first of its kind centred in the free area, each next one a step right and down
// (a title bar's height) from the desk of its kind opened last and still shown,
// back at the free area's top-left when that step would leave the screen; a desk
// of another kind starts a cascade of its own.
TEST(DeskWindow, DesksOfAKindOpenCascadedBelowTheStrip) {
  QMainWindow strip;
  strip.setFixedHeight(80);
  FramePlacement::Place(strip, StandAsTopStrip);
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  ASSERT_TRUE(test::TellFrame(strip));
  QRect free = strip.screen()->availableGeometry();
  free.setTop(strip.geometry().marginsAdded(test::kToldFrame).bottom() + 1);
  const int step = test::kToldFrame.top();
  const QSize size(300, 160);
  std::vector<std::unique_ptr<PlainDesk>> desks;
  // Opens a desk of a kind and tells it its frame; its frame.
  auto open = [&](const QString& kind) {
    desks.push_back(std::make_unique<PlainDesk>(QSize(), kind, size));
    desks.back()->show();
    EXPECT_TRUE(test::TellFrame(*desks.back()));
    const QRect frame = desks.back()->geometry().marginsAdded(test::kToldFrame);
    EXPECT_TRUE(free.contains(frame)) << "frame at " << frame.x() << "," << frame.y();
    return frame;
  };
  const QRect first = open("PlainDesk");
  EXPECT_LE(std::abs(first.center().x() - free.center().x()), step);
  EXPECT_LE(std::abs(first.center().y() - free.center().y()), step);
  const QRect second = open("PlainDesk");
  EXPECT_EQ(second.topLeft(), first.topLeft() + QPoint(step, step));
  const QRect other = open("OtherDesk");
  EXPECT_EQ(other.topLeft(), first.topLeft()) << "another kind starts its own cascade";
  desks[1]->hide();
  const QRect third = open("PlainDesk");
  EXPECT_EQ(third.topLeft(), second.topLeft()) << "the last one still shown is the first";
  // On down the screen until a step would leave it: the next starts at the top-left.
  QRect last = third;
  bool startedAgain = false;
  for (int i = 0; i < 100 && !startedAgain; ++i) {
    const QRect next = open("PlainDesk");
    startedAgain = next.topLeft() == free.topLeft();
    if (!startedAgain) {
      EXPECT_EQ(next.topLeft(), last.topLeft() + QPoint(step, step));
    }
    last = next;
  }
  EXPECT_TRUE(startedAgain);
}

// What a desk puts off (a message of a paint event) runs once the event is over,
// and not at all when the desk is gone by then.
TEST(DeskWindow, AnActionAfterTheEventRunsLaterAndNotForAGoneDesk) {
  auto desk = std::make_unique<PlainDesk>(QSize());
  int ran = 0;
  desk->AfterEvent([&ran] { ++ran; });
  EXPECT_EQ(ran, 0) << "not inside the event that asked for it";
  QApplication::processEvents();
  EXPECT_EQ(ran, 1);
  desk->AfterEvent([&ran] { ++ran; });
  desk.reset();
  QApplication::processEvents();
  EXPECT_EQ(ran, 1);
}

// A status panel keeps its laid-out width for a short text and grows for a long
// one, so that the end of what it says is not cut off.
TEST(DeskWindow, AStatusPanelShowsItsWholeText) {
  PlainDesk desk(QSize(), "Panels", QSize(700, 300));
  desk.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
  auto* panel = desk.findChild<QLabel*>("Status_Panel0");
  ASSERT_NE(panel, nullptr);
  desk.SetStatusText(0, QStringLiteral("X=1, Y=2"));
  QApplication::processEvents();
  EXPECT_EQ(panel->width(), 200);
  const QString text = QStringLiteral("Изолинии нормальных напряжений Sx. Поле постоянно: 1000");
  desk.SetStatusText(0, text);
  QApplication::processEvents();
  EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(text));
  EXPECT_EQ(desk.StatusText(0), text);
}

}  // namespace
}  // namespace tavir
