// The temporaries of saves and the copies interrupted saves leave: their names,
// which of them a user may take for the copy of a file, their search under every
// name of the file and their removal by the next save.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_save.h"
#include "platform/save_copies.h"
#include "platform/save_folder.h"
#include "platform/whole_file.h"

namespace tavir {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

TEST(SaveTemporaryName, Recognised) {
  const std::vector<std::pair<std::string, bool>> names = {
      {".model.tps.tavir-tmp-Ab3xY9", true},
      {"/home/u/.model.tps.tavir-tmp-000000", true},
      {"C:\\work\\.m.tps.tavir-tmp-zzzzzz", true},
      {".tavir-tmp-abcdef", false},  // no name before the mark
      {"model.tps.tavir-tmp-Ab3xY9", false},   // not hidden
      {".model.tps.tavir-tmp-Ab3xY", false},   // five characters
      {".model.tps.tavir-tmp-Ab3xY9.tps", false},
      {".model.tps.tavir-tmp-Ab3-Y9", false},
      {"model.tps", false},
      {".model.tps", false},
      {"/tmp/.x.tavir-tmp-Ab3xY9/model.tps", false},  // only the last component counts
      {"", false},
  };
  for (const auto& [name, temporary] : names) EXPECT_EQ(IsSaveTemporaryName(name), temporary) << name;
}

TEST(SaveTemporaryName, NamesTheFileItWasSavedFor) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {".model.tps.tavir-tmp-Ab3xY9", "model.tps"},
      {"/home/u/.model.tps.tavir-tmp-000000", "/home/u/model.tps"},
      {"C:\\work\\.m.tps.tavir-tmp-zzzzzz", "C:\\work\\m.tps"},
      {"/d/..x.tavir-tmp-abcdef", "/d/.x"},
      {"/d/model.tps", "/d/model.tps"},  // not a temporary: itself
      {"/d/.model.tps.tavir-tmp-Ab3xY", "/d/.model.tps.tavir-tmp-Ab3xY"},
  };
  for (const auto& [name, target] : names) EXPECT_EQ(SaveTemporaryTarget(name), target) << name;
}

TEST_F(SaveFolder, ASaveRemovesTheLeftoversOfItsTargetThatNoSaveHolds) {
  const fs::path target = dir_ / "model.tps";
  WriteFileAtomic(target.string(), {1});
  const auto leftover = [&](const std::string& name) {
    const fs::path p = dir_ / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "half", 4), 4);
    ::close(fd);
    return p;
  };
  const fs::path killed = leftover(".model.tps.tavir-tmp-Kill9x");
  const fs::path killed2 = leftover(".model.tps.tavir-tmp-000000");
  const fs::path running = leftover(".model.tps.tavir-tmp-Runnin");  // a save in another program
  const fs::path otherTarget = leftover(".other.tps.tavir-tmp-Kill9x");
  const fs::path notOne = leftover(".model.tps.tavir-tmp-Kill9");  // five characters: not a temporary
  fs::create_symlink(target, dir_ / ".model.tps.tavir-tmp-LinkAB");
  const int held = ::open(running.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  WriteFileAtomic(target.string(), {2});
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(killed2));
  EXPECT_TRUE(fs::exists(running)) << "a running save's temporary is left alone";
  EXPECT_TRUE(fs::exists(otherTarget)) << "another file's temporaries are its own saves' business";
  EXPECT_TRUE(fs::exists(notOne));
  EXPECT_TRUE(fs::is_symlink(dir_ / ".model.tps.tavir-tmp-LinkAB")) << "a link is never followed or removed";
  EXPECT_EQ(ReadWholeFile(target.string()), Bytes{2});

  // A failed save removes nothing of them.
  ::close(held);  // that save has been killed too
  SaveFileCalls failing = SystemSaveFileCalls();
  failing.Rename = [](const char*, const char*) {
    errno = EIO;
    return -1;
  };
  EXPECT_NE(SaveError(target.string(), {3}, failing), "");
  EXPECT_TRUE(fs::exists(running));
  WriteFileAtomic(target.string(), {4});
  EXPECT_FALSE(fs::exists(running));
  EXPECT_TRUE(fs::exists(otherTarget));
}

