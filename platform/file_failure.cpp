#include "platform/file_failure.h"

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>

#include "platform/shown_file_name.h"

namespace tavir {

std::string ReasonText(int error) {
  switch (error) {
    case ENOSPC: return "нет места на диске";
    case EDQUOT: return "превышена дисковая квота";
    case EACCES:
    case EPERM: return "нет прав доступа";
    case EROFS: return "диск доступен только для чтения";
    case EIO: return "ошибка ввода-вывода";
    case ENOENT: return "папка не найдена";
    case ENOTDIR: return "путь не является папкой";
    case EISDIR: return "на месте файла находится папка";
    case ENAMETOOLONG: return "слишком длинное имя";
    case ELOOP: return "слишком много символьных ссылок";
    case EXDEV: return "файл и временный файл на разных дисках";
    case EBUSY: return "файл занят";
    default: return "системная ошибка " + std::to_string(error);
  }
}

// What stands under a file's name when it is not a regular file.
std::string KindText(mode_t mode) { return S_ISDIR(mode) ? ReasonText(EISDIR) : "файл не является обычным файлом"; }

std::string OpenReason(int error) { return error == ENOENT ? std::string("файл не найден") : ReasonText(error); }

[[noreturn]] void Failed(const std::string& what, const std::string& path, const std::string& reason) {
  throw std::runtime_error(what + " " + ShownFileName(path) + ": " + reason + ".");
}

[[noreturn]] void CallFailed(const std::string& what, const std::string& path, int error) {
  Failed(what, path, ReasonText(error));
}

}  // namespace tavir
