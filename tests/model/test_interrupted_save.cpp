// A save of a hard-linked project killed while the file itself was being
// rewritten: the file is refused under both of its names, and the user is asked
// whether to open the complete copy the save left beside it, which then opens as
// the project that was being saved. Only what an interrupted save of that very
// file can have left is offered or opened: not a copy cut short, not a running
// save's, not a file another user put into a shared folder, not a link. A save
// that succeeds takes the copies away under every name of the file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fakes/cut_save.h"
#include "model/project_file.h"
#include "model/project_file_fixture.h"
#include "platform/file_save.h"
#include "platform/ordinary_user.h"
#include "platform/save_copies.h"
#include "platform/shown_file_name.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace tavir {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The sample project with knot 4 at x and `extra` knots more: each value makes
// other bytes, so that what was saved when can be told apart.
Bytes ProjectWith(Extended x, int extra = 1) {
  auto e = SampleEditor();
  e->Project.Knots().KnotByIndex(4)->X = x;
  for (int i = 0; i < extra; ++i) e->Project.Knots().AddKnot(5 + i, 5, 0);
  e->Supervisor.SetCurrentWindow(0);  // as opening leaves it, so a copy read back saves the same
  return e->Save();
}

// How one of the programs opens a file: what it opened, or the message it was refused with.
struct Opening {
  OpenedFrom From = OpenedFrom::Nothing;
  std::string Refusal;
  std::vector<ScriptedMessages::Entry> Asked;  // the questions and notes on the way
  Bytes Project;                               // what the editor holds afterwards (editor only)
  std::string Name;                            // the name the opened project got
};

// The file opened in the editor; the copy question answered with `answer`.
Opening EditorOpens(const std::string& name, MsgResult answer = MsgResult::Yes, EditorState* into = nullptr) {
  EditorState own;
  EditorState& e = into != nullptr ? *into : own;
  e.Messages.Shown.clear();
  e.Messages.Answers = {answer};
  Opening o;
  try {
    o.From = e.OpenFile(name);
  } catch (const std::runtime_error& ex) {
    o.Refusal = ex.what();
  }
  o.Asked = e.Messages.Shown;
  o.Project = e.Save();
  o.Name = e.Project.FileName();
  return o;
}

// The same in the analysis program's reader.
Opening AnalysisOpens(const std::string& name, MsgResult answer = MsgResult::Yes) {
  TVelEditorProject results;
  AnalysisWindowData window;
  ScriptedMessages messages;
  messages.Answers = {answer};
  Opening o;
  try {
    o.From = OpenAnalysisFile(name, results, window, messages);
  } catch (const std::runtime_error& ex) {
    o.Refusal = ex.what();
  }
  o.Asked = messages.Shown;
  o.Project = ListBytes(results);
  o.Name = results.FileName();
  return o;
}

class InterruptedSave : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    oldBytes = SampleEditor()->Save();
    // What was being saved: a knot moved and one more, so that old and new
    // bytes no longer line up.
    newBytes = ProjectWith(3.5L);
    original = Path("old.tps");
    link = Path("hard.tps");
    WriteFileAtomic(original, oldBytes);
    fs::create_hard_link(original, link);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The one temporary file in the folder.
  std::string OnlyCopy() const {
    const std::string copy = test::CopyLeftIn(dir_);
    EXPECT_FALSE(copy.empty());
    return copy;
  }
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (IsSaveTemporaryName(entry.path().string())) found.push_back(entry.path().string());
    return found;
  }

  Bytes oldBytes, newBytes;
  std::string original, link;
};

