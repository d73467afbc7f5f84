#pragma once
// Where our windows open. Each program's main window is a strip along the top of
// the screen: a dialog centred over it, as Qt places a dialog by default, would
// open at the screen's top edge with its title bar out of reach, and a window the
// program opens by itself where the window manager finds room may stand over the
// strip. Positions here are those of the window's frame, so a frame that starts
// inside the work area shows its title bar.
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QMainWindow;
class QToolBar;

namespace tavir {

// The work area (the available geometry) of the screen a window opens on: its
// owner's screen, else its own, else the primary screen's.
QRect WorkArea(const QWidget& window);

// Where a window the program centres stands: in the middle of its screen's work
// area, of the free area below the strips (FreeArea), or of its owner when the
// owner is a dialog on the screen (a dialog opened from a dialog; else the middle
// of the work area).
enum class CentreIn { WorkArea, FreeArea, OwnerDialog };

// Centres the window there, sizing it first when nothing sized it yet; a window
// larger than the work area is made smaller (never below its minimum size), and
// its whole frame is inside the work area. Qt does not move a window placed so
// when it is shown. The placement is kept (FramePlacement): once the window
// manager has framed the window, and when the work area changes, it is centred
// again with its frame, unless the user or the program moved it since (it is then
// only kept whole on the screen). The one way our windows are centred.
void Centre(QWidget& window, CentreIn in);
// Centre(window, CentreIn::WorkArea).
inline void CentreOnScreen(QWidget& window) { Centre(window, CentreIn::WorkArea); }
// Centre(window, CentreIn::FreeArea): for a window the program opens by itself
// (a progress box, a status window), which a window manager would put where it
// finds room, over the strip as likely as not.
inline void CentreBelowStrip(QWidget& window) { Centre(window, CentreIn::FreeArea); }

// For a window about to open: one with a placement of its own keeps it (a dialog
// centred when it was made, or opened before), made again for the window's size
// now (a centred dialog widened for its title is centred anew); one nobody placed is centred over
// its owner when the owner is a dialog on the screen, else on the screen
// (Centre); one placed by a move has its frame moved inside the work area, so
// that its title bar is in sight, and kept there (KeepFrameInside).
void PlaceOnOpening(QWidget& window);

// The width a window needs for its whole title beside the title bar's icon and
// buttons (the title in the bold title-bar font).
int TitleWidth(const QWidget& window);
// Makes the window at least that wide (a window of fixed width is widened to it).
void FitTitle(QWidget& window);

// The margins of a window's frame as the window manager has told them: none
// before it has (a window not yet shown).
QMargins FrameMargins(const QWidget& window);

// The margins of a window's frame as its placement knows them (FramePlacement::
// Margins), else as the window manager has told them.
QMargins KnownMargins(const QWidget& window);
// The window's frame: its client rectangle with the known margins.
QRect KnownFrame(const QWidget& window);

// The part of the window's work area below the frames of the strips shown on it
// (the windows placed by StandAsTopStrip; the lowest frame counts): where the
// windows a program opens by itself stand. The whole work area when no strip is
// shown.
QRect FreeArea(const QWidget& window);

// The client rectangle of a window of this size whose frame, with these margins,
// stands at frameTopLeft when it is whole in the area there, else is moved in no
// further than needed; a window larger than the area is made smaller first, never
// below its minimum size.
QRect FitFrame(QPoint frameTopLeft, QSize size, QSize minimum, const QMargins& frame, const QRect& area);
// Where the frame of the next window of a cascade starts: a step right and down
// from the previous frame, or at the area's top-left when the next frame (of this
// size) would not be whole in the area there.
QPoint CascadeStep(const QRect& previousFrame, QSize frameSize, int step, const QRect& area);
// The step of a cascade: a title bar's height, as the window manager draws it when
// it has told it (the frame's top margin), else as the style draws one.
int CascadeStepOf(const QWidget& window);

// Where the frame of a window of this size stands beside another window's frame,
// inside the area: to its right, else to its left, below or above it, the first
// of these where it is whole in the area and clear of the other frame; where none
// is, the one of them (brought into the area) that covers least of the other.
QPoint BesideFrame(QSize frameSize, const QRect& other, const QRect& area);
// For a tool window that serves another window and must not hide what it serves:
// its frame beside the served window's (BesideFrame) in the free area below the
// strip, the window made smaller where it is larger than that area, and kept so
// once its frame is known; centred below the strip when the served window is not
// shown.
void StandBeside(QWidget& window, const QWidget& served);

// The client rectangle of a window that stands at the top of the work area as a
// maximised window would: its whole frame, with these margins, inside the area,
// as wide as the area and touching its top.
QRect TopStripGeometry(const QRect& area, const QMargins& frame, int clientHeight);

// The client rectangle that puts the whole frame of a window with this client
// rectangle and these margins inside the area, moved no further than needed (the
// top edge wins over the bottom one, the left over the right).
QRect FrameInsideArea(const QRect& client, const QMargins& frame, const QRect& area);

// A window manager tells a window's frame only once the window is shown, so a
// placement made before (from the client size alone) may leave the title bar or
// the frame's edges outside the work area. The placement of a window is
// therefore a rule, run when the window is placed and again whenever the
// window's frame margins or its work area are no longer those the rule last saw
// (the window's show, move, resize, paint and expose events tell). A window the
// user moves in between stays where it is put.
//
// While a window manager frames a window it may report the window elsewhere for a
// moment (at the screen's top-left corner while it reparents it): when the rule
// runs for the first frame, it runs from where the program last put the window,
// not from such a report. Only the program's own moves and resizes count until
// then; the window system's reports (spontaneous events) do not.
class FramePlacement : public QObject {
 public:
  // Places the window: moves or sizes it, given the frame margins and the work area.
  using Rule = std::function<void(QWidget& window, const QMargins& frame, const QRect& area)>;

