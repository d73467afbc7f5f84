#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

#include "fakes/told_frame.h"
#include "platform/qt/dialog_runner.h"
#include "platform/qt/info_dlg.h"
#include "platform/qt/window_place.h"

namespace tavir {
namespace {

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The frame where the dialog is when a modal loop would start.
QRect OpenedAt(QDialog& dialog) {
  QRect at;
  ScopedDialogInterceptor take([&at](QDialog& d) {
    at = d.frameGeometry();
    return 0;
  });
  DialogRunner::Run(dialog);
  return at;
}

class WindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GE(Area().height(), 400); }
  // An owner window at a place and size of the screen.
  static void Show(QWidget& owner, const QRect& geometry) {
    owner.setGeometry(geometry);
    owner.show();
    QApplication::processEvents();
  }
};

TEST_F(WindowPlaceTest, ADialogOfAMainWindowOpensCentredOnTheScreen) {
  const QRect area = Area();
  // The strip of tool bars along the top, and a window beside it.
  struct Case {
    const char* name;
    QRect owner;
  };
  const Case cases[] = {
      {"strip", QRect(area.left(), area.top(), area.width(), 90)},
      {"window in a corner", QRect(area.left() + 5, area.top() + 5, 300, 250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget owner;
    Show(owner, c.owner);
    QDialog dialog(&owner);
    dialog.resize(300, 200);
    const QRect at = OpenedAt(dialog);
    EXPECT_EQ(at.size(), QSize(300, 200));
    EXPECT_LE(std::abs(at.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(at.center().y() - area.center().y()), 1);
  }
}

TEST_F(WindowPlaceTest, ADialogOpenedFromADialogOpensOverIt) {
  const QRect area = Area();
  QDialog owner;
  Show(owner, QRect(area.left() + 10, area.top() + 20, 500, 380));
  QDialog dialog(&owner);
  dialog.resize(200, 100);
  const QRect at = OpenedAt(dialog);
  EXPECT_LE(std::abs(at.center().x() - owner.frameGeometry().center().x()), 1);
  EXPECT_LE(std::abs(at.center().y() - owner.frameGeometry().center().y()), 1);
}

TEST_F(WindowPlaceTest, APlacedDialogIsOnlyBroughtIntoSight) {
  const QRect area = Area();
  struct Case {
    const char* name;
    QPoint placed;
    QSize size;
    QPoint opened;
  };
  const Case cases[] = {
      {"inside stays", area.topLeft() + QPoint(40, 50), {200, 100}, area.topLeft() + QPoint(40, 50)},
      {"above and left of the screen", area.topLeft() - QPoint(300, 200), {200, 100}, area.topLeft()},
      {"below and right of it", area.bottomRight() + QPoint(10, 10), {200, 100},
       area.bottomRight() + QPoint(1, 1) - QPoint(200, 100)},
      {"taller than the screen: its top in sight", area.topLeft() + QPoint(0, -50), {200, area.height() + 80},
       area.topLeft()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDialog dialog;
    dialog.resize(c.size);
    dialog.move(c.placed);
    EXPECT_EQ(OpenedAt(dialog).topLeft(), c.opened);
  }
}

TEST_F(WindowPlaceTest, CentreOnScreenSizesAnUnsizedWindowFirst) {
  QDialog dialog;
  dialog.setMinimumSize(260, 140);
  CentreOnScreen(dialog);
  EXPECT_GE(dialog.width(), 260);
  EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - Area().center().y()), 1);
  // Shown, it stays where it was put.
  const QRect placed = dialog.geometry();
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.geometry(), placed);
}

// The frames window managers draw: none, a typical title bar, an odd one.
const QMargins kFrames[] = {QMargins(), QMargins(4, 24, 4, 4), QMargins(1, 20, 1, 5), QMargins(0, 31, 7, 2)};

// As a maximised window stands: the whole frame in the area, touching its top and
// left, as wide as it; the client as high as asked while that fits.
TEST(TopStripRule, TheWholeFrameLiesInsideTheAreaAtItsTopAndFullWidth) {
  for (const QRect area : {QRect(0, 0, 1280, 800), QRect(0, 28, 1920, 1052), QRect(-1280, 40, 1280, 984)}) {
    for (const QMargins frame : kFrames) {
      for (const int height : {87, 145, 5000}) {
        SCOPED_TRACE(QString("area %1,%2 frame %3,%4,%5,%6 height %7")
                         .arg(area.x()).arg(area.y()).arg(frame.left()).arg(frame.top()).arg(frame.right())
                         .arg(frame.bottom()).arg(height).toStdString());
        const QRect client = TopStripGeometry(area, frame, height);
        const QRect outer = client.marginsAdded(frame);
        EXPECT_TRUE(area.contains(outer));
        EXPECT_EQ(outer.topLeft(), area.topLeft());
        EXPECT_EQ(outer.width(), area.width());
        EXPECT_EQ(client.height(), std::min(height, area.height() - frame.top() - frame.bottom()));
      }
    }
  }
}

// A frame that lies partly outside moves in no further than needed; one inside stays.
TEST(FrameInsideRule, AFrameOutsideTheAreaMovesInAsLittleAsNeeded) {
  const QRect area(100, 30, 1000, 700);
  const QMargins frame(4, 24, 4, 4);
  struct Case {
    const char* Name;
    QRect Client;
    QPoint FrameAt;  // where the frame's top-left must come to
  };
  const Case cases[] = {
      {"inside stays", QRect(300, 200, 200, 100), QPoint(296, 176)},
      {"title bar above the area", QRect(300, 30, 200, 100), QPoint(296, 30)},
      {"over the right and bottom edges", QRect(1000, 650, 200, 100), QPoint(1100 - 208, 730 - 128)},
      {"left of it", QRect(50, 200, 200, 100), QPoint(100, 176)},
      {"taller than the area: its title bar in sight", QRect(300, 400, 200, 900), QPoint(296, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QRect moved = FrameInsideArea(c.Client, frame, area);
    EXPECT_EQ(moved.size(), c.Client.size());
    EXPECT_EQ(moved.marginsAdded(frame).topLeft(), c.FrameAt);
  }
}

// The margins a window manager tells once the window is shown: the window is
// placed again with them, at its next event; a window the user then moves stays
// where it is put, and margins that do not change place nothing.
TEST_F(WindowPlaceTest, APlacementIsMadeAgainWhenTheFrameBecomesKnown) {
  const QRect area = Area();
  struct Case {
    const char* Name;
    FramePlacement::Rule Rule;
  };
  const Case cases[] = {{"strip", StandAsTopStrip}, {"window", KeepFrameInside}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget window;
    window.setWindowFlag(Qt::Window);
    window.setGeometry(area.right() - 299, area.top(), 300, 120);  // in the top right corner
    QMargins told;  // nothing told before the window is shown
    FramePlacement& placed = FramePlacement::Place(window, c.Rule);
    placed.Margins = [&told](const QWidget&) { return told; };
    placed.Follow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    told = QMargins(4, 24, 4, 4);
    window.update();  // the paint after the window manager framed it
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.contains(window.geometry().marginsAdded(told)); }))
        << "the frame stays outside";
    const QRect framed = window.geometry();
    EXPECT_EQ(framed.top(), area.top() + 24);
    EXPECT_EQ(framed.right(), area.right() - 4);
    window.setGeometry(framed.translated(30, 60));  // the user drags it
    QApplication::processEvents();
    const QRect moved = window.geometry();
    EXPECT_EQ(moved, framed.translated(30, 60)) << "a move by the user is kept";
    window.update();
    QApplication::processEvents();
    EXPECT_EQ(window.geometry(), moved);
  }
}

