// The adapted design met in the analysis program's windows, by command name: the
// results shown after an adaptation are those of the design the model holds (also
// after a Break), "Сохранить" and "Сохранить как ..." keep it for both programs,
// a failed save changes nothing, and "Выход", closing the window and opening
// another project ask before unsaved work goes.
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <sys/stat.h>

#include <array>

#include "calc_fixture.h"
#include "model/project_file.h"
#include "model/save_questions.h"
#include "viewer/adaptation_loop.h"

namespace tavir::calctest {
namespace {

namespace fs = std::filesystem;

class CalcSave : public CalcFixture {
 protected:
  // An example copied into the test's folder and opened from there.
  std::string OpenCopy(const std::string& example, const std::string& name = "model.tps") {
    const std::string path = (TempDir() / name).string();
    WriteBytes(path, FileBytes(Example(example)));
    EXPECT_TRUE(Open(path));
    EXPECT_EQ(form.Project().FileName(), path);
    return path;
  }
  // The adaptation with the dialog's settings as shown.
  void Adapt() {
    dialogs.Accept("AdaptParsDlg");
    dm.Run("AcSolv_Adaptation");
    dm.StatusSeam().OnPump = nullptr;
  }
  // The save dialog with the name typed into its name field.
  void SaveAs(const std::string& typed) {
    dialogs.Handlers["SaveDialog"] = TypedFileName(typed);
    dm.Run("acFileSaveAs");
  }
  std::vector<std::array<TFloat2DMatrix, 3>> Stresses() {
    std::vector<std::array<TFloat2DMatrix, 3>> out;
    for (const auto& e : form.Project().Elements().Items())
      if (const auto* shell = AsResultShell(e.get())) out.push_back(shell->Stresses);
    return out;
  }
  std::vector<Extended> Thicknesses(const TFinElements& elements) {
    std::vector<Extended> out;
    for (const auto& e : elements.Items())
      if (const auto* shell = dynamic_cast<const TMLEditorShell*>(e.get()))
        for (std::int32_t j = 0; j < shell->Layers.Count(); ++j) out.push_back(shell->Layers.Layer(j)->Thickness);
    return out;
  }
  // The questions about unsaved work that were asked.
  std::vector<ScriptedMessages::Entry> SaveQuestions() const {
    std::vector<ScriptedMessages::Entry> out;
    for (const auto& m : msgs.Shown)
      if (m.Caption == kSaveChangesCaption) out.push_back(m);
    return out;
  }
};

// Break pressed during the third iteration: the iteration ends, and the stresses
// shown are those of a static analysis of the design the model then holds.
TEST_F(CalcSave, AfterABreakTheStressesShownAreThoseOfTheDesignHeld) {
  OpenCopy("plate_simply_supported.tps");
  bool pressed = false;
  dm.StatusSeam().OnPump = [&](CalcStatusWindow& s) {
    if (!pressed && s.Form() != nullptr && s.Form()->Cell(1, kRowIteration) == "3" &&
        s.Form()->CurrentStage() == kStageSolve) {
      pressed = true;
      s.Form()->findChild<QPushButton*>("Btn_Breake")->click();
    }
  };
  Adapt();
  ASSERT_TRUE(pressed);
  ASSERT_TRUE(form.Project().HasResults());
  EXPECT_EQ(Texts().back(), kAdaptBrokenText);
  const auto shown = Stresses();
  const std::vector<Extended> displacements = form.Project().LoadVector();
  Static();
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(Stresses() == shown);
  EXPECT_TRUE(form.Project().LoadVector() == displacements);
}

// Break during the last solve, that of the design the iterations left, is a Break
// of a static analysis: no results, "Расчет прерван!"; the adapted design stays.
TEST_F(CalcSave, ABreakInTheLastSolveIsTheBreakOfAStaticAnalysis) {
  OpenCopy("shell_spherical.tps");
  const std::vector<Extended> before = Thicknesses(form.Project().Elements());
  const Extended rise = form.Project().ShellsFuncs().At(0)->GetParam(1);
  bool pressed = false;
  dm.StatusSeam().OnPump = [&](CalcStatusWindow& s) {
    if (pressed || s.Form() == nullptr || s.Form()->CurrentStage() != kStageSolve) return;
    const auto* label = s.Form()->findChild<QLabel*>("Lbl_Process");
    if (label != nullptr && label->text() == kAdaptFinalSolveLabel) {
      pressed = true;
      s.Form()->findChild<QPushButton*>("Btn_Breake")->click();
    }
  };
  Adapt();
  ASSERT_TRUE(pressed);
  ASSERT_FALSE(msgs.Shown.empty());
  EXPECT_EQ(msgs.Shown.back().Text, kCalcBrokenText);
  for (const auto& m : msgs.Shown) EXPECT_EQ(m.Text.rfind(kPotentialEnergyText, 0), std::string::npos) << m.Text;
  EXPECT_FALSE(form.Project().HasResults());
  EXPECT_EQ(VisibleStatusForm(), nullptr);
  EXPECT_TRUE(dm.Action("AcSolve_StaticCalculate")->isEnabled());
  EXPECT_NE(Thicknesses(form.Project().Elements()), before);
  EXPECT_NE(form.Project().ShellsFuncs().At(0)->GetParam(1), rise);
  EXPECT_TRUE(form.Project().ProjectChanged()) << "the adapted design is there to be saved";
}

// Ctrl+S after an adaptation writes the adapted design; both programs read it
// back, and the analysis program's static analysis of it gives the adapted
// design's displacements to the last bit. Reopened, it is no unsaved work.
TEST_F(CalcSave, SaveKeepsTheAdaptedDesignForBothPrograms) {
  EXPECT_EQ(dm.Action("acFileSave")->shortcut(), QKeySequence("Ctrl+S"));
  const std::string path = OpenCopy("shell_two_materials.tps");
  const std::vector<char> original = FileBytes(path);
  Adapt();
  ASSERT_TRUE(form.Project().HasResults());
  const std::vector<Extended> adapted = form.Project().LoadVector();
  const std::vector<Extended> thicknesses = Thicknesses(form.Project().Elements());
  msgs.Shown.clear();
  dm.Run("acFileSave");
  EXPECT_TRUE(msgs.Shown.empty()) << msgs.Shown.front().Text;
  const std::vector<char> saved = FileBytes(path);
  ASSERT_NE(saved, original);

  // The editor's reader: every element's adapted layers.
  const std::vector<std::uint8_t> bytes(saved.begin(), saved.end());
  const TEditSupervisor settings;
  const TVelEditorProject like;
  const ProjectContents editor = ReadProjectBytes(bytes, path, settings, like);
  EXPECT_EQ(Thicknesses(editor.Project->Elements()), thicknesses);

  // Reopened here: nothing asked, and the static analysis is the adapted design's.
  ASSERT_TRUE(Open(path));
  EXPECT_TRUE(SaveQuestions().empty());
  EXPECT_FALSE(form.Project().HasResults());
  Static();
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(form.Project().LoadVector() == adapted);
}

// Save As asks for a name (the default extension added), asks before it replaces
// a file, and renames the project, caption included, only when the file was
// written. The file first opened stays as it was.
TEST_F(CalcSave, SaveAsAsksForANameAndBeforeReplacingAFile) {
  const std::string path = OpenCopy("plate_clamped.tps");
  const std::vector<char> original = FileBytes(path);
  Adapt();
  const std::string taken = (TempDir() / "taken.tps").string();
  WriteBytes(taken, {'o', 'l', 'd'});
  const std::string caption = form.windowTitle().toStdString();

  msgs.Shown.clear();
  msgs.Answers = {MsgResult::Cancel};
  SaveAs(taken);
  ASSERT_EQ(dialogs.Count("SaveDialog"), 1);
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].Kind, MsgKind::Question);
  EXPECT_EQ(msgs.Shown[0].Caption, "Сохранение файла");
  EXPECT_EQ(msgs.Shown[0].Text, "Файл " + taken + " уже существует!\r\nЗаменить файл?");
  EXPECT_EQ(FileBytes(taken), (std::vector<char>{'o', 'l', 'd'}));
  EXPECT_EQ(form.windowTitle().toStdString(), caption);