// What interrupted saves left of a file: its own temporaries under any of its
// names beside it or beside the file a link names, newest first; not another
// file's, not a running save's, never a link.
TEST_F(SaveFolder, TheCopiesOfInterruptedSavesOfAFileAreFoundUnderEveryNameOfIt) {
  const fs::path target = dir_ / "old.tps";
  WriteFileAtomic(target.string(), {'o'});
  fs::create_hard_link(target, dir_ / "hard.tps");
  fs::create_directories(dir_ / "elsewhere");
  fs::create_symlink(target, dir_ / "elsewhere" / "link.tps");
  WriteFileAtomic((dir_ / "other.tps").string(), {'x'});
  const auto leftover = [&](const std::string& name, int age) {
    const fs::path p = dir_ / name;
    WriteFileAtomic(p.string(), {'c'});
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(age));
    return p.string();
  };
  const std::string older = leftover(".old.tps.tavir-tmp-Older1", 10);
  const std::string newer = leftover(".hard.tps.tavir-tmp-Newer1", 5);
  (void)leftover(".other.tps.tavir-tmp-Other1", 1);  // another file's
  const std::string running = leftover(".old.tps.tavir-tmp-Runnin", 1);
  fs::create_symlink(target, dir_ / ".old.tps.tavir-tmp-LinkAB");
  const int held = ::open(running.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_TRUE(SaveTemporaryHeld(running));
  EXPECT_FALSE(SaveTemporaryHeld(older));

  const std::vector<std::string> both = {newer, older};
  for (const fs::path& name : {target, dir_ / "hard.tps", dir_ / "elsewhere" / "link.tps"}) {
    SCOPED_TRACE(name.string());
    std::vector<std::string> found = InterruptedSaveCopies(name.string());
    for (std::string& f : found) f = fs::canonical(f).string();
    std::vector<std::string> wanted = both;
    for (std::string& f : wanted) f = fs::canonical(f).string();
    EXPECT_EQ(found, wanted);
  }
  EXPECT_TRUE(InterruptedSaveCopies((dir_ / "missing.tps").string()).empty());
  ::close(held);
  EXPECT_EQ(InterruptedSaveCopies(target.string()).size(), 3u) << "its save was killed: a copy like the others";
}

// The filter that decides which temporaries an interrupted save of a file can
// have left, as a table of file states: no administrator needed to make files of
// other owners and groups.
TEST(SaveCopyFilter, DecidesFromTheStatesOfTheCopyAndTheFile) {
  constexpr uid_t kOwner = 1000;   // the project's owner
  constexpr uid_t kMember = 1001;  // a member of its group
  constexpr uid_t kThird = 1002;
  constexpr gid_t kGroup = 100;
  constexpr gid_t kOtherGroup = 200;
  const auto state = [](unsigned mode, uid_t owner, gid_t group) { return SaveCopyStatus{true, 1, mode, owner, group}; };
  const SaveCopyStatus project644 = state(0644, kOwner, kGroup);
  const SaveCopyStatus project664 = state(0664, kOwner, kGroup);
  const SaveCopyStatus project666 = state(0666, kOwner, kGroup);
  const SaveCopyStatus project646 = state(0646, kOwner, kGroup);
  SaveCopyStatus folder = state(0600, kOwner, kGroup);
  folder.Regular = false;
  SaveCopyStatus twoNames = state(0600, kOwner, kGroup);
  twoNames.Links = 2;
  struct Case {
    const char* What;
    SaveCopyStatus Copy;
    const SaveCopyStatus* File;
    uid_t User;
    SaveCopyFault Fault;
  };
  const std::vector<Case> cases = {
      {"the owner's copy as its save leaves it", state(0644, kOwner, kGroup), &project644, kOwner, SaveCopyFault::None},
      {"a private copy of a wider file", state(0600, kOwner, kGroup), &project664, kOwner, SaveCopyFault::None},
      {"not a regular file", folder, &project644, kOwner, SaveCopyFault::NotAFile},
      {"a second name of another file", twoNames, &project644, kOwner, SaveCopyFault::MoreNames},
      // Whose it is: the file's owner's or the user's own, never a third user's.
      {"a group member's own copy, opened by that member", state(0664, kMember, kGroup), &project664, kMember,
       SaveCopyFault::None},
      {"a group member's copy, opened by the owner", state(0664, kMember, kGroup), &project664, kOwner,
       SaveCopyFault::OtherOwner},
      {"a group member's copy, opened by a third user", state(0664, kMember, kGroup), &project664, kThird,
       SaveCopyFault::OtherOwner},
      {"the owner's copy, opened by a group member", state(0664, kOwner, kGroup), &project664, kMember,
       SaveCopyFault::None},
      {"a third user's copy", state(0644, kThird, kGroup), &project644, kMember, SaveCopyFault::OtherOwner},
      {"no file: the user's own", state(0600, kMember, kGroup), nullptr, kMember, SaveCopyFault::None},
      {"no file: another's", state(0600, kOwner, kGroup), nullptr, kMember, SaveCopyFault::OtherOwner},
      // Who may write it: nobody whom the file does not let write.
      {"writable by others, not by the group", state(0602, kOwner, kGroup), &project644, kOwner,
       SaveCopyFault::WiderWriters},
      {"writable by others where the file is too", state(0602, kOwner, kGroup), &project646, kOwner,
       SaveCopyFault::None},
      {"writable by everyone over a group-writable file", state(0666, kOwner, kGroup), &project664, kOwner,
       SaveCopyFault::WiderWriters},
      {"writable by the group the file lets write", state(0664, kOwner, kGroup), &project664, kOwner,
       SaveCopyFault::None},
      {"writable by another group", state(0664, kOwner, kOtherGroup), &project664, kOwner,
       SaveCopyFault::WiderWriters},
      {"a group member's copy writable by another group", state(0664, kMember, kOtherGroup), &project664, kMember,
       SaveCopyFault::WiderWriters},
      {"writable by the group where the file is not", state(0664, kOwner, kGroup), &project644, kOwner,
       SaveCopyFault::WiderWriters},
      {"writable by any group where everyone may write the file", state(0664, kOwner, kOtherGroup), &project666,
       kOwner, SaveCopyFault::None},
      {"no file: writable by the group", state(0660, kMember, kGroup), nullptr, kMember, SaveCopyFault::WiderWriters},
      {"no file: writable by others", state(0602, kMember, kGroup), nullptr, kMember, SaveCopyFault::WiderWriters},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeSaveCopy(c.Copy, c.File, c.User), c.Fault) << c.What;
}