// The question both programs ask, and what each answer does.
TEST_F(InterruptedSave, TheDamagedFileOffersItsCompleteCopyAndYesOpensIt) {
  // Cut in the clearing of the head, early, half way and late in the rest.
  const std::vector<test::SaveCut> cuts = {{1, 2}, {2, 0}, {2, 100}, {2, 800}, {2, 1500}, {3, 0}};
  for (const test::SaveCut& cut : cuts) {
    SCOPED_TRACE("write " + std::to_string(cut.Write) + ", " + std::to_string(cut.Keep) + " bytes");
    WriteFileAtomic(original, oldBytes);
    ASSERT_EQ(fs::hard_link_count(original), 2u);
    ASSERT_TRUE(test::SaveKilledInPlace(original, newBytes, cut));
    const std::string copy = OnlyCopy();
    ASSERT_EQ(ReadWholeFile(copy), newBytes);
    ASSERT_NE(ReadWholeFile(link), newBytes) << "the cut left the file whole";

    for (const std::string& name : {original, link}) {
      SCOPED_TRACE(name);
      const std::string told = "Сохранение файла " + name +
                               " было прервано. Полная копия сохранявшегося проекта лежит рядом, в файле " + copy +
                               ".\r\n\r\nОткрыть эту копию?";
      for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "analysis");
        const auto opens = [&](MsgResult answer) {
          return editor ? EditorOpens(name, answer) : AnalysisOpens(name, answer);
        };
        const Opening no = opens(MsgResult::No);
        const Opening untouched = opens(MsgResult::No);  // the state a declined question leaves
        EXPECT_EQ(no.From, OpenedFrom::Nothing);
        EXPECT_EQ(no.Refusal, "");
        ASSERT_EQ(no.Asked.size(), 1u);
        EXPECT_EQ(no.Asked[0].Kind, MsgKind::Question);
        EXPECT_EQ(no.Asked[0].Caption, kOpenCopyCaption);
        EXPECT_EQ(no.Asked[0].Buttons, MsgButtons::YesNo);
        const std::string& text = no.Asked[0].Text;
        EXPECT_NE(text.find(told), std::string::npos) << text;
        EXPECT_GT(text.find(told), 0u) << "the reason comes first";

        const Opening yes = opens(MsgResult::Yes);
        EXPECT_EQ(yes.From, OpenedFrom::Copy);
        EXPECT_EQ(yes.Refusal, "");
        EXPECT_EQ(yes.Name, name) << "named after the file opened";
        EXPECT_NE(yes.Project, untouched.Project);
        if (editor) {
          EXPECT_EQ(yes.Project, newBytes);
        }
      }
    }

    // The copy, typed as the message names it: the project that was being
    // saved, named after the file it belongs to, asked nothing.
    const Opening typed = EditorOpens(copy);
    EXPECT_EQ(typed.From, OpenedFrom::Copy);
    EXPECT_TRUE(typed.Asked.empty());
    EXPECT_EQ(typed.Project, newBytes);
    EXPECT_EQ(typed.Name, original);
    const Opening analysis = AnalysisOpens(copy);
    EXPECT_EQ(analysis.From, OpenedFrom::Copy);
    EXPECT_EQ(analysis.Name, original);
    fs::remove(copy);
  }
}

