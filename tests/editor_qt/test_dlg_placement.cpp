// Where the editor's dialogs open: the modal ones centred on the screen, the
// title bar in sight, the load window beside the editing window it serves; and
// the two small forms, the unit input dialog and the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "editor/qt/dlg_param.h"
#include "editor/qt/dlg_support.h"
#include "editor/qt/edit_desk_form.h"
#include "editor_qt/edit_fixture.h"
#include "fakes/told_frame.h"
#include "platform/qt/window_place.h"

namespace tavir::test {
namespace {

class PlacementTest : public EditorFixture {
 protected:
  // Centred on the screen's work area (to the few pixels a layout may still
  // settle by when shown), the frame inside it.
  static void ExpectCentredOnScreen(const QWidget& w, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    const QRect area = WorkArea(w);
    ASSERT_FALSE(area.isEmpty());
    const QRect frame = w.frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 3) << frame.x() << "," << frame.y();
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 3) << frame.x() << "," << frame.y();
    EXPECT_GE(frame.top(), area.top());
    EXPECT_GE(frame.left(), area.left());
  }
};

TEST_F(PlacementTest, ModalDialogsOpenCentredOnTheScreenClearOfTheStrip) {
  // The strip of tool bars along the top of the screen owns them all.
  ASSERT_TRUE(Main().isVisible());
  ASSERT_LT(Main().frameGeometry().height(), WorkArea(Main()).height() / 2);
  {
    DialogScript script;
    script.Answers.push_back(QMessageBox::Ok);
    script.Dialogs.push_back([this](QDialog& d) {
      EXPECT_EQ(d.objectName(), "NewTaskDlg");
      ExpectCentredOnScreen(d, "Новая задача");
      d.reject();
      return d.result();
    });
    Run("acFileNew");
    EXPECT_TRUE(script.Dialogs.empty());
  }
  NewTask(6, 4);
  struct Case {
    const char* action;
    const char* form;
  };
  for (const Case& c : {Case{"acFormatCharacteristic", "MaterialForm"}, Case{"acRests_ChoiceRest", "SuppForm"},
                        Case{"acServiceParam", "ParamForm"}, Case{"acHelpAbout", "AboutBox"}}) {
    DialogScript script;
    script.Dialogs.push_back([this, &c](QDialog& d) {
      EXPECT_EQ(d.objectName(), c.form);
      ExpectCentredOnScreen(d, QString::fromLatin1(c.form));
      d.reject();
      return d.result();
    });
    Run(c.action);
    EXPECT_TRUE(script.Dialogs.empty()) << c.action;
  }
}

// "Нагрузка", the one modeless dialog, shown by the load modes: it opens beside
// the editing window it serves, below the strip, so that the clicks and frames
// meant for that window's knots land on the window, not on it; to the window's
// right where there is room there, else to its left.
TEST_F(PlacementTest, TheLoadWindowOpensBesideTheEditingWindow) {
  NewTask(6, 4);
  ASSERT_TRUE(TellFrame(Main()));
  TMainDesk* desk = Desk(0);
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(TellFrame(*desk));
  QRect free = WorkArea(*desk);
  free.setTop(Main().geometry().marginsAdded(kToldFrame).bottom() + 1);
  struct Case {
    const char* where;
    bool deskLeft;  // the desk at the free area's left edge, else at its right edge
  };
  for (const Case c : {Case{"room on the right", true}, Case{"room on the left only", false}}) {
    SCOPED_TRACE(c.where);
    // A user made the window small enough to leave room beside it.
    const QSize size = desk->minimumSize();
    const int x = c.deskLeft ? free.left() + kToldFrame.left() : free.right() - kToldFrame.right() - size.width() + 1;
    desk->setGeometry(QRect(QPoint(x, free.top() + kToldFrame.top()), size));
    const QRect deskFrame = desk->geometry().marginsAdded(kToldFrame);
    ASSERT_TRUE(free.contains(deskFrame));
    Run("acForceConcentrate");
    QPointer<TForcesForm> form = Dm().ForcesForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    ASSERT_TRUE(TellFrame(*form));
    const QRect frame = form->geometry().marginsAdded(kToldFrame);
    ASSERT_LE(frame.width(), free.width() - deskFrame.width()) << "the test's room is too small";
    EXPECT_TRUE(free.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_FALSE(frame.intersects(deskFrame));
    if (c.deskLeft)
      EXPECT_EQ(frame.left(), deskFrame.right() + 1);
    else
      EXPECT_EQ(frame.right(), deskFrame.left() - 1);
    EXPECT_EQ(frame.top(), deskFrame.top());
    Run("acModeEdit");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the load window goes with its mode";
  }
}

// A pick in another editing window takes the load window along: it belongs to
// the window it serves now (it stays above that one), shown where it stood.
TEST_F(PlacementTest, APickInAnotherEditingWindowTakesTheLoadWindowAlong) {
  MeshedPlate();
  Run("acWinNew");
  Drag(0, 0, 3, 2);
  ASSERT_EQ(Commands().Windows().Count(), 2);
  ASSERT_EQ(Supervisor().CurrentWindow, 1);
  Run("acForceConcentrate");
  QPointer<TForcesForm> form = Dm().ForcesForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), Desk(1));
  const QRect at = form->geometry();
  TMainDesk* first = Desk(0);
  ASSERT_NE(first, nullptr);
  first->show();
  const QPoint knot = Pixel(1, 1, 0);
  first->MouseDown(Qt::LeftButton, knot, Qt::NoModifier);
  first->MouseUp(Qt::LeftButton, knot, Qt::NoModifier);
  ASSERT_EQ(Supervisor().CurrentWindow, 0);
  EXPECT_EQ(Project().Knots().Selection().size(), 1u);
  ASSERT_EQ(Dm().ForcesForm(), form.data()) << "the same load window, with what was typed into it";
  EXPECT_EQ(form->parentWidget(), first);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isWindow());
  EXPECT_EQ(form->geometry(), at);
}

