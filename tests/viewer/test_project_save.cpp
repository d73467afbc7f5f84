// Saving the analysis program's project: the file as the editor saves it, with
// the design the program holds; what counts as unsaved work; the commands' save,
// save-as and the question before unsaved work goes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/save_questions.h"
#include "platform/file_save.h"
#include "platform/ordinary_user.h"
#include "scratch_folder.h"
#include "viewer/viewer_commands.h"
#include "viewer_fixture.h"
#include "fakes/scripted_messages.h"

namespace tavir {
namespace {

namespace fs = std::filesystem;
using viewertest::ExampleBytes;
using viewertest::RecordingStatus;
using viewertest::ScriptedAdaptDialog;

std::vector<std::uint8_t> ListBytes(const TVelEditorProject& model) {
  BinaryWriter w;
  model.SaveListsToStream(w);
  return w.Take();
}

std::vector<std::uint8_t> WindowBytes(const WindowBlock& windows) {
  BinaryWriter w;
  windows.SaveToStream(w);
  return w.Take();
}

// A project opened from its own copy of an example in a folder of the test's.
struct SavedProject {
  ScratchFolder Folder{"tavir-calc-save"};
  ScriptedMessages Messages;
  TViewerProject Project{Messages};
  std::string Path;
  std::vector<std::uint8_t> Original;

  explicit SavedProject(const std::string& example) {
    Path = (Folder.Path() / example).string();
    Original = ExampleBytes(example);
    WriteFileAtomic(Path, Original);
    EXPECT_TRUE(Project.LoadProjectFile(Path));
  }
  // The default adaptation, run to its end.
  void Adapt() {
    ScriptedAdaptDialog dialog;
    RecordingStatus status;
    ASSERT_TRUE(Project.Adaptation(dialog, status));
  }
};

// Saved without an adaptation, a project gives back the file it was read from,
// byte for byte: the editor's settings and windows, the model lists.
TEST(ProjectSave, UnchangedProjectsAreSavedAsTheyWereRead) {
  for (const auto& example : examples::AllExamples()) {
    SCOPED_TRACE(example.Name);
    SavedProject p(example.Name);
    EXPECT_FALSE(p.Project.ProjectChanged());
    const std::string other = (p.Folder.Path() / "other.tps").string();
    ASSERT_TRUE(p.Project.SaveProjectFile(other));
    EXPECT_EQ(ReadWholeFile(other), p.Original);
    ASSERT_TRUE(p.Project.SaveProjectFile(p.Path));
    EXPECT_EQ(ReadWholeFile(p.Path), p.Original);
    EXPECT_EQ(p.Project.FileName(), p.Path) << "saving under another name does not rename";
  }
}

// After an adaptation the file holds the adapted design (layer thicknesses, rises,
// knot heights, curvatures) with the editor's part as it was; the editor reads it,
// and a static analysis of the file reopened gives the adapted design's numbers.
TEST(ProjectSave, AnAdaptedDesignIsSavedAndReadBackByBothPrograms) {
  for (const char* example : {"shell_spherical.tps", "shell_two_materials.tps", "plate_clamped.tps"}) {
    SCOPED_TRACE(example);
    SavedProject p(example);
    p.Adapt();
    ASSERT_TRUE(p.Project.HasResults());
    EXPECT_TRUE(p.Project.ProjectChanged()) << "the adapted design is unsaved work";
    const std::vector<Extended> adapted = p.Project.LoadVector();
    ASSERT_TRUE(p.Project.SaveProjectFile(p.Path));
    EXPECT_FALSE(p.Project.ProjectChanged());
    const std::vector<std::uint8_t> saved = ReadWholeFile(p.Path);
    ASSERT_NE(saved, p.Original);

    // The editor's reading: its settings and windows as they were, the lists as held.
    const TEditSupervisor settings;
    const TVelEditorProject like;
    const ProjectContents before = ReadProjectBytes(p.Original, p.Path, settings, like);
    const ProjectContents after = ReadProjectBytes(saved, p.Path, settings, like);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + kModelListsOffset, p.Original.begin()));
    EXPECT_EQ(WindowBytes(after.Windows), WindowBytes(before.Windows));
    EXPECT_EQ(ListBytes(*after.Project), ListBytes(p.Project.Model()));
    const auto& held = p.Project.Elements().Items();
    const auto& read = after.Project->Elements().Items();
    ASSERT_EQ(read.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
      const auto* shell = AsResultShell(held[i].get());
      if (shell == nullptr) continue;
      const auto* copy = dynamic_cast<const TMLEditorShell*>(read[i].get());
      ASSERT_NE(copy, nullptr);
      ASSERT_EQ(copy->Layers.Count(), shell->Layers.Count());
      for (std::int32_t j = 0; j < shell->Layers.Count(); ++j)
        EXPECT_EQ(copy->Layers.Layer(j)->Thickness, shell->Layers.Layer(j)->Thickness) << i << " " << j;
      EXPECT_EQ(copy->Kx, shell->Kx);
      EXPECT_EQ(copy->Ky, shell->Ky);
    }

