#include "viewer/view_texts.h"

#include "platform/numtext.h"
#include "viewer/knot_values.h"
#include "viewer/viewer_project.h"

namespace tavir {

std::string UniformFieldText(Extended value) {
  std::string text = "Поле постоянно: ";
  text += FormatGeneral(value, 10, 2);
  return text;
}

std::optional<std::string> IsoStatusPanelText(std::int16_t drawFlags, ResultKind isoKind,
                                              std::optional<Extended> uniformValue) {
  if ((drawFlags & kViewDrawIsolines) == 0) return std::string();
  if (!IsResultQuantity(isoKind)) return std::nullopt;
  std::string text = StatusCaption(isoKind);
  if (uniformValue) {
    text += ". ";
    text += UniformFieldText(*uniformValue);
  }
  return text;
}

}  // namespace tavir