// While a window manager frames a window it may report the window elsewhere for
// a moment (at the screen's top-left corner while it reparents it). The
// placement made again for the frame starts from where the program put the
// window, not from that report: a centred window stands centred, frame and all;
// a window placed by a move stands where it was put. A move reported once the
// frame is known (the user's drag) is kept.
TEST_F(WindowPlaceTest, AWindowReportedElsewhereWhileItIsFramedStandsWhereItWasPut) {
  const QRect area = Area();
  const QPoint putAt = area.topLeft() + QPoint(150, 120);  // room for the frame
  struct Case {
    const char* Name;
    std::function<void(QWidget&)> Place;
    std::function<bool(const QWidget&)> StandsRight;
  };
  const auto framed = [](const QWidget& w) { return w.geometry().marginsAdded(test::kToldFrame); };
  const Case cases[] = {
      {"centred on the screen", [](QWidget& w) { Centre(w, CentreIn::WorkArea); },
       [&](const QWidget& w) {
         return std::abs(framed(w).center().x() - area.center().x()) <= 1 &&
                std::abs(framed(w).center().y() - area.center().y()) <= 1;
       }},
      {"a message box as it opens", [](QWidget& w) { PlaceOnOpening(w); },
       [&](const QWidget& w) {
         return std::abs(framed(w).center().x() - area.center().x()) <= 1 &&
                std::abs(framed(w).center().y() - area.center().y()) <= 1;
       }},
      {"placed by a move",
       [&](QWidget& w) {
         w.setGeometry(QRect(putAt, w.size()));
         PlaceOnOpening(w);
       },
       [&](const QWidget& w) { return w.geometry().topLeft() == putAt; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QDialog window;
    window.setFixedSize(300, 160);
    c.Place(window);
    FramePlacement* placement = FramePlacement::Of(window);
    ASSERT_NE(placement, nullptr);
    QMargins told;  // nothing told before the window is framed
    placement->Margins = [&told](const QWidget&) { return told; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect put = window.geometry();
    // The window system reports the window at the screen's top-left corner ...
    const QPoint corner = area.topLeft() + QPoint(10, 10);
    window.windowHandle()->setPosition(corner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry().topLeft() == corner; }));
    // ... and then tells the frame.
    told = test::kToldFrame;
    window.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.StandsRight(window); }))
        << "the frame stands at " << framed(window).x() << "," << framed(window).y() << ", put at " << put.x()
        << "," << put.y();
    EXPECT_TRUE(area.contains(framed(window)));
    // The user's drag, reported once the frame is known, is kept.
    const QPoint dragged = window.geometry().topLeft() + QPoint(40, 30);
    window.windowHandle()->setPosition(dragged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry().topLeft() == dragged; }));
    window.update();
    QApplication::processEvents();
    EXPECT_EQ(window.geometry().topLeft(), dragged);
  }
}