    ScriptedMessages messages;
    TViewerProject reopened(messages);
    ASSERT_TRUE(reopened.LoadProjectFile(p.Path));
    EXPECT_FALSE(reopened.ProjectChanged());
    RecordingStatus status;
    ASSERT_TRUE(reopened.StaticCalculate(status));
    EXPECT_TRUE(reopened.LoadVector() == adapted) << "the displacements of the adapted design";
  }
}

// A save that fails says why and leaves the file, the project's name and its
// unsaved work as they were.
TEST(ProjectSave, AFailedSaveChangesNothing) {
  SavedProject p("plate_simply_supported.tps");
  p.Adapt();
  const std::vector<std::uint8_t> lists = ListBytes(p.Project.Model());

  // A write-protected file is refused, by root too.
  ASSERT_EQ(::chmod(p.Path.c_str(), 0444), 0);
  try {
    p.Project.SaveProjectFile(p.Path);
    ADD_FAILURE() << "saved over a write-protected file";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Не удается записать файл " + p.Path + ": файл доступен только для чтения.");
  }
  EXPECT_EQ(ReadWholeFile(p.Path), p.Original);
  ASSERT_EQ(::chmod(p.Path.c_str(), 0644), 0);

  // A folder that is not there.
  const std::string nowhere = (p.Folder.Path() / "нет" / "model.tps").string();
  EXPECT_THROW(p.Project.SaveProjectFile(nowhere), std::runtime_error);
  EXPECT_FALSE(fs::exists(nowhere));

  // A folder the user may not write in (permissions mean nothing to root: checked
  // as an ordinary user).
  const fs::path locked = p.Folder.Path() / "locked";
  fs::create_directory(locked);
  ASSERT_EQ(::chmod(p.Folder.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const std::string target = (locked / "model.tps").string();
  const OrdinaryUserRun run = AsOrdinaryUser([&]() -> std::string {
    try {
      p.Project.SaveProjectFile(target);
      return "saved in a read-only folder";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      if (text.rfind("Не удается создать файл ", 0) != 0) return "message: " + text;
    }
    return p.Project.ProjectChanged() ? "" : "the work counts as saved";
  });
  EXPECT_TRUE(run.Ran) << run.Why;
  EXPECT_EQ(run.Failures, "");
  EXPECT_FALSE(fs::exists(target));

  EXPECT_TRUE(p.Project.ProjectChanged());
  EXPECT_EQ(p.Project.FileName(), p.Path);
  EXPECT_EQ(ListBytes(p.Project.Model()), lists);
  EXPECT_TRUE(p.Project.HasResults());
}

// A file this program reads but the editor does not (it ends after its first
// window) cannot be written back whole: the save is refused with the reason.
TEST(ProjectSave, AFileTheEditorCannotReadIsNotSavedOver) {
  SavedProject p("plate_clamped.tps");
  std::vector<std::uint8_t> cut = p.Original;
  cut.pop_back();  // no closing byte
  WriteFileAtomic(p.Path, cut);
  ASSERT_TRUE(p.Project.LoadProjectFile(p.Path));
  try {
    p.Project.SaveProjectFile(p.Path);
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Проект не сохранен: из файла " + p.Path, 0), 0u) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(p.Path), cut);
}

// No project: nothing to save and nothing to ask.
TEST(ProjectSave, WithoutAProjectNothingIsSavedOrAsked) {
  ScratchFolder folder("tavir-calc-save");
  ScriptedMessages messages;
  TViewerProject project(messages);
  const std::string path = (folder.Path() / "x.tps").string();
  EXPECT_FALSE(project.HasProject());
  EXPECT_FALSE(project.ProjectChanged());
  EXPECT_FALSE(project.SaveProjectFile(path));
  EXPECT_FALSE(SaveCommand(project, messages));
  EXPECT_FALSE(SaveAsCommand(project, path, messages));
  EXPECT_TRUE(ConfirmDropProject(project, messages));
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_FALSE(fs::exists(path));
}

// Save As asks before it replaces a file, and only a save that succeeded renames
// the project.
TEST(ProjectSaveCommands, SaveAsAsksBeforeReplacingAndRenamesOnlyWhenSaved) {
  SavedProject p("plate_simply_supported.tps");
  p.Adapt();
  const std::string other = (p.Folder.Path() / "other.tps").string();
  WriteFileAtomic(other, {'o', 'l', 'd'});
  p.Messages.Shown.clear();

  p.Messages.Answers = {MsgResult::Cancel};
  EXPECT_FALSE(SaveAsCommand(p.Project, other, p.Messages));
  ASSERT_EQ(p.Messages.Shown.size(), 1u);
  EXPECT_EQ(p.Messages.Shown[0].Kind, MsgKind::Question);
  EXPECT_EQ(p.Messages.Shown[0].Caption, kSaveFileCaption);
  EXPECT_EQ(p.Messages.Shown[0].Text, "Файл " + other + " уже существует!\r\nЗаменить файл?");
  EXPECT_EQ(ReadWholeFile(other), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(p.Project.FileName(), p.Path);
  EXPECT_TRUE(p.Project.ProjectChanged());

  // Replaced after OK; a file that does not exist yet is saved without a question.
  p.Messages.Shown.clear();
  p.Messages.Answers = {MsgResult::Ok};
  EXPECT_TRUE(SaveAsCommand(p.Project, other, p.Messages));
  EXPECT_EQ(p.Messages.Shown.size(), 1u);
  EXPECT_EQ(p.Project.FileName(), other);
  EXPECT_EQ(p.Project.Model().FileName(), other);
  EXPECT_FALSE(p.Project.ProjectChanged());
  EXPECT_EQ(ReadWholeFile(p.Path), p.Original) << "the file opened stays as it was";
  const std::string fresh = (p.Folder.Path() / "fresh.tps").string();
  p.Messages.Shown.clear();
  EXPECT_TRUE(SaveAsCommand(p.Project, fresh, p.Messages));
  EXPECT_TRUE(p.Messages.Shown.empty());
  EXPECT_EQ(ReadWholeFile(fresh), ReadWholeFile(other));

  // A failed Save As keeps the name; the error says why.
  p.Messages.Shown.clear();
  EXPECT_FALSE(SaveAsCommand(p.Project, (p.Folder.Path() / "нет" / "x.tps").string(), p.Messages));
  ASSERT_EQ(p.Messages.Shown.size(), 1u);
  EXPECT_EQ(p.Messages.Shown[0].Kind, MsgKind::Error);
  EXPECT_EQ(p.Project.FileName(), fresh);
}

// Before unsaved work goes: Да saves (and lets go only when the save succeeded),
// Нет lets go, Отмена keeps the project; unchanged work asks nothing.
TEST(ProjectSaveCommands, UnsavedWorkIsAskedAboutAsTheEditorAsks) {
  struct Case {
    MsgResult Answer;
    bool Writable;
    bool MayGo;
    bool Saved;
  };
  for (const Case c : {Case{MsgResult::Yes, true, true, true}, Case{MsgResult::No, true, true, false},
                       Case{MsgResult::Cancel, true, false, false}, Case{MsgResult::Yes, false, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Answer));
    SavedProject p("plate_simply_supported.tps");
    EXPECT_TRUE(ConfirmDropProject(p.Project, p.Messages));
    EXPECT_TRUE(p.Messages.Shown.empty());
    p.Adapt();
    p.Messages.Shown.clear();
    if (!c.Writable) {
      ASSERT_EQ(::chmod(p.Path.c_str(), 0444), 0);
    }
    p.Messages.Answers = {c.Answer};
    EXPECT_EQ(ConfirmDropProject(p.Project, p.Messages), c.MayGo);
    ASSERT_GE(p.Messages.Shown.size(), 1u);
    EXPECT_EQ(p.Messages.Shown[0].Kind, MsgKind::Question);
    EXPECT_EQ(p.Messages.Shown[0].Caption, kSaveChangesCaption);
    EXPECT_EQ(p.Messages.Shown[0].Text, "Сохранить изменения в проекте «plate_simply_supported.tps»?");
    EXPECT_EQ(p.Messages.Shown[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(p.Messages.Shown.size(), c.Writable ? 1u : 2u) << "a failed save says why";
    EXPECT_EQ(ReadWholeFile(p.Path) != p.Original, c.Saved);
    EXPECT_EQ(p.Project.ProjectChanged(), !c.Saved);
  }
}

}  // namespace
}  // namespace tavir
