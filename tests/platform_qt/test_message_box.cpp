#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/color_picker.h"
#include "platform/qt/dialog_runner.h"
#include "platform/qt/message_box.h"
#include "platform_qt/dialog_script.h"

namespace tavir {
namespace {

TEST(QtMessageService, KindsHaveTheirCaptionsIconsAndButtons) {
  QtMessageService messages;
  DialogScript answer;
  messages.Warning("Нет материала");
  messages.Error("Файл испорчен");
  EXPECT_TRUE(messages.Ask("Внимание", "Удалить?"));
  ASSERT_EQ(answer.Boxes.size(), 3u);

  EXPECT_EQ(answer.Boxes[0].Title, QString("Предупреждение"));
  EXPECT_EQ(answer.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_EQ(answer.Boxes[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(answer.Boxes[0].Text, QString("Нет материала"));

  EXPECT_EQ(answer.Boxes[1].Title, QString("Ошибка"));
  EXPECT_EQ(answer.Boxes[1].Icon, QMessageBox::Critical);
  EXPECT_EQ(answer.Boxes[1].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

  EXPECT_EQ(answer.Boxes[2].Title, QString("Внимание"));
  EXPECT_EQ(answer.Boxes[2].Icon, QMessageBox::Question);
  EXPECT_EQ(answer.Boxes[2].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(answer.Boxes[2].Default, QMessageBox::Ok);
}

TEST(QtMessageService, AnswersComeFromTheClickedButton) {
  QtMessageService messages;
  struct Case {
    MsgButtons Buttons;
    QMessageBox::StandardButton Click;
    MsgResult Want;
  };
  const std::vector<Case> cases = {
      {MsgButtons::OkCancel, QMessageBox::Ok, MsgResult::Ok},
      {MsgButtons::OkCancel, QMessageBox::Cancel, MsgResult::Cancel},
      {MsgButtons::OkCancel, QMessageBox::NoButton, MsgResult::Cancel},
      {MsgButtons::YesNo, QMessageBox::Yes, MsgResult::Yes},
      {MsgButtons::YesNo, QMessageBox::No, MsgResult::No},
      {MsgButtons::YesNo, QMessageBox::NoButton, MsgResult::No},
      {MsgButtons::YesNoCancel, QMessageBox::No, MsgResult::No},
      {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgResult::Cancel},
      {MsgButtons::Ok, QMessageBox::Ok, MsgResult::Ok},
      {MsgButtons::Ok, QMessageBox::NoButton, MsgResult::Ok},
  };
  for (const Case& c : cases) {
    DialogScript answer;
    answer.Answers = {c.Click};
    EXPECT_EQ(messages.Show(MsgKind::Question, "Вопрос", "Текст", c.Buttons), c.Want)
        << "buttons " << static_cast<int>(c.Buttons) << " click " << c.Click;
  }
  DialogScript cancel;
  cancel.Answers = {QMessageBox::Cancel};
  EXPECT_FALSE(messages.Ask("Внимание", "Удалить?"));
}

TEST(QtMessageService, ALoneCarriageReturnIsShownAsALineBreak) {
  EXPECT_EQ(MessageText("Это окно главное\rУдалить следующее?"), QString("Это окно главное\nУдалить следующее?"));
  EXPECT_EQ(MessageText("a\r\nb"), QString("a\nb"));
  EXPECT_EQ(MessageText("без перевода"), QString("без перевода"));
  QtMessageService messages;
  DialogScript answer;
  messages.Show(MsgKind::Warning, "Предупреждение", "Осталось одно главное окно\rЗакрыть проект?",
                MsgButtons::OkCancel);
  ASSERT_EQ(answer.Boxes.size(), 1u);
  EXPECT_EQ(answer.Boxes[0].Text, QString("Осталось одно главное окно\nЗакрыть проект?"));
}

// Looks at the message box that a modal loop shows, once it is up, and closes
// it; a box not up within the limit (generous: a busy machine only makes it
// slower) fails the test and is closed, so that the loop ends.
class WhenShown {
 public:
  explicit WhenShown(std::function<void(QMessageBox&)> look) : look_(std::move(look)), deadline_(kLimit) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  bool Seen() const { return seen_; }

 private:
  static constexpr std::chrono::milliseconds kLimit{30000};

  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr && box->isVisible()) {
      timer_.stop();
      QApplication::processEvents();
      seen_ = true;
      look_(*box);
      box->reject();
    } else if (deadline_.hasExpired()) {
      timer_.stop();
      ADD_FAILURE() << "no message box was up within " << kLimit.count() << " ms";
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* stray = qobject_cast<QMessageBox*>(window)) stray->reject();
    }
  }

  std::function<void(QMessageBox&)> look_;
  QDeadlineTimer deadline_;
  QTimer timer_;
  bool seen_ = false;
};

// The box as the user meets it, shown for real: a file's full name is not broken
// in the middle of a word, and the box stands centred on the screen like every
// other box, though it settles its size only as it is shown. A word wider than
// the screen is broken, and the box stays as wide as the screen allows.
TEST(QtMessageService, ABoxWithALongNameKeepsTheNameWholeAndStandsCentred) {
  const std::string name = "/home/engineer/projects/bridges/2026/.deck-spans-north-approach.tps.tavir-tmp-Ab12Cd";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  std::string wider = "/home/engineer";
  while (QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(wider)) < 2 * screen.width())
    wider += "/projects-of-the-northern-bridge-approach";
  struct Case {
    std::string Text;
    MsgButtons Buttons;
    bool WordFits;
  };
  const std::vector<Case> cases = {
      {"Файл поврежден: неожиданный конец данных.\r\n\r\nПолная копия лежит рядом, в файле " + name +
           ".\r\n\r\nОткрыть эту копию?",
       MsgButtons::YesNo, true},
      {"Короткий текст.", MsgButtons::Ok, true},
      {"Файл " + wider + ".tps не найден!", MsgButtons::Ok, false},
  };
  QtMessageService messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const WhenShown look([&c](QMessageBox& box) {
      auto* label = box.findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      int longest = 0;
      for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        longest = std::max(longest, QFontMetrics(label->font()).horizontalAdvance(word));
      const QRect area = box.screen()->availableGeometry();
      if (c.WordFits) {
        EXPECT_GE(label->contentsRect().width(), longest) << "a word is broken across two lines";
      }
      const QRect frame = box.frameGeometry();
      EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on a screen " << area.width() << " wide";
      EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 3) << frame.x() << " to " << frame.right();
      EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 3) << frame.y() << " to " << frame.bottom();
    });
    messages.Show(MsgKind::Question, "Открытие проекта", c.Text, c.Buttons);
    EXPECT_TRUE(look.Seen());
  }
}

