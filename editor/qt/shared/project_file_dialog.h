#pragma once
// The file dialogs of a project file, the same in both programs: Qt's own dialog
// (named for the tests), the project filter chosen, ".tps" added to a bare name.
#include <QFileDialog>
#include <QWidget>
#include <optional>
#include <string>

namespace tavir {

// Runs a file dialog set up by the caller (title, name, mode) with the project
// filters; the chosen name, or nothing when the user cancelled.
std::optional<std::string> RunProjectFileDialog(QFileDialog& dialog);

// "Сохранить как" of a project ("SaveDialog"): it asks no replace question of its
// own, the commands ask theirs (ReplaceFileQuestion).
std::optional<std::string> AskProjectSaveName(QWidget* parent);

}  // namespace tavir
