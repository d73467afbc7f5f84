#pragma once
// Texts of the result views that follow from the display state alone: the
// status-bar panel of the isoline quantity and the note of a uniform field.
// (The metafile export's file name is MetafileName of view_export.h.)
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

// Panel 1 of a view's status bar: the caption of the quantity when the isoline
// flag ($400) is set, empty without it; nullopt (leave the panel) for kind 8 and
// above. With uniformValue (the shown field is uniform) the caption is followed
// by the note of UniformFieldText.
std::optional<std::string> IsoStatusPanelText(std::int16_t drawFlags, ResultKind isoKind,
                                              std::optional<Extended> uniformValue = std::nullopt);

}  // namespace tavir