// Only a whole copy is offered: a copy cut short (a later save killed while it
// wrote its temporary) is passed over for an older whole one, is not offered
// alone, and is refused when typed; nor is a running save's, nor another file's.
TEST_F(InterruptedSave, OnlyAWholeCopyOfTheSameFileIsOfferedOrOpened) {
  ASSERT_TRUE(test::SaveKilledInPlace(original, newBytes, {2, 300}));
  const std::string whole = OnlyCopy();
  const auto leftover = [&](const std::string& name, const Bytes& bytes, int minutesAgo) {
    const std::string p = Path(name);
    WriteFileAtomic(p, bytes);
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    return p;
  };
  fs::last_write_time(whole, fs::file_time_type::clock::now() - std::chrono::minutes(10));
  Bytes cutShort(newBytes.begin(), newBytes.end() - 1);  // all but the closing byte
  const std::string part = leftover(".old.tps.tavir-tmp-Part01", cutShort, 1);
  Bytes longer = newBytes;
  longer.push_back(0);
  const std::string padded = leftover(".hard.tps.tavir-tmp-Longer", longer, 2);
  WriteFileAtomic(Path("other.tps"), oldBytes);
  const std::string other = leftover(".other.tps.tavir-tmp-Other1", newBytes, 0);
  EXPECT_FALSE(IsWholeProject(cutShort));
  EXPECT_FALSE(IsWholeProject(longer));
  EXPECT_TRUE(IsWholeProject(newBytes));
  // The first window and the closing byte are all the analysis reader skips:
  // a copy cut there reads in it, and is refused all the same.
  const Bytes firstWindowOnly(newBytes.begin(), newBytes.begin() + static_cast<std::ptrdiff_t>(newBytes.size() - 224));
  EXPECT_FALSE(IsWholeProject(firstWindowOnly));
  const std::string firstWindow = leftover(".old.tps.tavir-tmp-First1", firstWindowOnly, 3);

  ASSERT_TRUE(CompleteCopyOfInterruptedSave(link).has_value());
  EXPECT_EQ(CompleteCopyOfInterruptedSave(link)->Path, whole);
  EXPECT_EQ(CompleteCopyOfInterruptedSave(link)->Bytes, newBytes);
  ASSERT_TRUE(CompleteCopyOfInterruptedSave(Path("other.tps")).has_value());
  EXPECT_EQ(CompleteCopyOfInterruptedSave(Path("other.tps"))->Path, other);
  for (const std::string& refused : {part, padded, firstWindow}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(AnalysisOpens(refused).Refusal, SaveTemporaryText(refused));
    EXPECT_EQ(EditorOpens(refused).Refusal, SaveTemporaryText(refused));
  }

  // A running save holds the whole one: not offered, not opened.
  const int held = ::open(whole.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(CompleteCopyOfInterruptedSave(link), std::nullopt);
  const Opening busy = AnalysisOpens(link);
  EXPECT_TRUE(busy.Asked.empty());
  EXPECT_FALSE(busy.Refusal.empty());
  EXPECT_EQ(AnalysisOpens(whole).Refusal, RunningSaveText(whole));
  ::close(held);

  // Without a whole copy the refusal is the file's own, and nothing is asked.
  fs::remove(whole);
  for (const Opening& plain : {AnalysisOpens(link), EditorOpens(link)}) {
    EXPECT_FALSE(plain.Refusal.empty());
    EXPECT_EQ(plain.Refusal.find("Сохранение файла"), std::string::npos) << plain.Refusal;
    EXPECT_TRUE(plain.Asked.empty());
  }
}

// A damaged project in a folder others may write (like /tmp), with the genuine
// copy its killed save left, older than anything put beside it later.
class SharedFolder : public InterruptedSave {
 protected:
  void SetUp() override {
    InterruptedSave::SetUp();
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    WriteFileAtomic(project, oldBytes);
    ASSERT_EQ(::chmod(project.c_str(), 0644), 0);
    fs::create_hard_link(project, shared / "b.tps");
    ASSERT_TRUE(test::SaveKilledInPlace(project, newBytes, {2, 400}));
    genuine = test::CopyLeftIn(shared);
    ASSERT_FALSE(genuine.empty());
    fs::last_write_time(genuine, fs::file_time_type::clock::now() - std::chrono::minutes(30));
  }
  // Offered through either name: the genuine copy only.
  void ExpectOnlyTheGenuineCopyOffered() const {
    for (const std::string& name : {project, (shared / "b.tps").string()}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(InterruptedSaveCopies(name), std::vector<std::string>{genuine});
      for (const Opening& o : {EditorOpens(name), AnalysisOpens(name)}) {
        ASSERT_EQ(o.Asked.size(), 1u);
        EXPECT_NE(o.Asked[0].Text.find("в файле " + genuine + "."), std::string::npos) << o.Asked[0].Text;
        EXPECT_EQ(o.From, OpenedFrom::Copy);
      }
    }
  }
  // Typed, it is refused with its reason, and the open project stays.
  static void ExpectRefusedWhenTyped(const std::string& name, SaveCopyFault fault) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadInterruptedSaveCopy(name).Fault, fault);
    EditorState editor;
    const Bytes before = editor.Save();
    const Opening edited = EditorOpens(name, MsgResult::Yes, &editor);
    EXPECT_EQ(edited.Refusal, NotASaveCopyText(name, fault));
    EXPECT_EQ(edited.From, OpenedFrom::Nothing);
    EXPECT_EQ(editor.Save(), before);
    EXPECT_EQ(AnalysisOpens(name).Refusal, NotASaveCopyText(name, fault));
  }
  // Without the genuine copy nothing is offered: the refusal is the file's own.
  void ExpectNothingOfferedWithoutTheGenuineCopy() {
    fs::remove(genuine);
    for (const Opening& o : {EditorOpens(project), AnalysisOpens(project)}) {
      EXPECT_TRUE(o.Asked.empty());
      EXPECT_FALSE(o.Refusal.empty());
      EXPECT_EQ(o.Refusal.find("tavir-tmp"), std::string::npos) << o.Refusal;
    }
  }

  const fs::path shared = dir_ / "shared";
  const std::string project = (shared / "a.tps").string();
  std::string genuine;
};

