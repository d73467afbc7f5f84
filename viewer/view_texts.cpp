#include "viewer/view_texts.h"

#include "platform/numtext.h"
#include "viewer/knot_values.h"

namespace tavir {

std::string UniformFieldText(Extended value) {
  std::string text = "Поле постоянно: ";
  text += FormatGeneral(value, 10, 2);
  return text;
}

namespace {

const char* FibreText(Fibre fibre) {
  switch (fibre) {
    case Fibre::Upper: return "верхнее волокно";
    case Fibre::Middle: return "среднее волокно";
    case Fibre::Lower: return "нижнее волокно";
  }
  return "";
}

}  // namespace

std::string ShownResultText(const ShownResult& shown) {
  if (!IsResultQuantity(shown.Kind)) return {};
  std::string text = StatusCaption(shown.Kind);
  if (IsStressKind(shown.Kind)) {
    text += ", ";
    text += FibreText(shown.Fibre);
    if (shown.LayerNamed) text += ", слой " + std::to_string(shown.Layer);
  }
  if (shown.Uniform) text += ". " + UniformFieldText(*shown.Uniform);
  return text;
}

}  // namespace tavir
