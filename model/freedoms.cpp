#include "model/freedoms.h"

#include "model/knots.h"
#include "platform/numtext.h"

namespace tavir {

std::string KnotPlaceText(const TKnot& knot) {
  return "узел (X = " + FormatGeneral(knot.X) + "; Y = " + FormatGeneral(knot.Y) + ")";
}

std::string KnotFreedomText(const TKnot& knot, int freedom) {
  return KnotPlaceText(knot) + ", степень свободы \"" + std::string(FreedomName(freedom)) + "\"";
}

}  // namespace tavir
