#pragma once
// "Провести сечение" as a user makes it: the command, then a line dragged with
// the mouse across the middle of the plan (view 0), from near its left edge to
// near its right; the section view opens at the release.
#include <gtest/gtest.h>

#include <QTest>

#include "viewer/qt/calc_desks.h"
#include "viewer/qt/dm_main_out.h"
#include "viewer/qt/rs_output.h"

namespace tavir::calctest {

inline void DrawSectionAcrossPlan(TDM_OutMain& dm, TRSFormOut& form) {
  TDeskForm* plan = form.Desks().DeskOfView(0);
  ASSERT_NE(plan, nullptr);
  form.Windows().SetCurrent(0);
  dm.Run("AcService_Section");
  const TGraphWindow& view = form.Windows().Items(0);
  const int y = view.Height() / 2;
  QTest::mousePress(plan->PaintBox(), Qt::LeftButton, {}, QPoint(10, y));
  QTest::mouseMove(plan->PaintBox(), QPoint(view.Width() / 3, y));
  QTest::mouseRelease(plan->PaintBox(), Qt::LeftButton, {}, QPoint(view.Width() - 10, y));
}

}  // namespace tavir::calctest
