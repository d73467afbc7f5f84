#include "wm/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWindow>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "scratch_folder.h"

extern char** environ;

namespace tavir::wm {

namespace {

using Clock = std::chrono::steady_clock;

// The tools the session needs, with the Debian packages that hold them.
struct Tool {
  const char* Name;
  const char* Package;
};
constexpr Tool kTools[] = {
    {"Xvfb", "xvfb"}, {"openbox", "openbox"}, {"xdotool", "xdotool"}, {"xwininfo", "x11-utils"}, {"xprop", "x11-utils"}};

std::string FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The window manager's answer to "what frame would this window get": a round
// trip through it that leaves no trace on any window of the program.
struct Probe {
  xcb_connection_t* Connection = nullptr;
  xcb_window_t Root = 0;
  xcb_window_t Window = 0;
  xcb_atom_t Request = 0;
  xcb_atom_t Extents = 0;
};

struct Session {
  pid_t Server = -1;
  pid_t Manager = -1;
  std::string Display;
  std::string Failure;
  std::unique_ptr<ScratchFolder> Folder;  // the logs and the window manager's own configuration folder
  Probe Answers;
};

Session& TheSession() {
  static Session session;
  return session;
}

std::string ReadLog(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts a program with its output going to a log; keepFd stays open in it.
// The program ends when this process does, however this process ends.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& log, int keepFd = -1) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || in < 0) return -1;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only what is safe between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(in);
  return pid;
}

// This process's environment with some variables set.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : set) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

// Whether the child still runs; one that ended is reaped and forgotten.
bool Alive(pid_t& pid) {
  if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) != 0) pid = -1;
  return pid > 0;
}

void End(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const auto until = Clock::now() + 10s;
  while (::waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  pid = -1;
}

// The server's display number, as it writes it to the pipe once it listens.
std::optional<std::string> ReadDisplay(int fd, pid_t& server) {
  std::string number;
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until && Alive(server)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return std::nullopt;
    if (c == '\n') return number.empty() ? std::nullopt : std::optional<std::string>(":" + number);
    number += c;
  }
  return std::nullopt;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

bool OpenProbe(Probe& probe, const std::string& display) {
  int screenNumber = 0;
  probe.Connection = xcb_connect(display.c_str(), &screenNumber);
  if (xcb_connection_has_error(probe.Connection) != 0) return false;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(probe.Connection));
  for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) return false;
  probe.Root = it.data->root;
  probe.Window = xcb_generate_id(probe.Connection);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(probe.Connection, XCB_COPY_FROM_PARENT, probe.Window, probe.Root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, it.data->root_visual, XCB_CW_EVENT_MASK, &events);
  probe.Request = Atom(probe.Connection, "_NET_REQUEST_FRAME_EXTENTS");
  probe.Extents = Atom(probe.Connection, "_NET_FRAME_EXTENTS");
  xcb_flush(probe.Connection);
  return probe.Request != XCB_ATOM_NONE && probe.Extents != XCB_ATOM_NONE;
}

void CloseProbe(Probe& probe) {
  if (probe.Connection != nullptr) xcb_disconnect(probe.Connection);
  probe = Probe{};
}

// Asks the window manager once; whether it answered within the limit.
bool AskWindowManager(Probe& probe, std::chrono::milliseconds limit) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = probe.Window;
  message.type = probe.Request;
  xcb_send_event(probe.Connection, 0, probe.Root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(probe.Connection);
  return WaitFor(
      [&probe] {
        bool answered = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(probe.Connection)) {
          if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            answered = answered || (property->window == probe.Window && property->atom == probe.Extents);
          }
          std::free(event);
        }
        return answered;
      },
      limit);
}

std::string Hex(WId window) {
  std::ostringstream text;
  text << "0x" << std::hex << static_cast<unsigned long long>(window);
  return text.str();
}