// What the user's own file could not have left beside it (writable by more
// people than the project, a second name of another file, a link, a pipe) is
// not offered, however much newer than the genuine copy, and, typed, is refused
// with the reason; a save that succeeds leaves it where it is.
TEST_F(SharedFolder, WhatTheProjectsSaveCannotHaveLeftIsNeitherOfferedNorOpened) {
  const Bytes someoneElses = ProjectWith(-8.0L, 3);
  const auto own = [&](const std::string& name, const Bytes& bytes, mode_t mode) {
    const std::string p = (shared / name).string();
    WriteFileAtomic(p, bytes);
    EXPECT_EQ(::chmod(p.c_str(), mode), 0);
    return p;
  };
  const std::string everyone = own(".a.tps.tavir-tmp-Wide01", someoneElses, 0666);
  const std::string group = own(".b.tps.tavir-tmp-Group1", someoneElses, 0664);
  const std::string other = own("other.tps", someoneElses, 0600);
  const std::string secondName = (shared / ".a.tps.tavir-tmp-Linked").string();
  fs::create_hard_link(other, secondName);
  const std::string symlink = (shared / ".b.tps.tavir-tmp-SymLnk").string();
  fs::create_symlink(other, symlink);
  const std::string pipe = (shared / ".a.tps.tavir-tmp-Pipe01").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& p : {everyone, group, secondName}) fs::last_write_time(p, fs::file_time_type::clock::now());

  ExpectOnlyTheGenuineCopyOffered();
  const struct {
    std::string Name;
    SaveCopyFault Fault;
  } cases[] = {{everyone, SaveCopyFault::WiderWriters},
               {group, SaveCopyFault::WiderWriters},
               {secondName, SaveCopyFault::MoreNames},
               {symlink, SaveCopyFault::Link},
               {pipe, SaveCopyFault::NotAFile}};
  for (const auto& c : cases) ExpectRefusedWhenTyped(c.Name, c.Fault);
  ExpectNothingOfferedWithoutTheGenuineCopy();
  WriteFileAtomic(project, newBytes);
  for (const std::string& p : {everyone, group, secondName, symlink, pipe})
    EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
}

// What another user put into the shared folder beside the damaged project
// (anyone may write it, as another user leaves it) is never taken for the
// user's project. Only an administrator can make a file of another owner.
TEST_F(SharedFolder, WhatAnotherUserPutBesideTheProjectIsNeitherOfferedNorOpened) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner can be made only by an administrator";
  const Bytes someoneElses = ProjectWith(-8.0L, 3);
  const std::string plantedName = (shared / ".a.tps.tavir-tmp-Plant1").string();
  const OrdinaryUserRun planting = AsOrdinaryUser([&]() -> std::string {
    const int fd = ::open(plantedName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return "cannot create " + plantedName;
    const bool written = ::write(fd, someoneElses.data(), someoneElses.size()) ==
                         static_cast<ssize_t>(someoneElses.size());
    const bool widened = ::fchmod(fd, 0666) == 0;
    ::close(fd);
    return written && widened ? "" : "cannot write " + plantedName;
  });
  ASSERT_TRUE(planting.Ran) << planting.Why;
  ASSERT_EQ(planting.Failures, "");
  struct stat planted {};
  ASSERT_EQ(::stat(plantedName.c_str(), &planted), 0);
  ASSERT_NE(planted.st_uid, ::geteuid()) << "planted by another user";
  fs::last_write_time(plantedName, fs::file_time_type::clock::now());

  ExpectOnlyTheGenuineCopyOffered();
  ExpectRefusedWhenTyped(plantedName, SaveCopyFault::OtherOwner);
  EXPECT_EQ(NotASaveCopyText(plantedName, SaveCopyFault::OtherOwner),
            "Файл " + plantedName + " не открыт: это не копия, которую оставило прерванное сохранение файла " +
                project + " (владелец файла - другой пользователь).");
  ExpectNothingOfferedWithoutTheGenuineCopy();
  WriteFileAtomic(project, newBytes);
  EXPECT_TRUE(fs::exists(plantedName));
}

