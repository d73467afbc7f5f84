// The two slopes are named by what they are, and a failed solve names the knot
// where it is: a cantilever strip along X held by one slope box or the other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/band_solver.h"
#include "example_models.h"
#include "model/freedoms.h"
#include "platform/numtext.h"
#include "viewer/knot_values.h"
#include "viewer_fixture.h"

namespace tavir {
namespace {

using viewertest::RecordingStatus;
using viewertest::Viewer;

constexpr Extended kLength = 1;
constexpr int kElements = 8;

// A strip 1 x 0.1 along X of eight shells, 0.01 thick, under a uniform load,
// its two knots at X = 0 held by `root`.
std::vector<std::uint8_t> Cantilever(const TFixation& root) {
  testing::EditorState e;
  TVelEditorProject& p = e.Project;
  const auto g = examples::BuildGrid(p, kElements, 1, kLength, 0.1L,
                                     [](TGeometricElement& l, int, int) { examples::SetSingleLayer(l, 0.01L); });
  for (TMLEditorShell* s : g.Shells) examples::AddSurfaceLoad(p, s, -1);
  examples::AddSupport(p, g.At(0, 0), root);
  examples::AddSupport(p, g.At(0, 1), root);
  return examples::SaveWithWindow(e, kLength, 0.1L);
}

// The restraint bytes of the two slope boxes: byte 4 holds dW/dY, byte 5 dW/dX.
TFixation Held(Freedom slope) {
  TFixation f{1, 1, 1, 0, 0, 0};
  f[static_cast<std::size_t>(slope)] = 1;
  return f;
}

TEST(FreedomNames, OneTableInTheOrderOfTheRestraintBytes) {
  const char* const names[] = {"Перемещение вдоль оси X", "Перемещение вдоль оси Y", "Перемещение вдоль оси Z",
                               "Угол поворота dW/dY",     "Угол поворота dW/dX",     "Угол поворота отн. Z"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(FreedomName(i), names[i]) << i;
  EXPECT_EQ(FreedomName(-1), "");
  EXPECT_EQ(FreedomName(6), "");
  EXPECT_EQ(FreedomName(Freedom::SlopeDX), "Угол поворота dW/dX");
  // The quantities of the two slope isolines read the freedoms of these names.
  EXPECT_EQ(FreedomOfKind(ResultKind::RotX), static_cast<int>(Freedom::SlopeDX));
  EXPECT_EQ(FreedomOfKind(ResultKind::RotY), static_cast<int>(Freedom::SlopeDY));
}

TEST(FreedomNames, TheSlopeNamedDWDXIsTheSlopeAlongTheCantilever) {
  Viewer v;
  ASSERT_TRUE(v.Project.LoadProjectBytes(Cantilever(Held(Freedom::SlopeDX)), "strip.tps"));
  RecordingStatus status;
  ASSERT_TRUE(v.Project.StaticCalculate(status)) << (v.Messages.Shown.empty() ? "" : v.Messages.Shown[0].Text);
  const std::vector<Extended>& q = v.Project.LoadVector();
  for (std::int32_t i = 0; i < v.Project.Knots().Count(); ++i) {
    const TEditorKnot& k = *v.Project.Knots().At(i);
    if (k.X != kLength) continue;
    const auto at = static_cast<std::size_t>(i) * 5;
    const Extended w = q[at + 2];
    const Extended dwdx = q[at + static_cast<std::size_t>(Freedom::SlopeDX)];
    const Extended dwdy = q[at + static_cast<std::size_t>(Freedom::SlopeDY)];
    ASSERT_LT(w, 0);
    // A cantilever under a uniform load: w(L) = qL^4 / 8EI, w'(L) = qL^3 / 6EI.
    EXPECT_NEAR(dwdx / w, 4 / (3 * kLength), 0.02L) << "knot at Y = " << static_cast<double>(k.Y);
    // Across the strip only the plate's anticlastic bending: a ten-thousandth.
    EXPECT_LT(std::fabs(dwdy), 1e-3L * std::fabs(dwdx)) << "knot at Y = " << static_cast<double>(k.Y);
  }
}

TEST(FreedomNames, ACantileverHeldByTheOtherSlopeIsAMechanismNamedByPlaceAndFreedom) {
  Viewer v;
  ASSERT_TRUE(v.Project.LoadProjectBytes(Cantilever(Held(Freedom::SlopeDY)), "strip.tps"));
  RecordingStatus status;
  EXPECT_FALSE(v.Project.StaticCalculate(status));
  ASSERT_EQ(v.Messages.Shown.size(), 1u);
  const std::string text = v.Messages.Shown[0].Text;
  // One knot and freedom of the model, by coordinates and name.
  int matches = 0;
  for (std::int32_t i = 0; i < v.Project.Knots().Count(); ++i)
    for (int f = 0; f < 5; ++f)
      matches += text == SolveFailureMessage(SolveFailure::Singular, KnotFreedomText(*v.Project.Knots().At(i), f));
  EXPECT_EQ(matches, 1) << text;
  // The strip turns about its hinged root: the slope along it is what nothing holds.
  EXPECT_NE(text.find("степень свободы \"Угол поворота dW/dX\""), std::string::npos) << text;
}

TEST(FreedomNames, AKnotIsNamedByItsCoordinatesInTheCurrentNumberFormat) {
  TKnot k;
  k.X = 0.5L;
  k.Y = -2;
  SetDecimalSeparator('.');
  EXPECT_EQ(KnotFreedomText(k, 4), "узел (X = 0.5; Y = -2), степень свободы \"Угол поворота dW/dX\"");
  SetDecimalSeparator(',');
  const std::string comma = KnotPlaceText(k);
  SetDecimalSeparator('.');
  EXPECT_EQ(comma, "узел (X = 0,5; Y = -2)");
}

}  // namespace
}  // namespace tavir
