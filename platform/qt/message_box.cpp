#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <algorithm>

#include "platform/qt/dialog_runner.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/window_place.h"

namespace tavir {

QString MessageText(const std::string& text) {
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QMessageBox::Icon MessageIcon(MsgKind kind) {
  switch (kind) {
    case MsgKind::Question: return QMessageBox::Question;
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons MessageButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

namespace {

MsgResult ResultOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Ok;
  }
}

// Closing the box without a button (Escape, the title bar) answers like its
// cancelling button.
MsgResult Dismissed(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: break;
  }
  return MsgResult::Cancel;
}

// A box wraps its text at about 500 pixels, and a word longer than that (a file's
// full name) would be broken in the middle. The text's column is made as wide as
// its longest word, as far as the screen allows.
void WidenForLongestWord(QMessageBox& box, const QString& text) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (grid == nullptr || label == nullptr) return;
  const int at = grid->indexOf(label);
  if (at < 0) return;
  const QFontMetrics metrics(label->font());
  int longest = 0;
  for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    longest = std::max(longest, metrics.horizontalAdvance(word));
  const QScreen* screen = box.parentWidget() != nullptr ? box.parentWidget()->screen() : box.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // Room for the icon, the margins and the frame.
  const int room = screen != nullptr ? screen->availableGeometry().width() - 160 : longest;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
  grid->addItem(new QSpacerItem(std::min(longest + 2, room), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), column, 1, columnSpan);
}

// A box settles its size only as it is shown, after it was placed for the size it
// had before: it is placed again for its own size until it is on the screen.
class PlaceWhenSized : public QObject {
 public:
  explicit PlaceWhenSized(QWidget& box) : QObject(&box), box_(box) { box.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &box_ && event->type() == QEvent::Resize) {
      Centre(box_, CentreIn::OwnerDialog);
    } else if (watched == &box_ && event->type() == QEvent::Paint) {
      box_.removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& box_;
};

}  // namespace

MsgResult QtMessageService::Show(MsgKind kind, const std::string& caption, const std::string& text,
                                 MsgButtons buttons) {
  QMessageBox box(MessageIcon(kind), ToQString(caption), MessageText(text), MessageButtons(buttons), parent_);
  box.setTextFormat(Qt::PlainText);
  box.setObjectName(QStringLiteral("MessageBox"));
  const QMessageBox::StandardButton first =
      (buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel) ? QMessageBox::Ok : QMessageBox::Yes;
  box.setDefaultButton(first);
  WidenForLongestWord(box, box.text());
  new PlaceWhenSized(box);
  DialogRunner::Run(box);
  if (QAbstractButton* clicked = box.clickedButton()) {
    const QMessageBox::StandardButton b = box.standardButton(clicked);
    if (b != QMessageBox::NoButton) return ResultOf(b);
  }
  return Dismissed(buttons);
}

}  // namespace tavir
