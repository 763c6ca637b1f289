#pragma once
// The blinking caret of a focused input field, drawn after the field's label at the
// caret's character (one-line fields; half a second on, half off, on the unscaled
// clock so it blinks in a paused game too).
#include "engine-sdl/DrawContext.h"
#include "engine/ui/InputField.h"

namespace engine {

void DrawInputCaret(InputField& field, DrawContext& context);

}  // namespace engine
