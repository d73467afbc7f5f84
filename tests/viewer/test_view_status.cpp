// A view's status bar names what the view draws: in every view, as soon as its
// picture changes, and nothing where it draws no result.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/recording_canvas.h"
#include "viewer/result_desk.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_fixture.h"
#include "viewer/viewer_links.h"
#include "viewer/viewer_scene.h"
#include "fakes/scripted_messages.h"

namespace tavir {
namespace {

using viewertest::ExampleBytes;
using viewertest::NoSurface;
using viewertest::RecordingStatus;

// Desks that paint when asked to (the repaint message) and keep panel 1 of each
// status bar as the desk shows it.
struct PaintingDesks : viewertest::RecordingDeskHost {
  TGraphWindows* Windows = nullptr;
  ResultScene* Scene = nullptr;
  ResultDeskClient* Client = nullptr;
  MessageService* Messages = nullptr;
  NoSurface Surface;
  std::map<DeskHandle, std::unique_ptr<ResultDesk>> Desks;
  std::map<DeskHandle, std::string> Panel1;

  ResultDesk& Desk(DeskHandle d) {
    auto& desk = Desks[d];
    if (!desk) desk = std::make_unique<ResultDesk>(*Windows, d, *Scene, *Client, Surface, *Messages);
    return *desk;
  }
  void RepaintDesk(DeskHandle d) override {
    RecordingDeskHost::RepaintDesk(d);
    RecordingCanvas canvas;
    Desk(d).Repaint(canvas);
  }
  void DestroyDesk(DeskHandle d) override {
    RecordingDeskHost::DestroyDesk(d);
    Desks.erase(d);
    Panel1.erase(d);
  }
  void SetDeskStatusText(DeskHandle d, int panel, const std::string& text) override {
    RecordingDeskHost::SetDeskStatusText(d, panel, text);
    if (panel == 1) Panel1[d] = text;
  }
};

struct OkIsoDialog : IsoParamsDialog {
  bool Ok = true;
  bool Execute(TIsoParamsRec&, std::optional<Extended>) override { return Ok; }
};

struct FixedStressDialog : StressPosDialog {
  std::optional<StressPosChoice> Answer = StressPosChoice{Fibre::Upper, 0};
  std::optional<StressPosChoice> Execute(std::int32_t, Fibre) override { return Answer; }
};

struct ViewStatus : ::testing::Test {
  ScriptedMessages messages;
  TViewerProject project{messages};
  PaintingDesks desks;
  TGraphWindows windows{{1024, 768}, &desks};
  ViewerScene scene{project, windows};
  ResultViewsHooks hooks{windows, scene};
  OkIsoDialog isoDialog;
  FixedStressDialog stressDialog;

