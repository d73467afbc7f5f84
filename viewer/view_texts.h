#pragma once
// Texts of the result views that follow from what a view draws: the status-bar
// panel of the result shown and the note of a uniform field. (The metafile
// export's file name is MetafileName of view_export.h.)
#include <cstdint>
#include <optional>
#include <string>

#include "platform/extended.h"
#include "viewer/view_codes.h"

namespace tavir {

// The note of a field whose values differ only by round-off (UniformFieldValue of
// iso_levels.h): "Поле постоянно: " and the value as an isoline label writes it
// (ten significant digits).
std::string UniformFieldText(Extended value);

// What a view's picture shows of the results: the isolines of one quantity (a
// stress at a layer and fibre), or none. Each view keeps what its last picture
// showed, so its status bar can never name another view's quantity, nor one
// chosen since and not drawn there.
struct ShownResult {
  ResultKind Kind = ResultKind::None;
  std::int32_t Layer = -1;           // stresses: the layer drawn
  tavir::Fibre Fibre = Fibre::Upper;  // stresses: the fibre drawn
  bool LayerNamed = false;           // stresses: the shells have more than one layer
  std::optional<Extended> Uniform = std::nullopt;  // the field is uniform: drawn without isolines
  bool operator==(const ShownResult&) const = default;
};

// Panel 1 of a view's status bar: the caption of the quantity; for a stress also
// its fibre and, where the shells have more than one layer, the layer ("Изолинии
// нормальных напряжений Sx, верхнее волокно, слой 2"), and for a uniform field the
// note of UniformFieldText after a full stop; empty when nothing is shown.
std::string ShownResultText(const ShownResult& shown);

}  // namespace tavir