// A window the program places itself fits the area it has to stand in: where it
// is asked when whole there, else moved in no further than needed; made smaller
// only when larger than the area, and never below its minimum (its title bar
// then in sight).
TEST(FitFrameRule, AWindowIsMadeSmallerOnlyWhenLargerThanTheArea) {
  const QRect area(0, 100, 800, 500);
  const QMargins frame(4, 24, 4, 4);
  struct Case {
    const char* Name;
    QPoint FrameAt;
    QSize Size, Minimum;
    QRect Client;
  };
  const Case cases[] = {
      {"whole where asked", {50, 120}, {300, 200}, {}, {54, 144, 300, 200}},
      {"over the bottom: moved up", {50, 500}, {300, 200}, {}, {54, 600 - 228 + 24, 300, 200}},
      {"over the right: moved left", {700, 120}, {300, 200}, {}, {800 - 308 + 4, 144, 300, 200}},
      {"taller than the area: shortened", {0, 100}, {300, 900}, {}, {4, 124, 300, 500 - 28}},
      {"never below its minimum", {0, 300}, {300, 900}, {300, 600}, {4, 124, 300, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FitFrame(c.FrameAt, c.Size, c.Minimum, frame, area), c.Client);
  }
}

// The next window of a cascade: a step right and down from the one before, or at
// the top-left of the area when that step would not leave it whole there.
TEST(CascadeRule, TheNextWindowStepsRightAndDownOrStartsAgainAtTheTopLeft) {
  const QRect area(0, 100, 800, 500);
  const QSize frame(300, 200);
  struct Case {
    const char* Name;
    QRect Previous;
    QPoint Next;
  };
  const Case cases[] = {
      {"a step right and down", {10, 110, 300, 200}, {34, 134}},
      {"the step leaves the area at the bottom", {10, 390, 300, 200}, {0, 100}},
      {"the step leaves it at the right", {480, 110, 300, 200}, {0, 100}},
      {"the step just fits", {476, 376, 300, 200}, {500, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CascadeStep(c.Previous, frame, 24, area), c.Next);
  }
}

// A window the program opens by itself stands below the strip, however high the
// strip: the two-bar progress box opens centred in the work area below the
// strip's frame, its own frame whole there. A window that is not a strip (a
// dialog at the top of the screen) leaves the area free.
TEST_F(WindowPlaceTest, TheProgressBoxOpensBelowTheStripHoweverHighTheStrip) {
  const QRect area = Area();
  QDialog notAStrip;
  Show(notAStrip, QRect(area.left() + 100, area.top() + 40, 200, area.height() - 80));
  for (const int height : {60, area.height() / 2}) {
    SCOPED_TRACE(height);
    QMainWindow strip;
    strip.setFixedHeight(height);
    FramePlacement::Place(strip, StandAsTopStrip);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    ASSERT_TRUE(test::TellFrame(strip));
    ASSERT_TRUE(test::StandsAsTopStrip(strip));
    QRect free = area;
    free.setTop(strip.geometry().marginsAdded(test::kToldFrame).bottom() + 1);
    EXPECT_EQ(FreeArea(notAStrip), free);
    TInfoDlgForm box;
    box.ShowModeless();
    ASSERT_TRUE(test::TellFrame(box));
    const QRect frame = box.geometry().marginsAdded(test::kToldFrame);
    EXPECT_TRUE(free.contains(frame)) << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << ", the strip ends at " << free.top();
    EXPECT_LE(std::abs(frame.center().x() - free.center().x()), test::kToldFrame.left());
    EXPECT_LE(std::abs(frame.center().y() - free.center().y()), test::kToldFrame.top());
  }
}

// A strip of tool bars kept by StripRows: the bars given, each holding
// `buttons` buttons of a fixed width.
class StripOfBars : public ::testing::Test {
 protected:
  void Build(const std::vector<int>& buttons, int buttonWidth) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      auto* bar = new QToolBar(QString("Bar%1").arg(i), &strip);
      bar->setObjectName(QString("Bar%1").arg(i));
      for (int b = 0; b < buttons[i]; ++b) {
        auto* button = new QToolButton(bar);
        button->setText(QString::number(b));
        button->setFixedSize(buttonWidth, 24);
        bar->addWidget(button);
      }
      strip.addToolBar(Qt::TopToolBarArea, bar);
      bars.push_back(bar);
    }
    rows = new StripRows(strip, bars);
  }
  // The width the rows have: the work area's, less the frame.
  static int RowWidth() { return Area().width() - test::kToldFrame.left() - test::kToldFrame.right(); }
  int BarsBottom() const {
    int bottom = 0;
    for (const QToolBar* bar : bars)
      if (!bar->isHidden()) bottom = std::max(bottom, bar->geometry().bottom() + 1);
    return bottom;
  }
  // The row of each bar, from 0, as the bars stand.
  std::vector<int> Rows() const {
    std::vector<int> rowOf;
    int row = 0, top = bars.empty() ? 0 : bars.front()->y();
    for (const QToolBar* bar : bars) {
      if (bar->y() > top) ++row, top = bar->y();
      rowOf.push_back(row);
    }
    return rowOf;
  }

  QMainWindow strip;
  std::vector<QToolBar*> bars;
  StripRows* rows = nullptr;
};

