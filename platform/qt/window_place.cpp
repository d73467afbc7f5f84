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
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <optional>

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

namespace {

// The rectangle a window is centred in: the owner dialog's frame, the free area
// or the work area.
QRect CentringArea(const QWidget& window, CentreIn in, const QRect& workArea) {
  switch (in) {
    case CentreIn::FreeArea: return FreeArea(window);
    case CentreIn::OwnerDialog: {
      const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
      if (qobject_cast<const QDialog*>(owner) != nullptr && owner->isVisible()) return KnownFrame(*owner);
      break;
    }
    case CentreIn::WorkArea: break;
  }
  return workArea;
}

// The rule of a centred window: centred, its whole frame inside the area it
// stands in (the free area for a window centred there, else the work area). A
// window moved since the rule centred it (its size may have settled since) is
// only kept whole there.
FramePlacement::Rule CentringRule(CentreIn in) {
  return [in, centredAt = std::optional<QPoint>()](QWidget& window, const QMargins& frame,
                                                   const QRect& workArea) mutable {
    QRect area = in == CentreIn::FreeArea ? FreeArea(window) : workArea;
    if (area.isEmpty()) area = workArea;
    const bool moved = centredAt && window.geometry().topLeft() != *centredAt;
    const QRect placed =
        moved ? FrameInsideArea(window.geometry(), frame, area)
              : FitFrame(CentredIn(CentringArea(window, in, workArea), window.size().grownBy(frame)), window.size(),
                         window.minimumSize(), frame, area);
    if (placed != window.geometry() || !window.testAttribute(Qt::WA_Moved)) window.setGeometry(placed);
    if (!moved) centredAt = window.geometry().topLeft();
  };
}

}  // namespace

void Centre(QWidget& window, CentreIn in) {
  SizeIfUnsized(window);
  if (WorkArea(window).isEmpty()) return;
  FramePlacement::Place(window, CentringRule(in));
}

void PlaceOnOpening(QWidget& window) {
  // Placed by a rule of its own already (centred when it was made, or at an
  // opening before): the rule stands.
  if (FramePlacement* kept = FramePlacement::Of(window)) {
    kept->Run();
    return;
  }
  if (!window.testAttribute(Qt::WA_Moved)) {
    Centre(window, CentreIn::OwnerDialog);
    return;
  }
  const QRect area = WorkArea(window);
  if (area.isEmpty()) return;
  SizeIfUnsized(window);
  const QSize size = window.frameGeometry().size();
  const QPoint inside = InsideArea(window.pos(), size, area);
  if (inside != window.pos()) window.move(inside);
  FramePlacement::Place(window, KeepFrameInside);
}

int TitleWidth(const QWidget& window) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
  // The window icon and the three title bar buttons, each about a title bar high.
  const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return text + 4 * bar + 16;
}

void FitTitle(QWidget& window) {
  const int need = TitleWidth(window);
  // A window of fixed size stays fixed, at the width its title needs.
  if (window.maximumWidth() < need) window.setMaximumWidth(need);
  window.setMinimumWidth(std::max(window.minimumWidth(), need));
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
  const QMargins frame = Margins(window_);
  // Framed for the first time: a position the window system reported in between
  // is none that anybody chose.
  if (frame_.isNull() && !frame.isNull() && given_.isValid() && window_.geometry() != given_)
    window_.setGeometry(given_);
  frame_ = frame;
  area_ = area;
  topStrip_ = false;  // until the rule places the window as a strip
  rule_(window_, frame_, area_);
  given_ = window_.geometry();
  running_ = false;
}

void FramePlacement::Follow() {
  if (!running_ && (Margins(window_) != frame_ || WorkArea(window_) != area_)) Run();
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
        // The program's own moves and resizes are where it puts the window; the
        // window system's reports are not.
        if (!event->spontaneous()) given_ = window_.geometry();
        Follow();
        break;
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
  if (FramePlacement* placement = FramePlacement::Of(window)) placement->topStrip_ = true;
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

StripRows::StripRows(QMainWindow& strip, const std::vector<QToolBar*>& bars) : QObject(&strip), strip_(strip) {
  for (QToolBar* bar : bars) {
    bars_.emplace_back(bar);
    // A popup of the bar's hidden buttons grows the bar while it is open; once
    // it closes (and the bar is laid out at rest again) the strip fits its bars.
    if (auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
      connect(overflow, &QToolButton::toggled, this, [this](bool open) {
        if (!open) QTimer::singleShot(0, this, [this] { Update(); });
      });
    }
  }
  strip.installEventFilter(this);
}

void StripRows::Update() {
  Arrange();
  FitStripToBars(strip_);
}

void StripRows::Arrange() {
  // The rows are as wide as the strip stands across the screen, whatever width
  // the window has for the moment: a row arranged for a wrong width would make
  // the window as wide as that row.
  const int available = TopStripWidth(strip_);
  // Only a change of the shown bars, of their widths (a bar is polished only
  // when shown) or of the width moves them.
  std::vector<int> widths;
  for (const QPointer<QToolBar>& bar : bars_)
    widths.push_back(bar == nullptr || bar->isHidden() ? -1 : bar->sizeHint().width());
  if (widths == arrangedWidths_ && available == arrangedFor_) return;
  arrangedWidths_ = widths;
  arrangedFor_ = available;
  int used = 0;
  auto width = widths.begin();
  for (const QPointer<QToolBar>& bar : bars_) {
    const int w = *width++;
    if (bar == nullptr) continue;
    strip_.removeToolBarBreak(bar);
    if (w < 0) continue;
    // A bar that keeps its width lays its buttons out again only when asked: the
    // buttons it had no room for at other widths may fit now.
    if (bar->layout() != nullptr) bar->layout()->invalidate();
    if (used > 0 && used + w > available) {
      strip_.insertToolBarBreak(bar);
      used = 0;
    }
    used += w;
  }
}

bool StripRows::eventFilter(QObject* watched, QEvent* event) {
  // A bar whose size hint changed asks the strip for a new layout; a resize of
  // the strip may change the width its rows have.
  if (watched == &strip_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
                             event->type() == QEvent::Show))
    Update();
  return QObject::eventFilter(watched, event);
}

}  // namespace tavir
