#include "platform/shown_file_name.h"

#include <cstdio>

namespace tavir {

std::string ShownFileName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  auto escape = [&shown](unsigned code, bool wide) {
    char text[16];
    std::snprintf(text, sizeof text, wide ? "\\u%04X" : "\\x%02X", code);
    shown += text;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0u;
    const auto third = i + 2 < name.size() ? static_cast<unsigned char>(name[i + 2]) : 0u;
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      escape(c, false);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(next, true);  // the C1 controls, U+0085 (next line) among them
      ++i;
    } else if (c == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {
      escape(third == 0xA8 ? 0x2028u : 0x2029u, true);  // line and paragraph separators
      i += 2;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

}  // namespace tavir
