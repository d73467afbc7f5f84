#pragma once
// The one form in which the programs' messages show a file name.
#include <string>
#include <string_view>

namespace tavir {

// A file name as a message shows it: control characters (a line break in a name)
// are written as escapes (\n, \t, \xNN), never raw.
std::string ShownFileName(std::string_view name);

}  // namespace tavir