// What the filter cannot see in a status: a symbolic link under a temporary's
// name, even to a file that could pass for a copy (one name, the user's, private),
// is neither found nor read nor removed, and the file it names stays too.
TEST_F(SaveFolder, ALinkUnderATemporarysNameIsNeverFollowed) {
  const fs::path target = dir_ / "model.tps";
  WriteFileAtomic(target.string(), {1});
  const fs::path elsewhere = dir_ / "elsewhere.tps";
  WriteFileAtomic(elsewhere.string(), {'c'});
  ASSERT_EQ(::chmod(elsewhere.c_str(), 0600), 0);
  ASSERT_EQ(fs::hard_link_count(elsewhere), 1u);
  const fs::path link = dir_ / ".model.tps.tavir-tmp-Link01";
  fs::create_symlink(elsewhere, link);
  EXPECT_TRUE(InterruptedSaveCopies(target.string()).empty());
  EXPECT_EQ(ReadInterruptedSaveCopy(link.string()).Fault, SaveCopyFault::Link);
  WriteFileAtomic(target.string(), {2});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(elsewhere.string()), Bytes{'c'});
}

// The user's own temporaries beside a file, judged as found on the disk: those
// writable by nobody whom the file does not let write are copies (found, read,
// removed by the next save), the others are not.
TEST_F(SaveFolder, WhoMayWriteATemporaryDecidesWhetherItIsACopy) {
  const fs::path target = dir_ / "model.tps";
  WriteFileAtomic(target.string(), {1});
  ASSERT_EQ(::chmod(target.c_str(), 0664), 0);  // the group may write the project
  const auto temporary = [&](const std::string& name, mode_t mode) {
    const fs::path p = dir_ / name;
    WriteFileAtomic(p.string(), {'c'});
    EXPECT_EQ(::chmod(p.c_str(), mode), 0);
    return p;
  };
  const fs::path sameWriters = temporary(".model.tps.tavir-tmp-Group1", 0664);
  const fs::path others = temporary(".model.tps.tavir-tmp-Other1", 0602);  // others, not the group
  const fs::path everyone = temporary(".model.tps.tavir-tmp-Every1", 0666);
  EXPECT_EQ(ReadInterruptedSaveCopy(sameWriters.string()).Fault, SaveCopyFault::None);
  EXPECT_EQ(ReadInterruptedSaveCopy(others.string()).Fault, SaveCopyFault::WiderWriters);
  EXPECT_EQ(ReadInterruptedSaveCopy(everyone.string()).Fault, SaveCopyFault::WiderWriters);
  EXPECT_EQ(InterruptedSaveCopies(target.string()), std::vector<std::string>{sameWriters.string()});
  WriteFileAtomic(target.string(), {2});
  EXPECT_FALSE(fs::exists(sameWriters));
  EXPECT_TRUE(fs::exists(others));
  EXPECT_TRUE(fs::exists(everyone));
}

// A save killed with its temporary half written: that temporary stays behind,
// no longer held, and the next save takes it away.
TEST_F(SaveFolder, TheTemporaryOfAKilledSaveGoesWithTheNextSave) {
  const fs::path target = dir_ / "big.tps";
  const Bytes old(1000, 'o');
  WriteFileAtomic(target.string(), old);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    SaveFileCalls calls = SystemSaveFileCalls();
    calls.Write = [&](int fd, const void* data, std::size_t n) -> long {
      (void)::write(fd, data, n / 2);
      (void)::write(ready[1], "w", 1);
      for (;;) ::pause();  // killed here
    };
    try {
      WriteFileAtomic(target.string(), Bytes(100000, 'n'), calls);
    } catch (...) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  std::vector<std::string> temps = Temporaries();
  ASSERT_EQ(temps.size(), 1u);
  const fs::path temp = dir_ / temps[0];
  EXPECT_TRUE(Locked(temp)) << "held while the save runs";
  // Meanwhile a save in this program leaves it alone.
  WriteFileAtomic(target.string(), old);
  EXPECT_TRUE(fs::exists(temp));
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(fs::exists(temp));
  EXPECT_FALSE(Locked(temp));
  EXPECT_EQ(ReadWholeFile(target.string()), old);
  WriteFileAtomic(target.string(), {'n'});
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_EQ(Names(), std::vector<std::string>{"big.tps"});
}

}  // namespace
}  // namespace tavir