  msgs.Shown.clear();
  msgs.Answers = {MsgResult::Ok};
  SaveAs(taken);
  EXPECT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(form.Project().FileName(), taken);
  EXPECT_EQ(form.windowTitle().toStdString(), std::string(kCalcMainCaption) + " [taken.tps]");
  EXPECT_EQ(FileBytes(path), original);
  EXPECT_FALSE(form.Project().ProjectChanged());

  // A name typed without its extension gets the project's; a new file asks nothing.
  msgs.Shown.clear();
  SaveAs((TempDir() / "fresh").string());
  EXPECT_TRUE(msgs.Shown.empty());
  EXPECT_EQ(form.Project().FileName(), (TempDir() / "fresh.tps").string());
  EXPECT_EQ(FileBytes((TempDir() / "fresh.tps").string()), FileBytes(taken));

  // Cancelled: nothing.
  dialogs.Handlers.erase("SaveDialog");
  dm.Run("acFileSaveAs");
  EXPECT_EQ(form.Project().FileName(), (TempDir() / "fresh.tps").string());

  // The file menu's second "Сохранить как ..." item is the same command.
  QMenu* file = dm.PopupMenu("PupMenu_File");
  ASSERT_NE(file, nullptr);
  QList<QAction*> items;
  for (QAction* a : file->actions())
    if (a->objectName() == "acFileSaveAs") items << a;
  ASSERT_EQ(items.size(), 2);
  ASSERT_NE(items[1], dm.Action("acFileSaveAs"));
  dialogs.Handlers["SaveDialog"] = TypedFileName((TempDir() / "second.tps").string());
  items[1]->trigger();
  EXPECT_EQ(form.Project().FileName(), (TempDir() / "second.tps").string());
  EXPECT_TRUE(fs::exists(TempDir() / "second.tps"));
}

