#include "editor/qt/shared/project_file_dialog.h"

#include <QStringList>

#include "platform/qt/dialog_runner.h"

namespace tavir {

std::optional<std::string> RunProjectFileDialog(QFileDialog& dialog) {
  const QStringList filters = {"All Files (*.*)", QString::fromUtf8("Файл проекта \"Тавир\" (*.tps)")};
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters[1]);
  dialog.setDefaultSuffix("tps");
  if (DialogRunner::Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> AskProjectSaveName(QWidget* parent) {
  QFileDialog dialog(parent, "Сохранить как");
  dialog.setObjectName("SaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return RunProjectFileDialog(dialog);
}

}  // namespace tavir
