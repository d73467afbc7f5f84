// A save of a hard-linked project killed half way through the file itself, met in
// the analysis program's windows: opening the damaged file asks whether to open
// the complete copy beside it; Да opens it, as does its name typed into the open
// dialog, and the project then solves.
#include "calc_fixture.h"
#include "model/project_file.h"
#include "platform/whole_file.h"
#include "fakes/cut_save.h"

namespace tavir::calctest {
namespace {

class CalcRecovery : public CalcFixture {
 protected:
  // The open dialog with the name typed into its name field.
  bool OpenTyped(const std::string& path) {
    dialogs.Handlers["OpenDialog"] = TypedFileName(path);
    return dm.Run("acFileOpen");
  }
};

TEST_F(CalcRecovery, TheDamagedProjectAsksToOpenItsCopyAndTheCopyOpensByItsName) {
  const auto dir = TempDir();
  const std::string old = (dir / "old.tps").string();
  const std::string hard = (dir / "hard.tps").string();
  const std::vector<char> before = FileBytes(Example("plate_clamped.tps"));
  WriteBytes(old, before);
  std::filesystem::create_hard_link(old, hard);
  const std::vector<std::uint8_t> now = ReadWholeFile(Example("plate_simply_supported.tps"));
  ASSERT_TRUE(test::SaveKilledInPlace(old, now, {2, 700}));
  const std::string copy = test::CopyLeftIn(dir);
  ASSERT_FALSE(copy.empty());

  // Нет: nothing opens, nothing more is said.
  msgs.Answers = {MsgResult::No};
  OpenTyped(hard);
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].Kind, MsgKind::Question);
  EXPECT_EQ(msgs.Shown[0].Caption, kOpenCopyCaption);
  EXPECT_EQ(msgs.Shown[0].Buttons, MsgButtons::YesNo);
  EXPECT_NE(msgs.Shown[0].Text.find("в файле " + copy + "."), std::string::npos) << msgs.Shown[0].Text;
  EXPECT_EQ(form.Project().Knots().Count(), 0);

  // Да: the project that was being saved, under the name opened; it solves.
  msgs.Shown.clear();
  msgs.Answers = {MsgResult::Yes};
  OpenTyped(hard);
  EXPECT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(form.windowTitle().toStdString(), std::string(kCalcMainCaption) + " [hard.tps]");
  ASSERT_GT(form.Project().Knots().Count(), 0);
  Static();
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(form.Project().HasResults());

  // The copy's own name typed: opened, named after its file, asked nothing about
  // it. The copy open before is not what its file holds: it is asked about first.
  msgs.Shown.clear();
  msgs.Answers = {MsgResult::No};
  OpenTyped(copy);
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].Text, "Сохранить изменения в проекте «hard.tps»?");
  EXPECT_EQ(form.windowTitle().toStdString(), std::string(kCalcMainCaption) + " [old.tps]");
  ASSERT_GT(form.Project().Knots().Count(), 0);
}

}  // namespace
}  // namespace tavir::calctest