// A number after a label in a tool's output, e.g. "Width: 1022".
std::optional<int> NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  try {
    return std::stoi(text.substr(at + label.size()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string StartSession() {
  Session& s = TheSession();
  std::string missing;
  for (const Tool& tool : kTools)
    if (FindInPath(tool.Name).empty()) missing += std::string(" ") + tool.Name + " (package " + tool.Package + ")";
  if (!missing.empty()) {
    s.Failure = "the window manager tests need tools that are not installed:" + missing +
                "; tools/install_deps.sh installs them";
    return s.Failure;
  }
  s.Folder = std::make_unique<ScratchFolder>("tavir-wm");
  const auto serverLog = s.Folder->Path() / "xvfb.log";
  const auto managerLog = s.Folder->Path() / "openbox.log";
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return s.Failure = std::string("pipe: ") + std::strerror(errno);
  // Only the abstract socket: a server of a neighbouring test process that ends
  // while this one starts would unlink a socket file of the same number, and a
  // number whose abstract socket is still taken the server passes over.
  s.Server = Spawn(FindInPath("Xvfb"),
                   {"-displayfd", std::to_string(pipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                    "-nolisten", "unix"},
                   EnvironmentWith({}), serverLog, pipe[1]);
  ::close(pipe[1]);
  const std::optional<std::string> display = ReadDisplay(pipe[0], s.Server);
  ::close(pipe[0]);
  if (!display) return s.Failure = "Xvfb did not start a display:\n" + ReadLog(serverLog);
  s.Display = *display;
  ::setenv("DISPLAY", s.Display.c_str(), 1);
  // The system's configuration of openbox, not the user's own.
  const auto config = s.Folder->Path() / "config";
  std::filesystem::create_directories(config);
  // The window manager claims the screen. Its first connection may fail while a
  // server of a neighbouring test process that had the same display number ends:
  // it is started again then.
  bool claimed = false;
  for (int attempt = 0; attempt < 5 && !claimed && Alive(s.Server); ++attempt) {
    End(s.Manager);
    s.Manager = Spawn(FindInPath("openbox"), {"--sm-disable"},
                      EnvironmentWith({{"DISPLAY", s.Display}, {"XDG_CONFIG_HOME", config.string()}}), managerLog);
    bool gone = false;
    const bool settled = WaitFor([&s, &gone] {
      std::string root;
      gone = !Alive(s.Manager);
      return gone || (RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, &root) &&
                      root.find("window id") != std::string::npos);
    });
    claimed = settled && !gone;
  }
  if (!claimed)
    return s.Failure = "openbox did not take the display " + s.Display + ":\n" + ReadLog(managerLog) +
                       "\nXvfb:\n" + ReadLog(serverLog);
  // It must also answer: a window mapped while it still starts may otherwise
  // wait for the next event it gets.
  if (!OpenProbe(s.Answers, s.Display)) return s.Failure = "no connection to the display " + s.Display;
  if (!SyncWithWindowManager()) return s.Failure = "openbox does not answer:\n" + ReadLog(managerLog);
  return {};
}

void StopSession() {
  Session& s = TheSession();
  CloseProbe(s.Answers);
  End(s.Manager);
  End(s.Server);
  s.Folder.reset();
}

const std::string& SessionFailure() { return TheSession().Failure; }

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > until) return false;
    if (QCoreApplication::instance() != nullptr)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

bool RunTool(const std::string& program, const std::vector<std::string>& args, std::string* output) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    return false;
  }
  std::string text;
  char buffer[4096];
  const auto until = Clock::now() + kPatience;
  bool open = true;
  while (open && Clock::now() < until) {
    pollfd p{pipe[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    else
      open = false;
  }
  ::close(pipe[0]);
  if (open) ::kill(pid, SIGKILL);  // hung past the limit
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (output != nullptr) *output = text;
  return !open && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QRect XGeometry(WId window) {
  std::string text;
  if (!RunTool("xwininfo", {"-id", Hex(window)}, &text)) return {};
  const auto x = NumberAfter(text, "Absolute upper-left X:");
  const auto y = NumberAfter(text, "Absolute upper-left Y:");
  const auto w = NumberAfter(text, "Width:");
  const auto h = NumberAfter(text, "Height:");
  if (!x || !y || !w || !h) return {};
  return {*x, *y, *w, *h};
}

QMargins XFrameExtents(WId window) {
  std::string text;
  if (!RunTool("xprop", {"-id", Hex(window), "_NET_FRAME_EXTENTS"}, &text)) return {};
  // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
  const std::size_t at = text.find('=');
  if (at == std::string::npos) return {};
  int left = 0, right = 0, top = 0, bottom = 0;
  char comma = 0;
  std::istringstream values(text.substr(at + 1));
  if (!(values >> left >> comma >> right >> comma >> top >> comma >> bottom)) return {};
  return {left, top, right, bottom};
}

bool SyncWithWindowManager() {
  Probe& probe = TheSession().Answers;
  if (probe.Connection == nullptr) return false;
  // An answer the window manager's start swallowed is asked for again.
  return WaitFor([&probe] { return AskWindowManager(probe, 2s); });
}

bool Settled(const QWidget& window) {
  const QWindow* native = window.windowHandle();
  if (native == nullptr || !window.isVisible()) return false;
  const QMargins extents = XFrameExtents(window.winId());
  return !extents.isNull() && native->frameMargins() == extents && XGeometry(window.winId()) == window.geometry();
}

bool WaitSettled(const QWidget& window) {
  // Once more after a round trip: the placement may move the window when it sees
  // the frame, and the window manager then moves it again.
  return WaitFor([&window] { return Settled(window); }) && SyncWithWindowManager() &&
         WaitFor([&window] { return Settled(window); });
}

bool DragBottomBorder(WId window, int dy) {
  const QRect client = XGeometry(window);
  const QMargins frame = XFrameExtents(window);
  if (client.isEmpty() || frame.isNull()) return false;
  const std::string x = std::to_string(client.center().x());
  const int y = client.bottom() + 1 + (frame.bottom() - 1) / 2;  // the middle of the bottom border
  // The window manager starts a resize at a move past its drag threshold and
  // takes it from where the press was; moves it has not handled yet it merges.
  // (xdotool's own wait for a move hangs when the pointer is already there: the
  // round trip through the window manager after each step is the wait.)
  const std::vector<std::vector<std::string>> steps = {
      {"mousemove", x, std::to_string(y)},
      {"mousedown", "1"},
      {"mousemove", x, std::to_string(y + 10)},
      {"mousemove", x, std::to_string(y + dy)},
      {"mouseup", "1"},
  };
  for (const auto& step : steps)
    if (!RunTool("xdotool", step) || !SyncWithWindowManager()) return false;
  return true;
}

}  // namespace tavir::wm