  // Runs the rule now and keeps it with the window (a later call replaces it).
  static FramePlacement& Place(QWidget& window, Rule rule);
  // The window's placement, if it has one.
  static FramePlacement* Of(const QWidget& window);

  // Runs the rule again if the margins or the work area have changed.
  void Follow();
  // Runs the rule again now (the window's size changed since, say).
  void Run();
  // Whether the window is a strip: the rule, when it last ran, placed it as one
  // (StandAsTopStrip), however the rule was given.
  bool IsTopStrip() const { return topStrip_; }

  // Where the margins come from: FrameMargins (tests give what a window manager
  // would report).
  std::function<QMargins(const QWidget&)> Margins = FrameMargins;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FramePlacement(QWidget& window, Rule rule);

  QWidget& window_;
  Rule rule_;
  QMargins frame_;
  QRect area_;
  // Where the program last put the window (its client rectangle).
  QRect given_;
  bool running_ = false;
  bool topStrip_ = false;

  friend void StandAsTopStrip(QWidget& window, const QMargins& frame, const QRect& area);
};

// The rule of a window that only has to stay whole on the screen.
void KeepFrameInside(QWidget& window, const QMargins& frame, const QRect& area);
// The rule of a window the program opens by itself: whole in the free area below
// the strip (FreeArea), made smaller (never below its minimum size) where it is
// larger than that area.
void KeepFrameBelowStrip(QWidget& window, const QMargins& frame, const QRect& area);
// The rule of a main window that is a strip across the top of its screen
// (TopStripGeometry): its width is fixed at the work area's, less the frame, so
// that neither a window manager nor a row of tool bars too long for it makes it
// wider or narrower; its height stays. A window placed by it is a strip
// (FramePlacement::IsTopStrip), which the windows of FreeArea keep clear of.
void StandAsTopStrip(QWidget& window, const QMargins& frame, const QRect& area);

// ---- the strip of tool bars ----

// The client width of a strip that stands across the top of its work area
// (TopStripGeometry), with the frame its placement knows: what its rows of bars
// have, whatever width the window has for the moment.
int TopStripWidth(const QWidget& strip);
// The strip made exactly as high as its shown tool bars, the height fixed (a
// window manager then offers no resize of it that the strip would have to undo,
// as it cannot while the window manager drags its border).
void FitStripToBars(QMainWindow& strip);

// The rows of a strip's tool bars, as a control bar lays out its bands: the
// shown bars, in their order, fill a row while they fit the width the strip
// stands at across its screen (TopStripWidth, so also before the strip's first
// placement), and a bar that does not fit starts the next row; the strip is then
// exactly as high as its rows (FitStripToBars). Kept so whenever a bar is shown,
// hidden or changes size, the strip is resized or laid out again, and when a
// bar's overflow popup closes: the popup grows its bar over the rows below while
// it is open (the strip with it, so that the popup is whole), but at rest the
// strip is as high as its bars. Both programs' strips are kept by it.
class StripRows : public QObject {
 public:
  // The bars in their order along the rows; the strip owns this object.
  StripRows(QMainWindow& strip, const std::vector<QToolBar*>& bars);
  // Arranges the rows again when the shown bars, their widths or the width they
  // have changed, and fits the strip's height to them.
  void Update();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange();

  QMainWindow& strip_;
  std::vector<QPointer<QToolBar>> bars_;
  // What the rows were arranged for: each bar's width (-1 when hidden) and the row width.
  std::vector<int> arrangedWidths_;
  int arrangedFor_ = -1;
};

}  // namespace tavir
