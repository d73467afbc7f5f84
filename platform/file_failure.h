#pragma once
// What a failed file operation tells the user: the reason of a failed system
// call in Russian words, and the message that names the file (in the form
// messages show file names) and the reason.
#include <string>

#include <sys/types.h>

namespace tavir {

inline constexpr const char* kCannotOpen = "Не удается открыть файл";
inline constexpr const char* kCannotRead = "Не удается прочитать файл";

// The reason of a failed call (its errno) in words the user reads.
std::string ReasonText(int error);
// Why a file cannot be opened: a missing one is "файл не найден".
std::string OpenReason(int error);
// What stands under a file's name when it is not a regular file (its st_mode).
std::string KindText(mode_t mode);

// Throws std::runtime_error "<what> <path>: <reason>."
[[noreturn]] void Failed(const std::string& what, const std::string& path, const std::string& reason);
[[noreturn]] void CallFailed(const std::string& what, const std::string& path, int error);

}  // namespace tavir
