#pragma once
// A display of this test process's own, with a real window manager: Xvfb on a
// display number it picks itself (written to a pipe, -displayfd), so that test
// processes running side by side never share one, and openbox managing it. What
// only a window manager does is tested on it: the frame it draws, the border it
// lets a user drag, the size hints it honours, where it puts a window nobody
// placed. The user's hand is played by xdotool; what the X server holds is read
// with xwininfo and xprop, not taken from Qt's belief.
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tavir::wm {

using namespace std::chrono_literals;

// The limit of every wait for the server, the window manager or the program:
// generous, so that a busy machine only makes a test slower.
inline constexpr std::chrono::milliseconds kPatience = 30s;

// Starts the server and the window manager and waits until the window manager
// answers; what went wrong, or empty. A missing tool is named with its package.
std::string StartSession();
// Ends the window manager, then the server (after the application is gone).
void StopSession();
// Why the session does not run, empty when it does: every test fails with it.
const std::string& SessionFailure();

// Waits until the condition holds, processing the application's events, no
// longer than the limit; whether it came to hold.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// Runs a tool on the session's display; whether it succeeded, and its output.
bool RunTool(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr);

// The X window's client rectangle as the server has it (xwininfo): its place on
// the root window and its size. Empty when the window cannot be read.
QRect XGeometry(WId window);
// The frame the window manager drew around the window (_NET_FRAME_EXTENTS, as
// xprop reads it): none before it framed the window.
QMargins XFrameExtents(WId window);
// The whole frame as the server and the window manager have it.
inline QRect XFrame(WId window) { return XGeometry(window).marginsAdded(XFrameExtents(window)); }

// A round trip through the window manager: it has handled all that reached it
// before (the pointer's moves and presses included) once it answers.
bool SyncWithWindowManager();

// Whether the window manager has framed the window and the program agrees with
// the server on where the window is (its placement has followed the frame).
bool Settled(const QWidget& window);
// Waits until the window is settled; whether it came to be.
bool WaitSettled(const QWidget& window);

// Drags the bottom border of the window's frame down by dy pixels as a user does:
// press in the middle of the border, move past the window manager's drag
// threshold, move on, release, the window manager handling each step before the
// next. False when a step could not be made.
bool DragBottomBorder(WId window, int dy);

}  // namespace tavir::wm
