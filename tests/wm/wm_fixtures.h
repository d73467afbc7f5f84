#pragma once
// The two programs as their GUI tests build them, on the session's display: a
// session that did not start fails each test, saying why.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <string>

#include "editor_qt/edit_fixture.h"
#include "viewer_qt/calc_fixture.h"
#include "wm/x_session.h"

namespace tavir::wm {

inline ::testing::AssertionResult SessionRuns() {
  if (SessionFailure().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << SessionFailure();
}

// The editor started as its entry starts it.
class EditorUnderWm : public test::EditorFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SessionRuns());
    EditorFixture::SetUp();
  }
};

// The analysis program with its strip shown as its entry shows it.
class CalcUnderWm : public calctest::CalcFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SessionRuns());
    form.ShowAsStrip();
  }
};

// Where a strip's shown bars end.
inline int BarsBottom(const QMainWindow& strip) {
  int bottom = 0;
  for (const QToolBar* bar : strip.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (!bar->isHidden()) bottom = std::max(bottom, bar->geometry().bottom() + 1);
  return bottom;
}

inline std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The work area below the strip's frame as the server has it.
inline QRect FreeBelow(const QWidget& strip) {
  QRect free = strip.screen()->availableGeometry();
  free.setTop(XFrame(strip.winId()).bottom() + 1);
  return free;
}

}  // namespace tavir::wm
