// Fields that differ only by round-off are shown as uniform: no isolines, their
// value named in the isoline dialog and the status bar. Fields that vary draw as
// they always did.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "example_models.h"
#include "platform/numtext.h"
#include "platform/recording_canvas.h"
#include "viewer/iso_levels.h"
#include "viewer/view_texts.h"
#include "viewer/viewer_fixture.h"
#include "viewer/viewer_scene.h"
#include "fakes/scripted_messages.h"

namespace tavir {
namespace {

using viewertest::RecordingDeskHost;
using viewertest::RecordingStatus;

TEST(UniformField, RoundOffOfTheKindMakesAFieldUniform) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  struct Case {
    Extended Min, Max, Scale;
    std::optional<Extended> Expected;
  };
  const Case cases[] = {
      {1000 - 2e-13L, 1000 + 2e-13L, 6e5L, 1000},  // the middle fibre of the strip
      {-1e-12L, 1e-12L, 6e5L, 0},                   // round-off about 0 is 0
      {3e-12L, 4e-12L, 6e5L, 0},                    // ... even when it keeps one sign
      {-30000 - 2e-10L, -30000 + 2e-10L, 30000, -30000},
      {0, 0, 0, 0},                                 // a model without loads
      {1, 1 + 1e-10L, 0, 1 + 5e-11L},               // the field's own size counts when the scale is smaller
      {0, 1e-3L, 6e5L, std::nullopt},               // 1.7e-9 of the largest: a real difference
      {999, 1000, 6e5L, std::nullopt},
      {1E4096L, -1E4000L, 1, std::nullopt},         // no values at all
      {nan, 1, 1, std::nullopt},
      {0, std::numeric_limits<Extended>::infinity(), 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = UniformFieldValue(c.Min, c.Max, c.Scale);
    ASSERT_EQ(got.has_value(), c.Expected.has_value()) << static_cast<double>(c.Min) << " " << static_cast<double>(c.Max);
    if (got) {
      EXPECT_EQ(*got, *c.Expected) << static_cast<double>(c.Min);
    }
  }
}

TEST(UniformField, TextsNameTheValue) {
  SetDecimalSeparator('.');
  EXPECT_EQ(UniformFieldText(1000), "Поле постоянно: 1000");
  EXPECT_EQ(UniformFieldText(-30000), "Поле постоянно: -30000");
  EXPECT_EQ(UniformFieldText(0), "Поле постоянно: 0");
  ShownResult shown{ResultKind::Sx, 0, Fibre::Middle, false};
  EXPECT_EQ(ShownResultText(shown), "Изолинии нормальных напряжений Sx, среднее волокно");
  shown.Uniform = 1000;
  EXPECT_EQ(ShownResultText(shown), "Изолинии нормальных напряжений Sx, среднее волокно. Поле постоянно: 1000");
  EXPECT_EQ(ShownResultText(ShownResult{ResultKind::Wz, -1, Fibre::Upper, false, Extended{0}}),
            "Изолинии перемещений вдоль оси Z. Поле постоянно: 0");
}

// Records what the isoline dialog was shown and answers OK.
struct SeeingIsoDialog : IsoParamsDialog {
  std::vector<std::optional<Extended>> Uniform;
  bool Execute(TIsoParamsRec&, std::optional<Extended> uniformValue) override {
    Uniform.push_back(uniformValue);
    return true;
  }
};

// A model solved, its first window as view 0 with a desk that records its status bar.
struct SolvedModel {
  ScriptedMessages messages;
  TViewerProject project{messages};
  RecordingDeskHost desks;
  TGraphWindows windows{{1024, 768}, &desks};
  ViewerScene scene{project, windows};
  SeeingIsoDialog dialog;

