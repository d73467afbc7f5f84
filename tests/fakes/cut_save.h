#pragma once
// A save of a file with other hard links killed half way through writing the
// file itself, as a power loss or kill -9 would leave it: the save runs in a child
// process, through the save's fault seam, and the child dies inside a write.
// And a save run in a child process that stops at a chosen step until it is told
// to go on, for saves of one file that overlap.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_save.h"
#include "platform/save_copies.h"

namespace tavir::test {

// Where the save dies: in the `write`-th write into the target (from 1), after
// `keep` bytes of it reached the file.
struct SaveCut {
  int Write = 1;
  std::size_t Keep = 0;
};

// Saves `bytes` to `path` and dies at the cut. Fails when the save never reached
// the cut (the target had no other link, or fewer writes).
inline ::testing::AssertionResult SaveKilledInPlace(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                                    SaveCut cut) {
  const std::string target = std::filesystem::canonical(path).string();
  const pid_t child = ::fork();
  if (child < 0) return ::testing::AssertionFailure() << "fork failed";
  if (child == 0) {
    SaveFileCalls calls = SystemSaveFileCalls();
    int writes = 0;
    calls.Write = [&](int fd, const void* data, std::size_t n) -> long {
      std::error_code ec;
      const bool intoTarget =
          std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string() == target;
      if (intoTarget && ++writes == cut.Write) {
        if (cut.Keep > 0) (void)::write(fd, data, cut.Keep < n ? cut.Keep : n);
        ::_exit(9);  // the power goes
      }
      return static_cast<long>(::write(fd, data, n));
    };
    try {
      WriteFileAtomic(path, bytes, calls);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "the save was lost";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 9)
    return ::testing::AssertionFailure() << "the save did not reach write " << cut.Write << " into " << target;
  return ::testing::AssertionSuccess();
}

// The one save temporary the killed save left in the folder; "" when there is
// none, or more than one.
inline std::string CopyLeftIn(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (IsSaveTemporaryName(entry.path().string())) found.push_back(entry.path().string());
  return found.size() == 1 ? found[0] : std::string();
}

// Where a PausedSave stops: at the `count`-th call (from 1) of the seam named
// `call` ("open", "write", "fsync", "close", "rename") on the target itself (for
// "rename": any), before the call is made or, with `after`, once it is done.
struct SaveStop {
  std::string Call;
  int Count = 1;
  bool After = false;
};

// A save of `bytes` to `path` in a child process. With a stop, it stops there and
// waits for Resume. Whether it had to wait for another save's lock is seen
// through the seam's lock call. The child tells the test what happens on a pipe,
// one letter at a time: 's' stopped, 'w' waits for a lock, then 'o' saved or 'e'
// and the message.
class PausedSave {
 public:
  PausedSave(const std::string& path, const std::vector<std::uint8_t>& bytes, std::optional<SaveStop> stop = {}) {
    int told[2];
    int go[2];
    if (::pipe(told) != 0 || ::pipe(go) != 0) throw std::runtime_error("no pipe");
    const std::string target = std::filesystem::weakly_canonical(path).string();
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("no fork");
    if (child_ == 0) {
      ::close(told[0]);
      ::close(go[1]);
      const int out = told[1];
      const auto tell = [out](const std::string& what) { (void)!::write(out, what.data(), what.size()); };
      const auto pause = [&] {
        tell("s");
        char c = 0;
        (void)!::read(go[0], &c, 1);
      };
      int seen = 0;
      // One seam call, stopped before or after when it is the chosen one.
      const auto step = [&](const std::string& call, const std::string& on, const auto& run) {
        const bool chosen =
            stop && stop->Call == call && (call == "rename" || on == target) && ++seen == stop->Count;
        if (chosen && !stop->After) pause();
        const auto result = run();
        if (chosen && stop->After) pause();
        return result;
      };
      const auto pathOf = [](int fd) {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
      };
      SaveFileCalls seam = SystemSaveFileCalls();
      seam.Open = [&](const char* p, int flags, unsigned mode) {
        return step("open", std::filesystem::weakly_canonical(p).string(),
                    [&] { return ::open(p, flags, static_cast<mode_t>(mode)); });
      };
      seam.Write = [&](int fd, const void* data, std::size_t n) -> long {
        return step("write", pathOf(fd), [&] { return static_cast<long>(::write(fd, data, n)); });
      };
      seam.Fsync = [&](int fd) { return step("fsync", pathOf(fd), [&] { return ::fsync(fd); }); };
      seam.Close = [&](int fd) { return step("close", pathOf(fd), [&] { return ::close(fd); }); };
      seam.Rename = [&](const char* from, const char* to) {
        return step("rename", to, [&] { return ::rename(from, to); });
      };
      seam.Lock = [&](int fd, int operation) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno != EWOULDBLOCK || (operation & LOCK_NB) != 0) return -1;
        tell("w");
        return ::flock(fd, operation);
      };
      try {
        WriteFileAtomic(path, bytes, seam);
        tell("o");
      } catch (const std::exception& e) {
        tell(std::string("e") + e.what());
      }
      ::_exit(0);
    }
    ::close(told[1]);
    ::close(go[0]);
    told_ = told[0];
    go_ = go[1];
  }
  PausedSave(const PausedSave&) = delete;
  PausedSave& operator=(const PausedSave&) = delete;
  ~PausedSave() {
    if (go_ >= 0) ::close(go_);
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(told_);
  }
  // The next thing the save tells: 's', 'w', 'o', 'e', or 0 when it ended
  // without a word.
  char Next() {
    char c = 0;
    return ::read(told_, &c, 1) == 1 ? c : 0;
  }
  void Resume() {
    (void)!::write(go_, "g", 1);
  }
  // Waits for the save to end: "" when it saved, else its message.
  std::string Result() {
    const char c = Next();
    std::string message;
    for (char more = 0; ::read(told_, &more, 1) == 1;) message += more;
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    if (c == 'o') return "";
    if (c == 'e') return message.empty() ? "failed" : message;
    return std::string("ended with '") + c + "'";
  }

 private:
  pid_t child_ = -1;
  int told_ = -1;
  int go_ = -1;
};

}  // namespace tavir::test