// Before the strip is ever placed (a window not yet shown is as wide as Qt makes
// it), its rows are those of the width it will stand at across the screen.
TEST_F(StripOfBars, TheRowsAreThoseOfTheWorkAreaBeforeTheFirstPlacement) {
  // Three bars fit a row of the work area's width, a fourth does not.
  const int button = RowWidth() / 14;
  Build({4, 4, 4, 4}, button);
  strip.resize(RowWidth() / 3, 100);
  rows->Update();
  EXPECT_FALSE(strip.toolBarBreak(bars[1]));
  EXPECT_FALSE(strip.toolBarBreak(bars[2]));
  EXPECT_TRUE(strip.toolBarBreak(bars[3]));
  FramePlacement::Place(strip, StandAsTopStrip);
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  ASSERT_TRUE(test::TellFrame(strip));
  EXPECT_EQ(Rows(), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(strip.height(), BarsBottom());
}

// With both strips shown (each program's, and the other's as tests show them in
// one process), the free area starts below the lower strip's frame, whichever
// was made first; a strip that is hidden leaves its room free.
TEST_F(WindowPlaceTest, TheFreeAreaStartsBelowTheLowerOfTwoStrips) {
  const QRect area = Area();
  for (const bool tallFirst : {true, false}) {
    SCOPED_TRACE(tallFirst ? "the taller strip made first" : "the shorter strip made first");
    QMainWindow first, second;
    QMainWindow& tall = tallFirst ? first : second;
    QMainWindow& shorter = tallFirst ? second : first;
    tall.setFixedHeight(140);
    shorter.setFixedHeight(60);
    for (QMainWindow* strip : {&first, &second}) {
      FramePlacement::Place(*strip, StandAsTopStrip);
      strip->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(strip));
      ASSERT_TRUE(test::TellFrame(*strip));
    }
    QDialog window;
    EXPECT_EQ(FreeArea(window).top(), tall.geometry().marginsAdded(test::kToldFrame).bottom() + 1);
    EXPECT_EQ(FreeArea(window).bottom(), area.bottom());
    tall.hide();
    EXPECT_EQ(FreeArea(window).top(), shorter.geometry().marginsAdded(test::kToldFrame).bottom() + 1);
  }
}

