// A result view sized to the room below the strip before its frame was known (a
// window manager tells it only once the window is shown) no longer fits once it
// is: it is made smaller, its whole frame, title bar and status bar on the screen
// below the strip, not moved up to leave its bottom off the screen.
#include <QScreen>
#include <QTest>

#include "calc_fixture.h"
#include "fakes/told_frame.h"

namespace tavir::calctest {
namespace {

TEST_F(CalcFixture, AResultViewAsHighAsTheRoomIsMadeSmallerWhenItsFrameIsTold) {
  form.ShowAsStrip();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(test::TellFrame(form));
  QRect free = form.screen()->availableGeometry();
  free.setTop(form.geometry().marginsAdded(test::kToldFrame).bottom() + 1);
  ASSERT_TRUE(Open(Example("plate_clamped.tps")));
  TDeskForm* desk = Desk(0);
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(desk->isVisible());
  // The whole room, as a placement that knows no frame yet gives it.
  desk->setGeometry(QRect(free.topLeft(), QSize(desk->width(), free.height())));
  ASSERT_TRUE(test::TellFrame(*desk));
  const QRect frame = desk->geometry().marginsAdded(test::kToldFrame);
  EXPECT_TRUE(free.contains(frame)) << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                    << frame.height() << ", the room " << free.y() << " to " << free.bottom();
  EXPECT_EQ(frame.height(), free.height()) << "as high as the room, no smaller";
}

}  // namespace
}  // namespace tavir::calctest
