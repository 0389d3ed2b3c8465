#pragma once
// Pictures decoded by the system's decoder (GDI+), a reference that shares no code with the
// program's own decoder.
#include <cstddef>
#include <optional>

#include "app/resample.h"

namespace testenv {

// Opaque pixels 0x00RRGGBB, top-down; nothing when GDI+ cannot read the bytes.
std::optional<zorvanta::app::Pixels> DecodeWithSystem(const void* data, std::size_t size);

}  // namespace testenv