// A window is a strip when its rule places it as one, however the rule is given
// (wrapped in a rule of the window's own too); given another rule, it no longer
// is one.
TEST_F(WindowPlaceTest, AWindowIsAStripWhileItsRulePlacesItAsOne) {
  const QRect area = Area();
  QMainWindow strip;
  strip.setFixedHeight(90);
  int runs = 0;
  FramePlacement::Place(strip, [&runs](QWidget& window, const QMargins& frame, const QRect& workArea) {
    ++runs;
    StandAsTopStrip(window, frame, workArea);
  });
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  ASSERT_TRUE(test::TellFrame(strip));
  EXPECT_GT(runs, 0);
  ASSERT_NE(FramePlacement::Of(strip), nullptr);
  EXPECT_TRUE(FramePlacement::Of(strip)->IsTopStrip());
  QDialog window;
  EXPECT_EQ(FreeArea(window).top(), strip.geometry().marginsAdded(test::kToldFrame).bottom() + 1);
  FramePlacement::Place(strip, KeepFrameInside);
  EXPECT_FALSE(FramePlacement::Of(strip)->IsTopStrip());
  EXPECT_EQ(FreeArea(window), area);
}

TEST_F(WindowPlaceTest, FitTitleMakesRoomForTheWholeTitle) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Введите новую единицу измерения: и ещё немного текста"));
  FitTitle(dialog);
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  EXPECT_GT(dialog.minimumWidth(), QFontMetrics(font).horizontalAdvance(dialog.windowTitle()));
  // A window already wider keeps its own minimum.
  QDialog wide;
  wide.setMinimumWidth(2000);
  FitTitle(wide);
  EXPECT_EQ(wide.minimumWidth(), 2000);
}

TEST_F(WindowPlaceTest, EveryDialogRunIsWideEnoughForItsWholeTitle) {
  // A dialog whose controls are narrower than its title, one sized by its maker,
  // and one of fixed size: the window manager would elide each title.
  const QString title = QStringLiteral("Напряжения в элементе и ещё немного текста заголовка");
  QDialog narrow;
  QDialog sized;
  sized.resize(120, 80);
  QDialog fixed;
  fixed.setFixedSize(100, 60);
  for (QDialog* d : {&narrow, &sized, &fixed}) {
    d->setWindowTitle(title);
    int width = 0;
    {
      ScopedDialogInterceptor look([&width](QDialog& shown) {
        width = shown.width();
        return static_cast<int>(QDialog::Rejected);
      });
      DialogRunner::Run(*d);
    }
    EXPECT_GE(width, TitleWidth(*d));
    EXPECT_GE(TitleWidth(*d), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title));
  }
  EXPECT_EQ(fixed.minimumWidth(), fixed.maximumWidth()) << "a fixed dialog stays fixed";
  EXPECT_EQ(fixed.height(), 60);
}

}  // namespace
}  // namespace tavir
