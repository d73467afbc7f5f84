#pragma once
// The project file seen from the editor: the model reads and writes the file and
// hands the window records up; the editor's window collection takes them in.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/edit_windows.h"
#include "model/project.h"
#include "model/project_file.h"
#include "model/supervisor.h"
#include "platform/services.h"

namespace tavir {

std::vector<std::uint8_t> SaveProjectBytes(const TEditSupervisor& supervisor, TVelEditorProject& project,
                                           const TEditWindows& windows);
void SaveProject(const std::string& fileName, const TEditSupervisor& supervisor, TVelEditorProject& project,
                 const TEditWindows& windows);

// Reads a whole file held in memory into the three objects, all or nothing. On
// success: the supervisor's stored settings come from the file, the project holds
// the file's lists and is named fileName, the window collection holds the file's
// windows with window 0 current. Throws on any fault of the file.
void OpenProjectBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName,
                      TEditSupervisor& supervisor, TVelEditorProject& project, TEditWindows& windows);
// OpenProjectBytes of a file, opened the one way (OpenProjectFile): the file, or
// the complete copy an interrupted save of it left, named after the file. A
// missing file shows "Файл %s не найден!" and opens nothing; any fault of the file
// throws; either way nothing changes.
OpenedFrom OpenProject(const std::string& fileName, TEditSupervisor& supervisor, TVelEditorProject& project,
                       TEditWindows& windows, MessageService& messages);

}  // namespace tavir
