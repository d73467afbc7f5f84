// What the windows call a result: the two slopes by what they are in every place
// they are named, and a desk's status bar naming exactly what its picture shows.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <string>
#include <vector>

#include "calc_fixture.h"
#include "platform/qt/info_dlg.h"
#include "platform/qt/radio_group.h"
#include "section_gesture.h"

namespace tavir::calctest {
namespace {

class Captions : public CalcFixture {
 protected:
  void SetUp() override { form.SetInfoDlg(&box); }
  void TearDown() override { form.SetInfoDlg(nullptr); }

  void OpenAndSolve(const std::string& example) {
    ASSERT_TRUE(Open(Example(example)));
    Static();
    ASSERT_TRUE(form.Project().HasResults());
  }
  // The isoline dialog answers OK (or Cancel) and its title is kept.
  void IsoDialog(bool ok) {
    dialogs.Handlers["IsoParams_Form"] = [this, ok](QDialog& d) {
      titles.push_back(d.findChild<QLabel*>("Lbl_IsoTitleBottom")->text().toStdString());
      ok ? d.accept() : d.reject();
      return d.result();
    };
  }
  void StressDialog(int fibre, int layer) {
    dialogs.Accept("StressPosForm", [fibre, layer](QDialog& d) {
      d.findChild<RadioGroup*>("RadioGrp_StressPos")->SetItemIndex(fibre);
      d.findChild<QSpinBox*>("SpinEdit_NL")->setValue(layer);
    });
  }
  std::string ProgressCaption() const { return box.findChild<QLabel*>("Lbl_Total")->text().toStdString(); }
  std::string Status(int view) { return Desk(view)->StatusText(1).toStdString(); }
  void Activate(int view) {
    TDeskForm* d = Desk(view);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QApplication::setActiveWindow(d);
    QApplication::processEvents();
    ASSERT_EQ(form.Windows().Current(), view);
  }

  TInfoDlgForm box;
  std::vector<std::string> titles;
};

TEST_F(Captions, TheSlopesAreNamedByWhatTheyAreInTheCommandsMenuDialogStatusAndProgressBox) {
  OpenAndSolve("plate_simply_supported.tps");
  IsoDialog(true);
  QMenu* isolines = nullptr;
  for (QAction* a : dm.PopupMenu("PupMenu_Service")->actions())
    if (a->menu() != nullptr && a->text() == "Изолинии") isolines = a->menu();
  ASSERT_NE(isolines, nullptr);
  struct Case {
    const char* Action;
    const char* Slope;  // dW/dY or dW/dX
  };
  for (const Case c : {Case{"Ac_IsoLineRx", "dW/dY"}, Case{"Ac_IsoLineRy", "dW/dX"}}) {
    SCOPED_TRACE(c.Action);
    const std::string slope = c.Slope;
    EXPECT_EQ(dm.Action(c.Action)->text().toStdString(), "Изолинии углов поворота " + slope);
    QAction* item = nullptr;
    for (QAction* a : isolines->actions())
      if (a->objectName() == c.Action) item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Изолинии углов поворота " + slope);
    titles.clear();
    dm.Run(c.Action);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Изолинии: угол поворота " + slope);
    EXPECT_EQ(ProgressCaption(), "Угол поворота " + slope);
    EXPECT_EQ(Status(0), "Изолинии углов поворота " + slope);
  }
  // Sy is the stress along Y.
  StressDialog(0, 0);
  dm.Run("Ac_IsoLineSy");
  EXPECT_EQ(ProgressCaption(), "Нормальные напряжения по оси Y (Sy)");
  EXPECT_EQ(titles.back(), "Изолинии: нормальные напряжения Sy");
}

TEST_F(Captions, AnotherQuantityIsNamedAtOnceWithItsFibreAndLayer) {
  OpenAndSolve("shell_two_materials.tps");
  IsoDialog(true);
  dm.Run("Ac_IsoLineWz");
  EXPECT_EQ(Status(0), "Изолинии перемещений вдоль оси Z");
  StressDialog(0, 1);
  dm.Run("Ac_IsoLineSx");
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, верхнее волокно, слой 1");
  StressDialog(2, 1);
  dm.Run("Ac_IsoLineSx");
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, нижнее волокно, слой 1");
  Activate(0);
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, нижнее волокно, слой 1");
}

TEST_F(Captions, IsolinesCancelledInTheirDialogLeaveNothingNamed) {
  OpenAndSolve("plate_clamped.tps");
  IsoDialog(true);
  dm.Run("Ac_IsoLineWz");
  Activate(0);
  ASSERT_NE(Status(0), "");
  IsoDialog(false);
  StressDialog(0, 0);
  dm.Run("Ac_IsoLineTxy");
  EXPECT_FALSE(form.Project().IsoVisible());
  EXPECT_EQ(Status(0), "");
  Activate(0);
  EXPECT_EQ(Status(0), "");
}

TEST_F(Captions, SectionAnd3DViewsNameNothing) {
  OpenAndSolve("shell_two_materials.tps");
  IsoDialog(true);
  StressDialog(0, 0);
  dm.Run("Ac_IsoLineTxy");
  Activate(0);
  ASSERT_NE(Status(0), "");
  DrawSectionAcrossPlan(dm, form);
  ASSERT_EQ(form.Windows().Count(), 2);
  Desk(1)->Repaint();
  EXPECT_EQ(Status(1), "");
  Activate(1);
  EXPECT_EQ(Status(1), "");
  dm.Run("AcService_Create3D");
  ASSERT_EQ(form.Windows().Count(), 3);
  Desk(2)->Repaint();
  Activate(2);
  EXPECT_EQ(Status(2), "");
  Activate(0);
  EXPECT_EQ(Status(0), "Изолинии касательных напряжений Txy, верхнее волокно, слой 0");
}

TEST_F(Captions, TheFirstViewOfAnotherProjectNamesNothingBeforeAQuantityIsChosen) {
  OpenAndSolve("plate_clamped.tps");
  IsoDialog(true);
  dm.Run("Ac_IsoLineWz");
  Activate(0);
  ASSERT_NE(Status(0), "");
  ASSERT_TRUE(Open(Example("shell_spherical.tps")));
  Activate(0);
  EXPECT_EQ(Status(0), "");
  Static();
  Activate(0);
  EXPECT_EQ(Status(0), "");
}

}  // namespace
}  // namespace tavir::calctest
