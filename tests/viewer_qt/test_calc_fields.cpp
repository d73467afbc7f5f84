// What the analysis program shows of a uniform field, and the width of its dialogs.
#include <QLabel>
#include <QTest>

#include "calc_fixture.h"
#include "platform/numtext.h"
#include "platform/qt/float_edit.h"
#include "platform/qt/radio_group.h"
#include "platform/qt/window_place.h"
#include "viewer/example_models.h"

namespace tavir::calctest {
namespace {

struct Fields : CalcFixture {
  int PenPixels() {
    const QImage p = Desk(0)->Picture();
    int pixels = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) pixels += IsolinePixel(p.pixel(x, y)) ? 1 : 0;
    return pixels;
  }
};

TEST_F(CalcFixture, IsoParamsDialogNamesAUniformField) {
  SetDecimalSeparator('.');
  TIsoParams_Form f;
  auto* note = f.findChild<QLabel*>("Lbl_Uniform");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isHidden());
  f.SetUniformValue(Extended{1000});
  EXPECT_FALSE(note->isHidden());
  EXPECT_EQ(note->text(), "Поле постоянно: 1000");
  f.SetUniformValue(std::nullopt);
  EXPECT_TRUE(note->isHidden());
}

// The cantilever strip: Sx in the middle fibre is 1000 everywhere, in the upper
// fibre it varies. The dialog and the view follow.
TEST_F(Fields, AUniformStressIsNamedAndDrawsNoIsolines) {
  SetDecimalSeparator('.');
  const auto file = TempDir() / "strip.tps";
  const auto bytes = examples::CantileverStrip();
  WriteBytes(file, std::vector<char>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(Open(file.string()));
  Static();
  ASSERT_TRUE(form.Project().HasResults());
  auto isolines = [this](int fibre) {
    dialogs.Accept("StressPosForm", [fibre](QDialog& d) {
      d.findChild<RadioGroup*>("RadioGrp_StressPos")->SetItemIndex(fibre);
    });
    std::optional<QString> note;
    Extended step = -1;
    dialogs.Accept("IsoParams_Form", [&note, &step](QDialog& d) {
      const auto* label = d.findChild<QLabel*>("Lbl_Uniform");
      if (label != nullptr && !label->isHidden()) note = label->text();
      step = d.findChild<TFloatEdit*>("FloatEdit_Step")->Value();
    });
    dm.Run("Ac_IsoLineSx");
    // A uniform field's levels are its value alone, not a step of its round-off.
    EXPECT_EQ(step == 0, note.has_value());
    return std::make_pair(note, PenPixels());
  };
  // The support symbols have pixels of the isoline colours too.
  form.Windows().RepaintView(0);
  const int plan = PenPixels();
  const auto [middleNote, middlePixels] = isolines(1);
  ASSERT_TRUE(middleNote.has_value());
  EXPECT_EQ(*middleNote, "Поле постоянно: 1000");
  EXPECT_EQ(middlePixels, plan);
  EXPECT_TRUE(form.Project().IsoVisible());
  form.Scene().ViewActivated(form.Windows().Items(0));
  EXPECT_EQ(Desk(0)->StatusText(1), "Изолинии нормальных напряжений Sx, среднее волокно. Поле постоянно: 1000");

  const auto [upperNote, upperPixels] = isolines(0);
  EXPECT_FALSE(upperNote.has_value());
  EXPECT_GT(upperPixels, plan + 50);
  form.Scene().ViewActivated(form.Windows().Items(0));
  EXPECT_EQ(Desk(0)->StatusText(1), "Изолинии нормальных напряжений Sx, верхнее волокно");
}

// "Напряж…лементе", "Прорисо… проекта": the window manager elides a title wider
// than its window. Every dialog of the program's commands is at least as wide as
// its whole title with the title bar's icon and buttons.
TEST_F(Fields, EveryDialogIsWideEnoughForItsWholeTitle) {
  ASSERT_TRUE(Open(Example("shell_two_materials.tps")));
  Static();
  ASSERT_TRUE(form.Project().HasResults());
  std::vector<std::string> seen;
  ScopedDialogInterceptor measure([&seen](QDialog& d) {
    seen.push_back(d.objectName().toStdString());
    EXPECT_GE(d.width(), TitleWidth(d)) << d.windowTitle().toStdString();
    // The stress dialog goes on to the isoline dialog; the others are cancelled.
    if (d.objectName() == "StressPosForm") d.accept();
    else d.reject();
    return d.result();
  });
  for (const char* command : {"Ac_IsoLineSx", "Ac_IsoLineWz", "AcService_DrawModes", "acViewScale", "AcGrid_Params",
                              "AcSolv_Adaptation", "acFileExport", "acFileOpen"})
    dm.Run(command);
  EXPECT_EQ(seen, (std::vector<std::string>{"StressPosForm", "IsoParams_Form", "IsoParams_Form", "DrawModesForm",
                                            "ScaleForm", "GridDialog", "AdaptParsDlg", "ExportDialog", "OpenDialog"}));
}

}  // namespace
}  // namespace tavir::calctest
