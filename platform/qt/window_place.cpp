#include "platform/qt/window_place.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QWindow>
#include <algorithm>

namespace tavir {

namespace {

void SizeIfUnsized(QWidget& window) {
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
}

// The top-left corner that puts a rectangle of this size inside the area; the
// top edge wins over the bottom one when the window is taller than the area.
QPoint InsideArea(QPoint topLeft, QSize size, const QRect& area) {
  const int x = std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width()));
  const int y = std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height()));
  return {x, y};
}

QPoint CentredIn(const QRect& area, QSize size) {
  return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2};
}

}  // namespace

QRect WorkArea(const QWidget& window) {
  const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
  const QScreen* screen = owner != nullptr ? owner->screen() : window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void CentreOnScreen(QWidget& window) {
  SizeIfUnsized(window);
  const QRect area = WorkArea(window);
  if (area.isEmpty()) return;
  window.move(InsideArea(CentredIn(area, window.frameGeometry().size()), window.frameGeometry().size(), area));
  FramePlacement::Place(window, KeepFrameInside);
}

void PlaceOnOpening(QWidget& window) {
  const QRect area = WorkArea(window);
  if (area.isEmpty()) return;
  SizeIfUnsized(window);
  const QSize size = window.frameGeometry().size();
  QPoint topLeft = window.pos();
  if (!window.testAttribute(Qt::WA_Moved)) {
    const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    const bool overOwner = qobject_cast<const QDialog*>(owner) != nullptr && owner->isVisible();
    topLeft = CentredIn(overOwner ? owner->frameGeometry() : area, size);
  }
  const QPoint inside = InsideArea(topLeft, size, area);
  if (inside != window.pos() || !window.testAttribute(Qt::WA_Moved)) window.move(inside);
  FramePlacement::Place(window, KeepFrameInside);
}

void CentreBelowStrip(QWidget& window) {
  SizeIfUnsized(window);
  const QRect area = FreeArea(window);
  if (area.isEmpty()) return;
  const QMargins frame = KnownMargins(window);
  const QSize outer = window.size().grownBy(frame);
  const QRect placed = FitFrame(CentredIn(area, outer), window.size(), window.minimumSize(), frame, area);
  if (placed != window.geometry() || !window.testAttribute(Qt::WA_Moved)) window.setGeometry(placed);
  FramePlacement::Place(window, KeepFrameBelowStrip);
}

void FitTitle(QWidget& window) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
  // The window icon and the three title bar buttons, each about a title bar high.
  const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  window.setMinimumWidth(std::max(window.minimumWidth(), text + 4 * bar + 16));
}

QMargins FrameMargins(const QWidget& window) {
  // The native window's margins are read anew once the window manager changes
  // them; the widget's own frame geometry is refreshed only by a move or resize,
  // and a window manager that frames a window where it stands sends neither.
  if (const QWindow* native = window.windowHandle(); native != nullptr && window.isVisible())
    return native->frameMargins();
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QMargins KnownMargins(const QWidget& window) {
  const FramePlacement* placement = FramePlacement::Of(window);
  return placement != nullptr ? placement->Margins(window) : FrameMargins(window);
}

QRect KnownFrame(const QWidget& window) { return window.geometry().marginsAdded(KnownMargins(window)); }

QRect FreeArea(const QWidget& window) {
  QRect area = WorkArea(window);
  if (area.isEmpty()) return area;
  int top = area.top();
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const FramePlacement* placement = FramePlacement::Of(*other);
    if (placement == nullptr || !placement->IsTopStrip()) continue;
    const QRect strip = KnownFrame(*other);
    // A strip of another screen leaves this one free.
    if (strip.right() < area.left() || strip.left() > area.right() || strip.bottom() < area.top() ||
        strip.top() > area.bottom())
      continue;
    top = std::max(top, strip.bottom() + 1);
  }
  // A strip that fills the whole area leaves nothing to keep clear of it in.
  if (top <= area.bottom()) area.setTop(top);
  return area;
}

QRect FitFrame(QPoint frameTopLeft, QSize size, QSize minimum, const QMargins& frame, const QRect& area) {
  const int roomWidth = area.width() - frame.left() - frame.right();
  const int roomHeight = area.height() - frame.top() - frame.bottom();
  const QSize fitted(std::max({1, minimum.width(), std::min(size.width(), roomWidth)}),
                     std::max({1, minimum.height(), std::min(size.height(), roomHeight)}));
  return FrameInsideArea(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), fitted), frame, area);
}

QPoint CascadeStep(const QRect& previousFrame, QSize frameSize, int step, const QRect& area) {
  const QPoint next = previousFrame.topLeft() + QPoint(step, step);
  return area.contains(QRect(next, frameSize)) ? next : area.topLeft();
}

