#pragma once
// The project file ("*.tps"), the only link between the editor and the analysis
// program: signature 1, the editor settings block (offsets 4..189), the model
// lists, the editing-window block and a closing byte 0.
//
// Opening is all or nothing: the file is read into fresh objects (a new project,
// a copy of the supervisor's settings, a new window block) and they take the place
// of the open ones only when the whole file has been read. On any error nothing of
// the open project changes and the error reaches the caller with a Russian message
// (FormatError, ShellException or std::runtime_error). Saving builds the whole
// file in memory and then replaces the target atomically, so a failed save leaves
// the old file as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "model/project.h"
#include "model/records.h"
#include "model/supervisor.h"
#include "model/view_transform.h"
#include "model/window_record.h"
#include "platform/save_copies.h"
#include "platform/services.h"
#include "platform/whole_file.h"

namespace tavir {

inline constexpr std::int32_t kProjectSignature = 1;
inline constexpr std::size_t kSettingsBlockOffset = 4;
inline constexpr std::size_t kModelListsOffset = kSettingsBlockOffset + kSettingsBlockBytes;  // 190

inline constexpr const char* kFileNotFoundFormat = "Файл %s не найден!";
inline constexpr const char* kWrongSignature = "Формат файла не соответствует проекту!";

// "Файл <name> не найден!"
std::string FileNotFoundText(const std::string& fileName);
// Why a save's temporary file (IsSaveTemporaryName) is not opened: it does not
// hold a whole project, a save that is still running holds it, or it is not what
// an interrupted save of its file can have left (SaveCopyFault).
std::string SaveTemporaryText(const std::string& fileName);
std::string RunningSaveText(const std::string& fileName);
std::string NotASaveCopyText(const std::string& fileName, SaveCopyFault fault);
// The editor's main form caption for an opened file (the name without its folder).
std::string EditorCaption(const std::string& fileName);

// The name of the project read from a file: the file's own, and for the complete
// copy an interrupted save left, the file that save was for (a save then puts the
// project back where it belongs).
std::string ProjectNameOf(const std::string& fileName);

// Whether the bytes are a whole project file, every record read to the last byte.
bool IsWholeProject(const std::vector<std::uint8_t>& bytes);

// The complete copy of a project that an interrupted save of its file left.
struct SaveCopy {
  std::string Path;
  std::vector<std::uint8_t> Bytes;
};
// The newest complete copy of the project in `fileName` that an interrupted save
// of that file left beside it (InterruptedSaveCopies), if there is one.
std::optional<SaveCopy> CompleteCopyOfInterruptedSave(const std::string& fileName);

// The question asked when a file is refused as damaged (`reason`) and such a copy
// lies beside it.
inline constexpr const char* kOpenCopyCaption = "Открытие проекта";
std::string OpenCopyQuestion(const std::string& reason, const std::string& fileName, const std::string& copy);

// The bytes of a save's temporary file named by the user: only the whole project
// an interrupted save of its file can have left and no running save holds;
// anything else throws, saying why.
std::vector<std::uint8_t> ReadTypedSaveCopy(const std::string& fileName);

// What opening a project file opened.
enum class OpenedFrom {
  Nothing,  // nothing of that name, or the user declined the copy
  File,     // the file itself
  Copy,     // the complete copy an interrupted save of the file left
};

// The one way both programs open a project file: the file itself, or, when it is
// refused as damaged and an interrupted save of it left a complete copy beside
// it, that copy if the user says so; a save's temporary typed as the name opens
// as the copy it is (ReadTypedSaveCopy). `read(bytes, name)` reads the bytes all
// or nothing and names the project `name`: the file's own, for a copy the file
// it belongs to. A missing file shows "Файл %s не найден!"; whatever cannot be
// read throws with a Russian message, and nothing of the open project changes.
template <class Read>
OpenedFrom OpenProjectFile(const std::string& fileName, MessageService& messages, Read&& read) {
  std::error_code nothing;
  if (std::filesystem::status(fileName, nothing).type() == std::filesystem::file_type::not_found) {
    messages.Show(MsgKind::Plain, "", FileNotFoundText(fileName), MsgButtons::Ok);
    return OpenedFrom::Nothing;
  }
  if (IsSaveTemporaryName(fileName)) {
    read(ReadTypedSaveCopy(fileName), ProjectNameOf(fileName));
    return OpenedFrom::Copy;
  }
  const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
  std::optional<SaveCopy> copy;
  try {
    read(bytes, fileName);
    return OpenedFrom::File;
  } catch (const std::runtime_error& e) {
    copy = CompleteCopyOfInterruptedSave(fileName);
    if (!copy) throw;
    if (messages.Show(MsgKind::Question, kOpenCopyCaption, OpenCopyQuestion(e.what(), fileName, copy->Path),
                      MsgButtons::YesNo) != MsgResult::Yes)
      return OpenedFrom::Nothing;
  }
  read(copy->Bytes, fileName);
  return OpenedFrom::Copy;
}

// ---- the editor ----

// The whole file. Runs ApplyShellFuncs on the project first (the saved heights and
// curvatures are those of the surfaces).
std::vector<std::uint8_t> SaveProjectBytes(const TEditSupervisor& supervisor, TVelEditorProject& project,
                                           const WindowRecordList& windows);
// Writes the file through WriteFileAtomic; throws std::runtime_error (Russian)
// when it cannot, the old file intact. With the program option "Сохранять
// резервные копии" (supervisor.Options.SaveBAK) on, the previous file is first
// kept as its backup copy (BackupFileName). The project's file name is not
// changed (the Save As command sets it).
void SaveProject(const std::string& fileName, const TEditSupervisor& supervisor, TVelEditorProject& project,
                 const WindowRecordList& windows);

// A whole project file read into fresh objects, not yet in use.
struct ProjectContents {
  std::unique_ptr<TEditSupervisor> Settings;  // the current settings with the stored ones read over them
  std::unique_ptr<TVelEditorProject> Project;  // the file's lists, named by the file
  WindowBlock Windows;
};

// Reads a whole file held in memory, touching nothing of the open project: the
// settings over a copy of `supervisor`'s, the lists into a project made like
// `project` (same factory, chooser and smallest sizes), the window records. Throws
// on any fault of the file.
ProjectContents ReadProjectBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName,
                                  const TEditSupervisor& supervisor, const TVelEditorProject& project);

// Puts what was read in place of the open project: the settings first (the window
// owner makes window 0 current through the supervisor), then `adoptWindows` with
// the window block, then the lists. Should adoptWindows throw, the settings come
// back and the lists stay; the exception goes on.
void InstallProject(ProjectContents&& contents, TEditSupervisor& supervisor, TVelEditorProject& project,
                    const std::function<void(WindowBlock&&)>& adoptWindows);

// ---- the analysis program ----

// What the analysis program keeps of the first stored window: its view (grid,
// corners, scale, projection as the view kind, width and height) and the scale as
// saved.
struct AnalysisWindowData {
  ViewTransform View;
  TFloatPoint SavedScale;
  RgbColor Color = 0xFFFFFF;  // the window's background
};

// Reads a file held in memory the analysis program's way, all or nothing: the
// settings block into a throwaway supervisor, the lists into `results` through its
// factory, of the window block the count (at least 1) and the first record into
// `window`. Later windows and the closing byte are not read. Returns the knots in
// list order: knot i of the result is the knot numbered i.
std::vector<TEditorKnot*> ReadAnalysisProjectBytes(const std::vector<std::uint8_t>& bytes,
                                                   TVelEditorProject& results, AnalysisWindowData& window);
}  // namespace tavir