TEST(DialogScript, AnswersBoxesByScriptAndOtherDialogsByHandler) {
  QtMessageService messages;
  DialogScript script;
  script.Answers = {QMessageBox::Cancel};
  script.Dialogs.push_back([&](QDialog& d) {
    EXPECT_FALSE(messages.Ask("Вопрос", "Сохранить?")) << "the scripted Cancel";
    d.accept();
    return d.result();
  });
  QDialog dialog;
  dialog.setObjectName("TGridDialog");
  EXPECT_EQ(DialogRunner::Run(dialog), QDialog::Accepted);
  EXPECT_TRUE(messages.Ask("Вопрос", "Ещё?")) << "no script left: the default button";
  ASSERT_EQ(script.Boxes.size(), 2u);
  EXPECT_EQ(script.Boxes[0].Clicked, QMessageBox::Cancel);
  EXPECT_EQ(script.Boxes[1].Clicked, QMessageBox::Ok);
  ASSERT_EQ(script.Seen.size(), 3u);
  EXPECT_EQ(script.Seen[0], QString("TGridDialog"));
  EXPECT_EQ(script.Seen[1], QString("MessageBox"));
}

TEST(DialogRunner, TheInnermostInterceptorAnswersAlsoNestedDialogs) {
  int outerCalls = 0;
  ScopedDialogInterceptor outer([&](QDialog&) {
    ++outerCalls;
    return 0;
  });
  QtMessageService messages;
  {
    int innerCalls = 0;
    ScopedDialogInterceptor inner([&](QDialog& d) {
      ++innerCalls;
      if (innerCalls == 1) messages.Warning("Проверка не прошла");  // a box shown by the dialog's check
      d.accept();
      return d.result();
    });
    QDialog dialog;
    EXPECT_EQ(DialogRunner::Run(dialog), QDialog::Accepted);
    EXPECT_EQ(innerCalls, 2);
    EXPECT_EQ(inner.Count(), 2);
  }
  QDialog again;
  EXPECT_EQ(DialogRunner::Run(again), 0);
  EXPECT_EQ(outerCalls, 1);
  EXPECT_TRUE(DialogRunner::Intercepted());
}

TEST(ColorPicker, ReturnsTheChosenColourOrNothing) {
  {
    QColor seenInitial;
    ScopedDialogInterceptor pick([&](QDialog& d) {
      auto* dialog = qobject_cast<QColorDialog*>(&d);
      if (dialog == nullptr) return 0;
      seenInitial = dialog->currentColor();
      dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
      dialog->accept();
      return dialog->result();
    });
    const auto chosen = ColorPicker::Pick(nullptr, 0xA6CAF0);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, RGBColor(0x11, 0x22, 0x33));
    EXPECT_EQ(seenInitial, QColor(0xF0, 0xCA, 0xA6)) << "$00BBGGRR shown as its RGB colour";
  }
  {
    ScopedDialogInterceptor cancel([](QDialog& d) {
      d.reject();
      return d.result();
    });
    EXPECT_FALSE(ColorPicker::Pick(nullptr, 0xA6CAF0).has_value());
  }
}

}  // namespace
}  // namespace tavir