int CascadeStepOf(const QWidget& window) {
  const int told = KnownMargins(window).top();
  return told > 0 ? told : window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

QPoint BesideFrame(QSize frameSize, const QRect& other, const QRect& area) {
  const QPoint sides[] = {{other.right() + 1, other.top()},
                          {other.left() - frameSize.width(), other.top()},
                          {other.left(), other.bottom() + 1},
                          {other.left(), other.top() - frameSize.height()}};
  QPoint best;
  long long covered = -1;
  for (const QPoint side : sides) {
    const QPoint at = InsideArea(side, frameSize, area);
    const QRect common = QRect(at, frameSize).intersected(other);
    const long long cover = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (covered < 0 || cover < covered) {
      best = at;
      covered = cover;
    }
    if (covered == 0) break;
  }
  return best;
}

void StandBeside(QWidget& window, const QWidget& served) {
  SizeIfUnsized(window);
  if (!served.isVisible()) {
    CentreBelowStrip(window);
    return;
  }
  const QPointer<const QWidget> target(&served);
  FramePlacement::Place(window, [target](QWidget& w, const QMargins& frame, const QRect& area) {
    if (!target || !target->isVisible()) {
      KeepFrameBelowStrip(w, frame, area);
      return;
    }
    const QRect free = FreeArea(w);
    const QRect room = free.isEmpty() ? area : free;
    // Until the window manager has told this window's frame, it is taken to be the
    // one it drew around the served window, so that the window opens where it is
    // to stand rather than moving there once framed.
    const QMargins margins = frame.isNull() ? KnownMargins(*target) : frame;
    const QPoint at = BesideFrame(w.size().grownBy(margins), KnownFrame(*target), room);
    const QRect placed = FitFrame(at, w.size(), w.minimumSize(), margins, room);
    if (placed != w.geometry() || !w.testAttribute(Qt::WA_Moved)) w.setGeometry(placed);
  });
}

QRect TopStripGeometry(const QRect& area, const QMargins& frame, int clientHeight) {
  const int width = std::max(1, area.width() - frame.left() - frame.right());
  const int room = std::max(1, area.height() - frame.top() - frame.bottom());
  return {area.left() + frame.left(), area.top() + frame.top(), width, std::clamp(clientHeight, 1, room)};
}

QRect FrameInsideArea(const QRect& client, const QMargins& frame, const QRect& area) {
  const QRect outer = client.marginsAdded(frame);
  const QPoint topLeft = InsideArea(outer.topLeft(), outer.size(), area);
  return client.translated(topLeft - outer.topLeft());
}

// ---- placement kept through the window manager's framing ----

FramePlacement::FramePlacement(QWidget& window, Rule rule) : QObject(&window), window_(window), rule_(std::move(rule)) {
  window.installEventFilter(this);
}

FramePlacement& FramePlacement::Place(QWidget& window, Rule rule) {
  FramePlacement* kept = Of(window);
  if (kept == nullptr)
    kept = new FramePlacement(window, std::move(rule));
  else
    kept->rule_ = std::move(rule);
  kept->Run();
  return *kept;
}

FramePlacement* FramePlacement::Of(const QWidget& window) {
  for (QObject* child : window.children())
    if (auto* kept = dynamic_cast<FramePlacement*>(child)) return kept;
  return nullptr;
}

void FramePlacement::Run() {
  const QRect area = WorkArea(window_);
  if (area.isEmpty() || running_) return;
  running_ = true;  // the rule's own move and resize events come back here
  frame_ = Margins(window_);
  area_ = area;
  rule_(window_, frame_, area_);
  running_ = false;
}

void FramePlacement::Follow() {
  if (!running_ && (Margins(window_) != frame_ || WorkArea(window_) != area_)) Run();
}

bool FramePlacement::IsTopStrip() const {
  using Function = void (*)(QWidget&, const QMargins&, const QRect&);
  const Function* rule = rule_.target<Function>();
  return rule != nullptr && *rule == &StandAsTopStrip;
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Show:
        // The native window is exposed once the window manager has framed it,
        // whether or not the widget is painted again then.
        if (QWindow* native = window_.windowHandle()) native->installEventFilter(this);
        Follow();
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Paint:  // the first paint comes once the window manager has framed the window
      case QEvent::WindowActivate: Follow(); break;
      default: break;
    }
  } else if (event->type() == QEvent::Expose && watched == window_.windowHandle()) {
    Follow();
  }
  return QObject::eventFilter(watched, event);
}

void KeepFrameInside(QWidget& window, const QMargins& frame, const QRect& area) {
  const QRect inside = FrameInsideArea(window.geometry(), frame, area);
  if (inside != window.geometry()) window.setGeometry(inside);
}

void KeepFrameBelowStrip(QWidget& window, const QMargins& frame, const QRect& area) {
  const QRect free = FreeArea(window);
  const QRect room = free.isEmpty() ? area : free;
  // A window whose frame became known only once shown may no longer fit where it
  // was sized to fit without it: it is made smaller, not left to stand out.
  const QPoint frameTopLeft = window.geometry().topLeft() - QPoint(frame.left(), frame.top());
  const QRect inside = FitFrame(frameTopLeft, window.size(), window.minimumSize(), frame, room);
  if (inside != window.geometry()) window.setGeometry(inside);
}

void StandAsTopStrip(QWidget& window, const QMargins& frame, const QRect& area) {
  const QRect strip = TopStripGeometry(area, frame, window.height());
  if (window.minimumWidth() != strip.width() || window.maximumWidth() != strip.width())
    window.setFixedWidth(strip.width());
  if (strip != window.geometry()) window.setGeometry(strip);
}

// ---- the strip of tool bars ----

int TopStripWidth(const QWidget& strip) {
  const QRect area = WorkArea(strip);
  return area.isEmpty() ? strip.width() : TopStripGeometry(area, KnownMargins(strip), 1).width();
}

void FitStripToBars(QMainWindow& strip) {
  // The bars stand where the layout puts them for the window as it is now.
  if (strip.layout() != nullptr) strip.layout()->activate();
  const QList<QToolBar*> bars = strip.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
  int bottom = 0;
  for (const QToolBar* bar : bars)
    if (!bar->isHidden()) bottom = std::max(bottom, bar->geometry().bottom() + 1);
  if (bottom <= 0) {
    // Not laid out yet: as high as the highest bar.
    for (const QToolBar* bar : bars)
      if (!bar->isHidden()) bottom = std::max(bottom, bar->sizeHint().height());
  }
  if (bottom > 0 && (strip.minimumHeight() != bottom || strip.maximumHeight() != bottom)) strip.setFixedHeight(bottom);
}

}  // namespace tavir
