#include "model/save_questions.h"

#include <filesystem>

#include "platform/shown_file_name.h"

namespace tavir {

std::string FillIn(std::string text, std::initializer_list<std::string> values) {
  std::size_t from = 0;
  for (const std::string& v : values) {
    const std::size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, v);
    from = at + v.size();
  }
  return text;
}

std::string ShortFileName(const std::string& fileName) {
  return ShownFileName(std::filesystem::path(fileName).filename().string());
}

std::string ReplaceFileQuestion(const std::string& fileName) {
  return FillIn(kReplaceFileFormat, {ShownFileName(fileName)});
}

std::string SaveChangesQuestion(const std::string& fileName) {
  return FillIn(kSaveChangesFormat, {ShortFileName(fileName)});
}

bool AskToSaveChanges(MessageService& messages, const std::string& fileName, const std::function<bool()>& save) {
  switch (messages.Show(MsgKind::Question, kSaveChangesCaption, SaveChangesQuestion(fileName),
                        MsgButtons::YesNoCancel)) {
    case MsgResult::Yes: return save();
    case MsgResult::No: return true;
    default: return false;
  }
}

}  // namespace tavir
