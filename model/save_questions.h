#pragma once
// What both programs ask and tell around saving a project, in the same words: the
// question before a file is replaced, the question before unsaved work is dropped.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/services.h"

namespace tavir {

inline constexpr const char* kReplaceFileFormat = "Файл %s уже существует!\r\nЗаменить файл?";
inline constexpr const char* kSaveFileCaption = "Сохранение файла";
inline constexpr const char* kSaveChangesFormat = "Сохранить изменения в проекте «%s»?";
inline constexpr const char* kSaveChangesCaption = "Сохранение проекта";

// The format with each "%s" in turn replaced by the next value.
std::string FillIn(std::string text, std::initializer_list<std::string> values);
// The name without its folder, as a message shows it.
std::string ShortFileName(const std::string& fileName);

// "Файл <name> уже существует!\r\nЗаменить файл?"
std::string ReplaceFileQuestion(const std::string& fileName);
// "Сохранить изменения в проекте «<name without its folder>»?"
std::string SaveChangesQuestion(const std::string& fileName);

// Before a changed project is replaced or its program ends: asks SaveChangesQuestion
// (Да, Нет, Отмена). Да runs `save` and gives what it gives (true when the project
// was saved), Нет gives true, Отмена false.
bool AskToSaveChanges(MessageService& messages, const std::string& fileName, const std::function<bool()>& save);

}  // namespace tavir