// A save the disk refuses says why and leaves everything as it was: the file, the
// name, the results, the unsaved work (which "Выход" still asks about).
TEST_F(CalcSave, AFailedSaveSaysWhyAndChangesNothing) {
  const std::string path = OpenCopy("plate_simply_supported.tps");
  const std::vector<char> original = FileBytes(path);
  Adapt();
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);  // refused by root too
  const std::string caption = form.windowTitle().toStdString();
  msgs.Shown.clear();
  dm.Run("acFileSave");
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].Kind, MsgKind::Error);
  EXPECT_EQ(msgs.Shown[0].Text, "Не удается записать файл " + path + ": файл доступен только для чтения.");
  EXPECT_EQ(FileBytes(path), original);
  EXPECT_TRUE(form.Project().ProjectChanged());
  EXPECT_TRUE(form.Project().HasResults());

  // Save As into a folder that is not there.
  msgs.Shown.clear();
  SaveAs((TempDir() / "нет" / "model.tps").string());
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].Kind, MsgKind::Error);
  EXPECT_EQ(msgs.Shown[0].Text.rfind("Не удается создать файл ", 0), 0u) << msgs.Shown[0].Text;
  EXPECT_EQ(form.Project().FileName(), path);
  EXPECT_EQ(form.windowTitle().toStdString(), caption);

  // Да at the exit question, and the save fails again: the program stays.
  form.show();
  msgs.Shown.clear();
  msgs.Answers = {MsgResult::Yes};
  dm.Run("acFileExit");
  EXPECT_EQ(SaveQuestions().size(), 1u);
  EXPECT_EQ(msgs.Shown.back().Kind, MsgKind::Error);
  EXPECT_TRUE(form.isVisible());
  ::chmod(path.c_str(), 0644);
}

// "Выход", closing the main window and opening another project ask about an
// adapted design not yet saved, as the editor asks: Да saves it and goes on, Нет
// goes on without it, Отмена stays. Unchanged work asks nothing.
TEST_F(CalcSave, UnsavedWorkIsAskedAboutBeforeItGoes) {
  struct Case {
    const char* How;  // "exit", "close" or "open"
    MsgResult Answer;
    bool GoesOn;
    bool Saved;
  };
  const Case cases[] = {
      {"exit", MsgResult::Cancel, false, false}, {"exit", MsgResult::No, true, false},
      {"exit", MsgResult::Yes, true, true},      {"close", MsgResult::Cancel, false, false},
      {"close", MsgResult::Yes, true, true},     {"open", MsgResult::Cancel, false, false},
      {"open", MsgResult::No, true, false},      {"open", MsgResult::Yes, true, true},
  };
  const std::string other = (TempDir() / "other.tps").string();
  WriteBytes(other, FileBytes(Example("plate_clamped.tps")));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.How) + " " + std::to_string(static_cast<int>(c.Answer)));
    if (form.Project().ProjectChanged()) msgs.Answers = {MsgResult::No};  // the last case's work
    const std::string path = OpenCopy("plate_simply_supported.tps");
    const std::vector<char> original = FileBytes(path);
    form.show();
    // Nothing changed yet: nothing asked, and the program can go.
    msgs.Shown.clear();
    EXPECT_TRUE(dm.ConfirmClose());
    EXPECT_TRUE(msgs.Shown.empty());

    form.Project().SetAdaptIterationLimit(1);  // one iteration adapts the design
    Adapt();
    msgs.Shown.clear();
    msgs.Answers = {c.Answer};
    dialogs.ChooseFile("OpenDialog", other);
    const int openDialogs = dialogs.Count("OpenDialog");
    if (std::string(c.How) == "exit") {
      dm.Run("acFileExit");
    } else if (std::string(c.How) == "close") {
      form.close();
    } else {
      dm.Run("acFileOpen");
    }
    const auto asked = SaveQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, MsgKind::Question);
    EXPECT_EQ(asked[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(asked[0].Text, "Сохранить изменения в проекте «model.tps»?");
    EXPECT_EQ(FileBytes(path) != original, c.Saved);
    if (std::string(c.How) == "open") {
      EXPECT_EQ(dialogs.Count("OpenDialog") - openDialogs, c.GoesOn ? 1 : 0) << "asked before the open dialog";
      EXPECT_EQ(form.Project().FileName(), c.GoesOn ? other : path);
    } else {
      EXPECT_EQ(form.isVisible(), !c.GoesOn);
      if (!c.GoesOn) {
        EXPECT_TRUE(form.Project().HasResults());
      }
    }
  }
}

}  // namespace
}  // namespace tavir::calctest