// A group's shared folder (2775) and one member's project (664, hard-linked),
// saved by another member whose save is killed while it rewrites the file: the
// whole copy beside it is that member's. It is offered to that member, by both
// programs, and taken away by that member's next save; to the project's owner
// it is another user's file. Two users are needed: an administrator's test.
TEST_F(InterruptedSave, AGroupMembersOwnCopyIsOfferedToThatMember) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of two users can be made only by an administrator";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const fs::path group = dir_ / "group";
  fs::create_directories(group);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(::chown(group.c_str(), 0, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(group.c_str(), 02775), 0);
  const std::string project = (group / "a.tps").string();
  const std::string second = (group / "b.tps").string();
  WriteFileAtomic(project, oldBytes);
  ASSERT_EQ(::chown(project.c_str(), 0, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(project.c_str(), 0664), 0);
  fs::create_hard_link(project, second);

  // The member: the save killed, then the copy found and opened as that member's own.
  const OrdinaryUserRun member = AsOrdinaryUser([&]() -> std::string {
    std::string failures;
    if (!test::SaveKilledInPlace(second, newBytes, {2, 400})) return "the member's save was not killed in place";
    const std::string copy = test::CopyLeftIn(group);
    if (copy.empty()) return "no copy left";
    if (ReadInterruptedSaveCopy(copy).Fault != SaveCopyFault::None) failures += "the copy refused when typed; ";
    if (InterruptedSaveCopies(project) != std::vector<std::string>{copy}) failures += "the copy not found; ";
    for (const std::string& name : {project, second}) {
      const Opening edited = EditorOpens(name);
      if (edited.Asked.size() != 1 || edited.From != OpenedFrom::Copy || edited.Project != newBytes)
        failures += "the editor did not open the copy of " + name + ": " + edited.Refusal + "; ";
      if (AnalysisOpens(name).From != OpenedFrom::Copy) failures += "the analysis did not open it; ";
    }
    return failures;
  });
  ASSERT_TRUE(member.Ran) << member.Why;
  ASSERT_EQ(member.Failures, "");
  const std::string copy = test::CopyLeftIn(group);
  ASSERT_FALSE(copy.empty());
  struct stat made {};
  ASSERT_EQ(::stat(copy.c_str(), &made), 0);
  ASSERT_EQ(made.st_uid, nobody->pw_uid) << "the member's own";

  // The owner: another user's file, neither offered nor removed.
  EXPECT_EQ(ReadInterruptedSaveCopy(copy).Fault, SaveCopyFault::OtherOwner);
  EXPECT_TRUE(InterruptedSaveCopies(project).empty());
  EXPECT_TRUE(AnalysisOpens(project).Asked.empty());
  WriteFileAtomic(project, oldBytes);
  EXPECT_TRUE(fs::exists(copy));

  // The member's next save takes it away.
  const OrdinaryUserRun saved = AsOrdinaryUser([&]() -> std::string {
    WriteFileAtomic(second, newBytes);
    return fs::exists(copy) ? "the member's save left the copy" : "";
  });
  ASSERT_TRUE(saved.Ran) << saved.Why;
  EXPECT_EQ(saved.Failures, "");
  EXPECT_EQ(ReadWholeFile(project), newBytes);
}

// Copies of killed saves through either name of a file are one file's copies:
// the next save that succeeds, whichever name it is given, takes them all away
// (but the one a running save holds), so that none of them is named later as
// the project that was being saved.
TEST_F(InterruptedSave, ASuccessfulSaveTakesTheCopiesAwayUnderEveryName) {
  // Ten killed saves, alternating between the two names.
  for (int i = 0; i < 10; ++i) {
    const std::string& name = i % 2 == 0 ? original : link;
    ASSERT_TRUE(test::SaveKilledInPlace(name, ProjectWith(static_cast<Extended>(i)), {2, 100})) << i;
  }
  EXPECT_EQ(InterruptedSaveCopies(original).size(), 10u);
  EXPECT_EQ(InterruptedSaveCopies(link), InterruptedSaveCopies(original));

  // Recovered through the second name: the newest copy, saved back there.
  EditorState editor;
  const Opening recovered = EditorOpens(link, MsgResult::Yes, &editor);
  ASSERT_EQ(recovered.From, OpenedFrom::Copy);
  EXPECT_EQ(recovered.Project, ProjectWith(9.0L));
  SaveProject(editor.Project.FileName(), editor.Supervisor, editor.Project, editor.Windows.Records());
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_EQ(ReadWholeFile(original), ProjectWith(9.0L));

  // Damaged again: the question names the copy of that save, the only one.
  ASSERT_TRUE(test::SaveKilledInPlace(original, ProjectWith(42.0L), {2, 100}));
  const Opening again = AnalysisOpens(link, MsgResult::No);
  ASSERT_EQ(again.Asked.size(), 1u);
  EXPECT_NE(again.Asked[0].Text.find("в файле " + OnlyCopy() + "."), std::string::npos);

  // Another project saved over the damaged file, through either name: no copy
  // stays under either name but a running save's.
  for (const std::string& through : {original, link}) {
    SCOPED_TRACE(through);
    for (const std::string& name : {original, link, original})
      ASSERT_TRUE(test::SaveKilledInPlace(name, ProjectWith(7.0L), {2, 100}));
    const std::vector<std::string> copies = InterruptedSaveCopies(through);
    ASSERT_GE(copies.size(), 3u);
    const int held = ::open(copies.back().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFileAtomic(through, oldBytes);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{copies.back()});
    ::close(held);
    fs::remove(copies.back());
    EXPECT_EQ(ReadWholeFile(original), oldBytes);
    EXPECT_EQ(ReadWholeFile(link), oldBytes);
  }
}

// The opened copy saved: the project is back under every name, the copies gone.
TEST_F(InterruptedSave, SavingTheOpenedCopyMendsEveryName) {
  ASSERT_TRUE(test::SaveKilledInPlace(original, newBytes, {2, 500}));
  const std::string copy = OnlyCopy();
  EditorState editor;
  ASSERT_EQ(EditorOpens(copy, MsgResult::Yes, &editor).From, OpenedFrom::Copy);
  SaveProject(editor.Project.FileName(), editor.Supervisor, editor.Project, editor.Windows.Records());
  EXPECT_EQ(ReadWholeFile(link), newBytes);
  EXPECT_EQ(ReadWholeFile(original), newBytes);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(AnalysisOpens(link).From, OpenedFrom::File);
}

// A name with a line break in it is shown escaped in every text of the way.
TEST_F(InterruptedSave, ANameWithControlCharactersIsShownEscaped) {
  const std::string odd = Path("line\nbreak\t.tps");
  const std::string shown = (dir_ / "line\\nbreak\\t.tps").string();
  EXPECT_EQ(ShownFileName(odd), shown);
  EXPECT_EQ(ShownFileName("a\x01" "b\x7f" "c\xc2\x85" "d\xe2\x80\xa8.tps"), "a\\x01b\\x7Fc\\u0085d\\u2028.tps");
  EXPECT_EQ(ShownFileName("модель.tps"), "модель.tps");
  WriteFileAtomic(odd, oldBytes);
  fs::create_hard_link(odd, Path("plain.tps"));
  ASSERT_TRUE(test::SaveKilledInPlace(odd, newBytes, {2, 100}));
  const std::string copy = OnlyCopy();
  const Opening o = EditorOpens(odd, MsgResult::No);
  ASSERT_EQ(o.Asked.size(), 1u);
  const std::string& text = o.Asked[0].Text;
  EXPECT_NE(text.find("Сохранение файла " + shown + " было прервано"), std::string::npos) << text;
  EXPECT_NE(text.find(ShownFileName(copy)), std::string::npos) << text;
  EXPECT_EQ(text.find(odd), std::string::npos) << "the raw name";
  EXPECT_EQ(text.find('\t'), std::string::npos);
  EXPECT_EQ(FileNotFoundText(Path("no\nsuch.tps")), "Файл " + (dir_ / "no\\nsuch.tps").string() + " не найден!");
  EXPECT_EQ(EditorCaption(odd), "Программный комплекс \"Тавир\" - редактор [line\\nbreak\\t.tps]");
}

}  // namespace
}  // namespace tavir