// A window manager elides a title wider than its window: every dialog the
// editor's commands open is at least as wide as its whole title, the modeless
// load dialog too.
TEST_F(PlacementTest, EveryDialogIsWideEnoughForItsWholeTitle) {
  std::vector<std::string> seen;
  const auto measure = [&seen](QDialog& d) {
    seen.push_back(d.objectName().toStdString());
    EXPECT_GE(d.width(), TitleWidth(d)) << d.windowTitle().toStdString();
    d.reject();
    return d.result();
  };
  {
    DialogScript script;
    script.Answers.push_back(QMessageBox::Ok);
    script.Dialogs.push_back(measure);
    Run("acFileNew");
  }
  NewTask(6, 4);
  for (const char* action : {"acFormatCharacteristic", "acRests_ChoiceRest", "acServiceParam", "acHelpAbout",
                             "acFileOpen"}) {
    DialogScript script;
    script.Dialogs.push_back(measure);
    Run(action);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"NewTaskDlg", "MaterialForm", "SuppForm", "ParamForm", "AboutBox",
                                            "OpenDialog"}));
  Run("acForceConcentrate");
  TForcesForm* form = Dm().ForcesForm();
  ASSERT_NE(form, nullptr);
  EXPECT_GE(form->width(), TitleWidth(*form)) << form->windowTitle().toStdString();
}

// Параметры › Единицы › Добавить: Russian buttons and a window wide enough for the
// whole title beside the title bar's icon and buttons.
TEST_F(PlacementTest, TheUnitInputDialogAddsAUnitUnderItsWholeTitle) {
  DialogScript script;
  QStringList units;
  int unitDialogs = 0;
  const auto addUnit = [&](QDialog& params, const char* item, const QString& typed, bool ok) {
    script.Dialogs.push_front([&, typed, ok](QDialog& d) {
      ++unitDialogs;
      auto& dlg = static_cast<TAddStringDLG&>(d);
      EXPECT_EQ(dlg.objectName(), "AddStringDLG");
      const QString title = QStringLiteral("Введите новую единицу измерения:");
      EXPECT_EQ(dlg.windowTitle(), title);
      EXPECT_EQ(dlg.Label1->text(), title);
      EXPECT_EQ(dlg.OKBtn->text(), "ОК");
      EXPECT_EQ(dlg.CancelBtn->text(), "Отменить");
      QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
      titleFont.setBold(true);
      const int bar = dlg.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dlg);
      EXPECT_GE(dlg.width(), QFontMetrics(titleFont).horizontalAdvance(title) + 3 * bar);
      EXPECT_GE(dlg.Label1->width(), dlg.Label1->fontMetrics().horizontalAdvance(title));
      ExpectCentredOnScreen(dlg, "AddStringDLG");
      dlg.Edit1->setText(typed);
      (ok ? dlg.OKBtn : dlg.CancelBtn)->click();
      return dlg.result();
    });
    params.findChild<QAction*>(QString::fromLatin1(item))->trigger();
  };
  script.Dialogs.push_back([&](QDialog& d) {
    auto* sizes = d.findChild<QComboBox*>("CBox_SizeUnits");
    auto* forces = d.findChild<QComboBox*>("CBox_ForceUnits");
    const int sizesBefore = sizes->count();
    const int forcesBefore = forces->count();
    addUnit(d, "miNewUnit", QStringLiteral("дм"), true);
    addUnit(d, "miNewForceUnit", QStringLiteral("МН"), false);
    EXPECT_EQ(sizes->count(), sizesBefore + 1);
    EXPECT_EQ(sizes->currentText(), "дм");
    EXPECT_EQ(forces->count(), forcesBefore);
    for (int i = 0; i < sizes->count(); ++i) units.push_back(sizes->itemText(i));
    d.reject();
    return d.result();
  });
  Run("acServiceParam");
  EXPECT_EQ(unitDialogs, 2);
  EXPECT_TRUE(units.contains("дм"));
  EXPECT_TRUE(script.Dialogs.empty());
}

TEST_F(PlacementTest, TheAboutBoxNamesTheProgramAndClosesWithItsButton) {
  DialogScript script;
  script.Dialogs.push_back([this](QDialog& d) {
    EXPECT_EQ(d.objectName(), "AboutBox");
    ExpectCentredOnScreen(d, "AboutBox");
    EXPECT_EQ(d.windowTitle(), "О программе \"Тавир\"");
    auto* product = d.findChild<QLabel*>("ProductName");
    auto* ok = d.findChild<QPushButton*>("OKButton");
    EXPECT_NE(product, nullptr);
    EXPECT_NE(ok, nullptr);
    if (product == nullptr || ok == nullptr) return d.result();
    EXPECT_EQ(product->text(), "Программный комплекс \"Тавир\"");
    EXPECT_EQ(ok->text(), "ОК");
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    return d.result();
  });
  Run("acHelpAbout");
  EXPECT_TRUE(script.Dialogs.empty());
  ASSERT_EQ(script.Seen.size(), 1u);
}

}  // namespace
}  // namespace tavir::test