  void SetUp() override {
    desks.Windows = &windows;
    desks.Scene = &scene;
    desks.Client = &scene;
    desks.Messages = &messages;
    project.SetHooks(&hooks);
  }
  void OpenAndSolve(const std::string& example) {
    ASSERT_TRUE(project.LoadProjectBytes(ExampleBytes(example), example));
    RecordingStatus status;
    ASSERT_TRUE(project.StaticCalculate(status));
  }
  bool Isolines(ResultKind kind) { return IsoLinesCommand(project, windows, kind, isoDialog, stressDialog); }
  bool Stress(ResultKind kind, Fibre fibre, std::int32_t layer) {
    stressDialog.Answer = StressPosChoice{fibre, layer};
    return Isolines(kind);
  }
  std::string Status(int view) { return desks.Panel1[windows.Items(view).WorkDesk]; }
  void Repaint(int view) { windows.RepaintView(view); }
  void Activate(int view) { desks.Desk(windows.Items(view).WorkDesk).Activate(); }
};

TEST_F(ViewStatus, AnotherQuantityIsNamedWithItsPictureNotWhenTheViewIsActivatedAgain) {
  OpenAndSolve("plate_clamped.tps");
  ASSERT_TRUE(Isolines(ResultKind::Wz));
  EXPECT_EQ(Status(0), "Изолинии перемещений вдоль оси Z");
  ASSERT_TRUE(Stress(ResultKind::Sx, Fibre::Upper, 0));
  // One layer: the layer is not named.
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, верхнее волокно");
  ASSERT_TRUE(Stress(ResultKind::Sy, Fibre::Lower, 0));
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sy, нижнее волокно");
  ASSERT_TRUE(Isolines(ResultKind::RotX));
  EXPECT_EQ(Status(0), "Изолинии углов поворота dW/dX");
  Activate(0);
  EXPECT_EQ(Status(0), "Изолинии углов поворота dW/dX");
}

TEST_F(ViewStatus, TwoFibresOrTwoLayersOfOneStressAreNamedApart) {
  OpenAndSolve("shell_two_materials.tps");
  ASSERT_EQ(project.MaxLayerCount(), 2);
  ASSERT_TRUE(Stress(ResultKind::Sx, Fibre::Upper, 1));
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, верхнее волокно, слой 1");
  ASSERT_TRUE(Stress(ResultKind::Sx, Fibre::Lower, 1));
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, нижнее волокно, слой 1");
  ASSERT_TRUE(Stress(ResultKind::Sx, Fibre::Lower, 0));
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, нижнее волокно, слой 0");
  ASSERT_TRUE(Stress(ResultKind::Txy, Fibre::Middle, 0));
  EXPECT_EQ(Status(0), "Изолинии касательных напряжений Txy, среднее волокно, слой 0");
}

TEST_F(ViewStatus, IsolinesCancelledInTheirDialogLeaveNothingNamed) {
  OpenAndSolve("plate_clamped.tps");
  ASSERT_TRUE(Isolines(ResultKind::Wz));
  isoDialog.Ok = false;
  ASSERT_TRUE(Stress(ResultKind::Txy, Fibre::Upper, 0));  // the fibre dialog's OK, then the isoline dialog's Cancel
  EXPECT_FALSE(project.IsoVisible());
  EXPECT_EQ(Status(0), "");
  Activate(0);
  EXPECT_EQ(Status(0), "");
}

TEST_F(ViewStatus, AFibreDialogCancelledLeavesThePictureAndItsNameUntilTheNextRepaint) {
  OpenAndSolve("plate_clamped.tps");
  ASSERT_TRUE(Isolines(ResultKind::Wz));
  stressDialog.Answer.reset();
  EXPECT_FALSE(Isolines(ResultKind::Sx));  // no repaint: the picture still shows Wz
  EXPECT_EQ(Status(0), "Изолинии перемещений вдоль оси Z");
  Repaint(0);  // quantity 8 draws no isolines
  EXPECT_EQ(Status(0), "");
}

TEST_F(ViewStatus, EveryViewNamesWhatItsOwnPictureShows) {
  OpenAndSolve("plate_clamped.tps");
  windows.AddWindow(FloatPoint3D(0, 0, 0), 0xFFFFFF, Projection::XY, FloatPoint(0.01L, 0.01L), FloatPoint3D(1, 1, 0));
  ASSERT_TRUE(Isolines(ResultKind::Wz));
  Repaint(1);
  EXPECT_EQ(Status(1), "Изолинии перемещений вдоль оси Z");
  ASSERT_TRUE(Stress(ResultKind::Sx, Fibre::Upper, 0));  // repaints view 0 only
  EXPECT_EQ(Status(0), "Изолинии нормальных напряжений Sx, верхнее волокно");
  EXPECT_EQ(Status(1), "Изолинии перемещений вдоль оси Z");
  Activate(1);
  EXPECT_EQ(Status(1), "Изолинии перемещений вдоль оси Z") << "activation names the picture, not the last choice";
  Repaint(1);
  EXPECT_EQ(Status(1), "Изолинии нормальных напряжений Sx, верхнее волокно");
  // Without the isoline draw flag no view draws isolines.
  project.SetDrawFlags(kViewDrawDefault);
  windows.RepaintAll();
  EXPECT_EQ(Status(0), "");
  EXPECT_EQ(Status(1), "");
}

TEST_F(ViewStatus, SectionAnd3DViewsNameNothing) {
  OpenAndSolve("shell_two_materials.tps");
  ASSERT_TRUE(Stress(ResultKind::Txy, Fibre::Upper, 0));
  Activate(0);
  ASSERT_NE(Status(0), "");
  // The section gesture across the plan.
  MouseModeCommand(project, windows, MouseMode::SectionLine);
  const TGraphWindow& plan = windows.Items(0);
  const TPoint a = plan.ModelToScreen(FloatPoint(0, 0.5L));
  const TPoint b = plan.ModelToScreen(FloatPoint(4, 0.5L));
  ResultDesk& desk0 = desks.Desk(plan.WorkDesk);
  desk0.MouseDown(MouseButton::Left, a.X, a.Y);
  desk0.MouseMove(b.X, b.Y);
  desk0.MouseUp(MouseButton::Left, b.X, b.Y);
  ASSERT_EQ(windows.Count(), 2);
  ASSERT_EQ(windows.Items(1).Kind(), Projection::XZ);
  Repaint(1);
  EXPECT_EQ(Status(1), "");
  Activate(1);
  EXPECT_EQ(Status(1), "");

  const int view3d = Create3DViewCommand(windows);
  ASSERT_EQ(windows.Items(view3d).Kind(), Projection::Spatial);
  Repaint(view3d);
  Activate(view3d);
  EXPECT_EQ(Status(view3d), "");
  // The plan keeps naming its isolines.
  Activate(0);
  EXPECT_EQ(Status(0), "Изолинии касательных напряжений Txy, верхнее волокно, слой 0");
}

TEST_F(ViewStatus, TheFirstViewOfAnotherProjectNamesNothingBeforeAQuantityIsChosen) {
  OpenAndSolve("shell_two_materials.tps");
  ASSERT_TRUE(Stress(ResultKind::Txy, Fibre::Upper, 0));
  Activate(0);
  ASSERT_NE(Status(0), "");
  ASSERT_TRUE(project.LoadProjectBytes(ExampleBytes("plate_clamped.tps"), "plate_clamped.tps"));
  ASSERT_EQ(windows.Count(), 1);
  Repaint(0);
  Activate(0);
  EXPECT_EQ(Status(0), "");
  RecordingStatus status;
  ASSERT_TRUE(project.StaticCalculate(status));  // repaints every view
  Activate(0);
  EXPECT_EQ(Status(0), "");
}

}  // namespace
}  // namespace tavir
