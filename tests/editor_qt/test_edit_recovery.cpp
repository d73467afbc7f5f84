// A save of a hard-linked project killed half way through the file itself, met in
// the editor's windows: opening either name asks whether to open the complete
// copy that lies beside it; that copy, or its name typed into the open dialog,
// opens the project, which the editor holds as unsaved work of the file until it
// is saved back there.
#include "editor/project_io.h"
#include "model/project_file.h"
#include "editor_qt/edit_fixture.h"
#include "platform/whole_file.h"
#include "fakes/cut_save.h"
#include "fakes/dialogs_by_name.h"

namespace tavir::test {
namespace {

// A hard-linked project whose save was killed half way through the file itself:
// the complete copy of what was being saved lies beside it.
class RecoveryTest : public EditorFixture {
 protected:
  void KillASave() {
    dir = TempDir("recovery");
    old = (dir / "old.tps").string();
    hard = (dir / "hard.tps").string();
    MeshedPlate();
    {
      DialogScript script;
      script.Dialogs.push_back(FileAnswer(old));
      Run("acFileSaveAs");
    }
    std::filesystem::create_hard_link(old, hard);
    Run("acModeEdit");
    Click(0.5, 0.5);
    Run("acEditDelete");
    ASSERT_EQ(Project().Elements().Count(), 23);
    now = SaveProjectBytes(Supervisor(), Project(), Commands().Windows());
    ASSERT_TRUE(SaveKilledInPlace(old, now, {2, 1000}));
    copy = CopyLeftIn(dir);
    ASSERT_FALSE(copy.empty());
    // The program anew, as after the power came back.
    StartProgram();
  }

  // Exit asks to save the project into `name`; Да mends both names and takes the copy away.
  void ExitSavingInto(const std::string& name) {
    DialogScript script;
    script.Answers.push_back(QMessageBox::Yes);
    Run("acFileExit");
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text.toStdString(),
              "Сохранить изменения в проекте «" + std::filesystem::path(name).filename().string() + "»?");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(ReadWholeFile(hard), now);
    EXPECT_EQ(ReadWholeFile(old), now);
    EXPECT_FALSE(std::filesystem::exists(copy));
  }

  std::filesystem::path dir;
  std::string old, hard, copy;
  std::vector<std::uint8_t> now;
};

// Opening the damaged file asks whether to open the copy: Нет opens nothing, Да
// opens the copy as the project of the file opened, unsaved work until saved.
TEST_F(RecoveryTest, TheDamagedProjectAsksToOpenItsCopy) {
  KillASave();
  {
    DialogScript script;
    script.Dialogs.push_back(TypedFileName(hard));
    script.Answers.push_back(QMessageBox::No);
    Run("acFileOpen");
    ASSERT_EQ(script.Boxes.size(), 1u);
    const DialogScript::Box& box = script.Boxes[0];
    EXPECT_EQ(box.Title.toStdString(), kOpenCopyCaption);
    EXPECT_EQ(box.Icon, QMessageBox::Question);
    EXPECT_EQ(box.Buttons, QMessageBox::Yes | QMessageBox::No);
    const std::string text = box.Text.toStdString();
    EXPECT_NE(text.find("Сохранение файла " + hard + " было прервано"), std::string::npos) << text;
    EXPECT_NE(text.find("в файле " + copy + "."), std::string::npos) << text;
    EXPECT_EQ(Commands().Windows().Count(), 0);
  }
  {
    DialogScript script;
    script.Dialogs.push_back(TypedFileName(hard));
    script.Answers.push_back(QMessageBox::Yes);
    Run("acFileOpen");
    EXPECT_EQ(script.Boxes.size(), 1u);
  }
  EXPECT_EQ(Project().Elements().Count(), 23);
  EXPECT_EQ(Main().windowTitle(), "Программный комплекс \"Тавир\" - редактор [hard.tps]");
  EXPECT_TRUE(Commands().ProjectChanged());
  ExitSavingInto(hard);
}

// The copy's own name, typed into the open dialog, still opens it, named after
// the file it belongs to.
TEST_F(RecoveryTest, TheCopyTypedByItsNameOpensAsTheProject) {
  KillASave();
  {
    DialogScript script;
    script.Dialogs.push_back(TypedFileName(copy));
    Run("acFileOpen");
    EXPECT_TRUE(script.Boxes.empty());
  }
  EXPECT_EQ(Project().Elements().Count(), 23);
  EXPECT_EQ(Main().windowTitle(), "Программный комплекс \"Тавир\" - редактор [old.tps]");
  ExitSavingInto(old);
}

}  // namespace
}  // namespace tavir::test
