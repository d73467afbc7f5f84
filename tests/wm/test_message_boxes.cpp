// The copy question "Открыть эту копию?" under a real window manager, as the
// user meets it in both programs: Файл › Открыть, the name typed into the open
// dialog, the question shown for real. Asked again and again, it stands centred
// on the screen every time, its whole frame in the work area, never where the
// window manager had it for a moment while framing it.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/cut_save.h"
#include "model/project_file.h"
#include "platform/qt/dialog_runner.h"
#include "platform/qt/message_box.h"
#include "scratch_folder.h"
#include "wm/wm_fixtures.h"

namespace tavir::wm {
namespace {

constexpr int kOpens = 10;

// A hard-linked project whose save was killed while it rewrote the file:
// opening it asks whether to open the complete copy that lies beside it.
class DamagedProject {
 public:
  DamagedProject() : folder_("tavir-wm-copy") {
    const std::string old = (folder_.Path() / "old.tps").string();
    hard_ = (folder_.Path() / "hard.tps").string();
    std::filesystem::copy_file(calctest::Example("plate_clamped.tps"), old);
    std::filesystem::create_hard_link(old, hard_);
    made_ = test::SaveKilledInPlace(old, ReadWholeFile(calctest::Example("plate_simply_supported.tps")), {2, 700});
  }
  ::testing::AssertionResult Made() const { return made_; }
  const std::string& Name() const { return hard_; }

 private:
  ScratchFolder folder_;
  std::string hard_;
  ::testing::AssertionResult made_ = ::testing::AssertionFailure();
};

// Plays the user at the program's dialogs, on the screen: the open dialog gets
// the name typed once it is up and is accepted; a message box is looked at once
// the window manager has framed it (its frame as the server has it) and answered
// Нет.
class UserOnTheScreen {
 public:
  explicit UserOnTheScreen(const std::string& fileName)
      : answer_([this, name = QString::fromStdString(fileName)](QDialog& d) {
          if (auto* files = qobject_cast<QFileDialog*>(&d)) {
            QTimer::singleShot(0, files, [files, name] {
              auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
              if (!WaitFor([files] { return files->isVisible(); }) || edit == nullptr) {
                files->reject();
                return;
              }
              edit->setText(name);
              QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
            });
          } else if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            QTimer::singleShot(0, box, [this, box] {
              const bool framed = WaitFor([box] { return box->isVisible(); }) && WaitSettled(*box);
              BoxFrames.push_back(framed ? XFrame(box->winId()) : QRect());
              if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
              else
                box->reject();
            });
          } else {
            ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
            return 0;
          }
          return d.exec();
        }) {}

  // Each box's frame once framed; empty for a box that was not.
  std::vector<QRect> BoxFrames;

 private:
  ScopedDialogInterceptor answer_;
};

// Opens the damaged project again and again through the open command; the
// question stands centred every time.
void ExpectTheQuestionCentredEveryTime(const std::function<void()>& open, const std::string& fileName,
                                       const QWidget& strip) {
  UserOnTheScreen user(fileName);
  for (int time = 1; time <= kOpens; ++time) {
    SCOPED_TRACE(time);
    open();
    ASSERT_EQ(user.BoxFrames.size(), static_cast<std::size_t>(time)) << "the question was not asked";
    const QRect frame = user.BoxFrames.back();
    ASSERT_FALSE(frame.isEmpty()) << "the question was not framed";
    const QRect area = strip.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(frame)) << Text(frame) << " outside " << Text(area);
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1) << Text(frame) << " in " << Text(area);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1) << Text(frame) << " in " << Text(area);
  }
}

TEST(CopyQuestionUnderWm, TheAnalysisProgramAsksItCentredEveryTime) {
  ASSERT_TRUE(SessionRuns());
  const DamagedProject project;
  ASSERT_TRUE(project.Made());
  // The program as its entry builds it: the boxes are real.
  QtMessageService messages;
  TDM_OutMain dm(messages);
  TRSFormOut form(dm, messages);
  messages.SetParent(&form);
  form.ShowAsStrip();
  ASSERT_TRUE(WaitSettled(form));
  ExpectTheQuestionCentredEveryTime([&dm] { dm.Run("acFileOpen"); }, project.Name(), form);
  EXPECT_EQ(form.Project().Knots().Count(), 0) << "Нет opens nothing";
}

TEST_F(EditorUnderWm, TheEditorAsksItCentredEveryTime) {
  const DamagedProject project;
  ASSERT_TRUE(project.Made());
  ASSERT_TRUE(WaitSettled(Main()));
  ExpectTheQuestionCentredEveryTime([this] { Run("acFileOpen"); }, project.Name(), Main());
  EXPECT_EQ(Project().Knots().Count(), 0) << "Нет opens nothing";
}

}  // namespace
}  // namespace tavir::wm
