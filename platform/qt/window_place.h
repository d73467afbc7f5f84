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
#include <QWidget>
#include <functional>

class QMainWindow;

namespace tavir {

// The work area (the available geometry) of the screen a window opens on: its
// owner's screen, else its own, else the primary screen's.
QRect WorkArea(const QWidget& window);

// Centres the window on the work area of its screen, sizing it first when nothing
// sized it yet. Qt does not move a window placed so when it is shown. Its frame
// is then kept inside the work area (KeepFrameInside).
void CentreOnScreen(QWidget& window);

// For a window about to open: one nobody placed is centred over its owner when
// the owner is a dialog on the screen (a dialog opened from a dialog), else on the
// screen; then (and for one already placed) its frame is moved inside the work
// area, so that its title bar is in sight, and kept there (KeepFrameInside).
void PlaceOnOpening(QWidget& window);

// For a window the program opens by itself (a progress box, a status window):
// centred in the free area below the strip (FreeArea), sizing it first when
// nothing sized it yet, and kept whole there (KeepFrameBelowStrip).
void CentreBelowStrip(QWidget& window);

// Makes the window wide enough for its whole title beside the title bar's icon
// and buttons.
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
// (the windows placed by StandAsTopStrip): where the windows a program opens by
// itself stand. The whole work area when no strip is shown.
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
  // Whether the rule is the strip's (StandAsTopStrip).
  bool IsTopStrip() const;

  // Where the margins come from: FrameMargins (tests give what a window manager
  // would report).
  std::function<QMargins(const QWidget&)> Margins = FrameMargins;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FramePlacement(QWidget& window, Rule rule);
  void Run();

  QWidget& window_;
  Rule rule_;
  QMargins frame_;
  QRect area_;
  bool running_ = false;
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
// wider or narrower; its height stays.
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

}  // namespace tavir
