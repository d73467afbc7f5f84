#pragma once
// The names of a knot's freedoms, one table for both programs: the support
// dialog's boxes, the result captions and the messages of the analysis all name a
// freedom in these words.
//
// The order is that of a support's restraint bytes (TFixation); the first five are
// also the degrees of freedom of a knot in its equations (u, v, w, then the two
// slopes of w). The slopes are named by what they are, dW/dX and dW/dY, not by an
// axis: ∂w/∂x is a turn about Y, so a name by an axis reads both ways.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavir {

class TKnot;

enum class Freedom : std::uint8_t {
  MoveX = 0,
  MoveY = 1,
  MoveZ = 2,
  SlopeDY = 3,  // ∂w/∂y, restraint byte 4
  SlopeDX = 4,  // ∂w/∂x, restraint byte 5
  TurnZ = 5,    // a restraint only: no element has it
};

inline constexpr std::size_t kFreedomCount = 6;
inline constexpr std::array<std::string_view, kFreedomCount> kFreedomNames{
    "Перемещение вдоль оси X", "Перемещение вдоль оси Y", "Перемещение вдоль оси Z",
    "Угол поворота dW/dY",     "Угол поворота dW/dX",     "Угол поворота отн. Z",
};

// The name of freedom 0..5; empty outside.
constexpr std::string_view FreedomName(int freedom) {
  return freedom < 0 || static_cast<std::size_t>(freedom) >= kFreedomCount
             ? std::string_view()
             : kFreedomNames[static_cast<std::size_t>(freedom)];
}
constexpr std::string_view FreedomName(Freedom f) { return FreedomName(static_cast<int>(f)); }

// Where a knot is, for messages: neither program shows knot numbers, so a knot is
// named by its plan coordinates: "узел (X = 1; Y = 0.5)" (the separator of the two
// is ';' since the decimal separator may be ',').
std::string KnotPlaceText(const TKnot& knot);
// A freedom of a knot: "узел (X = 1; Y = 0.5), степень свободы \"Угол поворота dW/dX\"".
std::string KnotFreedomText(const TKnot& knot, int freedom);

}  // namespace tavir