  explicit SolvedModel(const std::vector<std::uint8_t>& bytes) {
    EXPECT_TRUE(project.LoadProjectBytes(bytes, "model.tps"));
    windows.LoadFromWindowData(*project.FirstWindow());
    windows.Items(0).Grid().ShowGrid = 0;
    RecordingStatus status;
    EXPECT_TRUE(project.StaticCalculate(status));
  }
  // The isoline command's preparation for the quantity (layer 0 for a stress).
  void Show(ResultKind kind, Fibre fibre) {
    project.SetIsoKind(kind);
    ASSERT_TRUE(project.PrepareIsoLines(IsStressKind(kind) ? 0 : -1, fibre, &dialog));
  }
  std::vector<CanvasCall> Picture() {
    RecordingCanvas canvas;
    DrawFailures failures;
    // As the desk does: the view keeps what its picture showed.
    windows.SetShown(windows.Items(0).WorkDesk, PaintResultView(windows.Items(0), scene, canvas, failures));
    EXPECT_EQ(failures.Count(), 0) << failures.First();
    return canvas.Calls;
  }
  std::string Status() {
    scene.ViewActivated(windows.Items(0));
    return desks.Status.empty() ? std::string("(none)") : desks.Status.back().second;
  }
};

struct FieldCase {
  const char* Name;
  std::vector<std::uint8_t> (*Model)();
  ResultKind Kind;
  Fibre Position;
  std::optional<Extended> Uniform;  // nullopt: the field varies
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.Name; }
};

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, UniformFieldsHaveNoIsolinesAndVaryingOnesDrawAsBefore) {
  SetDecimalSeparator('.');
  const FieldCase& c = GetParam();
  SolvedModel m(c.Model());
  ASSERT_TRUE(m.project.HasResults());
  m.Show(c.Kind, c.Position);
  ASSERT_EQ(m.dialog.Uniform.size(), 1u);
  const std::optional<Extended> uniform = m.project.UniformIsoValue();
  EXPECT_EQ(m.dialog.Uniform[0], uniform) << "the dialog is told what the view shows";
  // The levels are the defaults of the field's range; a uniform field's range is
  // its value alone, with a step of 0 (not the step of its round-off).
  const ValueBounds range = IsFreedomKind(c.Kind)
                                ? FreedomValueRange(m.project.Knots(), m.project.LoadVector(), FreedomOfKind(c.Kind))
                                : m.project.ValueRange();
  if (uniform) {
    EXPECT_EQ(m.project.IsoParams(), DefaultIsoParams(c.Kind, *uniform, *uniform));
    EXPECT_EQ(m.project.IsoParams().Step, 0);
  } else {
    EXPECT_EQ(m.project.IsoParams(), DefaultIsoParams(c.Kind, range.Min, range.Max));
  }

  const std::vector<CanvasCall> shown = m.Picture();
  // The status names what the view's last picture showed: the field, with its fibre.
  const std::string status = m.Status();
  const std::string caption = ShownResultText(ShownResult{c.Kind, 0, c.Position, false});
  m.project.SetIsoVisible(false);
  const std::vector<CanvasCall> hidden = m.Picture();
  m.project.SetIsoVisible(true);
  if (c.Uniform) {
    ASSERT_TRUE(uniform.has_value());
    if (*c.Uniform == 0)
      EXPECT_EQ(*uniform, 0) << "round-off about 0 is 0";
    else
      EXPECT_NEAR(static_cast<double>(*uniform), static_cast<double>(*c.Uniform), 1e-9 * std::fabs(static_cast<double>(*c.Uniform)));
    EXPECT_EQ(shown.size(), hidden.size()) << "no isoline and no label";
    EXPECT_EQ(status, "1:" + caption + ". " + UniformFieldText(*c.Uniform));
  } else {
    EXPECT_FALSE(uniform.has_value());
    // The picture is the plan with the level loop of the defaults drawn over it.
    RecordingCanvas levels;
    DrawFailures failures;
    const std::int32_t layer = IsStressKind(c.Kind) ? 0 : -1;
    DrawIsoLines(levels, ResultShells(m.project.Elements().Items()), m.project.IsoParams(), layer, failures);
    EXPECT_GT(levels.CallsOf(CanvasOp::LineTo).size(), 10u);
    EXPECT_EQ(shown.size(), hidden.size() + levels.Calls.size());
    EXPECT_EQ(status, "1:" + caption);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, Fields,
    ::testing::Values(
        FieldCase{"StripSxMiddle", examples::CantileverStrip, ResultKind::Sx, Fibre::Middle, Extended{1000}},
        FieldCase{"StripSyUpper", examples::CantileverStrip, ResultKind::Sy, Fibre::Upper, Extended{0}},
        FieldCase{"StripTxyLower", examples::CantileverStrip, ResultKind::Txy, Fibre::Lower, Extended{0}},
        FieldCase{"StripSxUpper", examples::CantileverStrip, ResultKind::Sx, Fibre::Upper, std::nullopt},
        FieldCase{"StripWz", examples::CantileverStrip, ResultKind::Wz, Fibre::Upper, std::nullopt},
        FieldCase{"StripUx", examples::CantileverStrip, ResultKind::Ux, Fibre::Upper, std::nullopt},
        FieldCase{"StripVy", examples::CantileverStrip, ResultKind::Vy, Fibre::Upper, Extended{0}},
        FieldCase{"PlateTxyLower", examples::TwistedPlate, ResultKind::Txy, Fibre::Lower, Extended{30000}},
        FieldCase{"PlateTxyUpper", examples::TwistedPlate, ResultKind::Txy, Fibre::Upper, Extended{-30000}},
        FieldCase{"PlateSxUpper", examples::TwistedPlate, ResultKind::Sx, Fibre::Upper, Extended{0}},
        FieldCase{"PlateWz", examples::TwistedPlate, ResultKind::Wz, Fibre::Upper, std::nullopt},
        FieldCase{"PlateSlopeX", examples::TwistedPlate, ResultKind::RotX, Fibre::Upper, std::nullopt},
        FieldCase{"SimplySupportedSx", [] { return examples::SimplySupportedPlate(); }, ResultKind::Sx, Fibre::Upper,
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(UniformFieldScale, EachKindIsJudgedAgainstItsOwnLargestValue) {
  SolvedModel m(examples::CantileverStrip());
  const TFinKnots& knots = m.project.Knots();
  const TFinElements& elements = m.project.Elements();
  const std::vector<Extended>& vector = m.project.LoadVector();
  Extended stress = 0;
  for (std::int32_t i = 0; i < elements.Count(); ++i)
    if (const TMLResultShell* s = AsResultShell(elements.At(i)))
      for (const TFloat2DMatrix& fibre : s->Stresses)
        for (std::size_t r = 0; r < fibre.Rows(); ++r)
          for (std::size_t col = 0; col < 3; ++col) stress = std::max(stress, std::fabs(fibre[r][col]));
  Extended moves = 0, slopes = 0;
  for (std::size_t e = 0; e < vector.size(); ++e) (e % 5 < 3 ? moves : slopes) = std::max(e % 5 < 3 ? moves : slopes, std::fabs(vector[e]));
  EXPECT_GT(stress, 5e5L);
  for (ResultKind k : {ResultKind::Sx, ResultKind::Sy, ResultKind::Txy})
    EXPECT_EQ(QuantityScale(k, knots, elements, vector), stress);
  for (ResultKind k : {ResultKind::Ux, ResultKind::Vy, ResultKind::Wz})
    EXPECT_EQ(QuantityScale(k, knots, elements, vector), moves);
  for (ResultKind k : {ResultKind::RotX, ResultKind::RotY})
    EXPECT_EQ(QuantityScale(k, knots, elements, vector), slopes);
  EXPECT_NE(moves, slopes);
  EXPECT_EQ(QuantityScale(ResultKind::None, knots, elements, vector), 0);
}

TEST(UniformFieldScale, TheJudgementFollowsTheFieldShown) {
  SolvedModel m(examples::CantileverStrip());
  m.Show(ResultKind::Sx, Fibre::Middle);
  ASSERT_TRUE(m.project.UniformIsoValue().has_value());
  // Another fibre chosen: what was judged no longer speaks for the view until its
  // values are prepared, and then they vary.
  m.project.SetStressPos(Fibre::Upper);
  EXPECT_FALSE(m.project.UniformIsoValue().has_value());
  const std::vector<CanvasCall> picture = m.Picture();
  EXPECT_EQ(m.project.PreparedKey(), MakeKnotValuesKey(ResultKind::Sx, 0, Fibre::Upper));
  EXPECT_FALSE(m.project.UniformIsoValue().has_value());
  // Back to the middle fibre: uniform again.
  m.project.SetStressPos(Fibre::Middle);
  m.Picture();
  EXPECT_TRUE(m.project.UniformIsoValue().has_value());
}

}  // namespace
}  // namespace tavir
