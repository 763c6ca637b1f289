#include "engine-sdl/CaretDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr double kBlinkSeconds = 0.53;
}

void DrawInputCaret(InputField& field, DrawContext& ctx) {
    Text* label = field.textComponent.Get();
    if (!field.isFocused() || !label || !label->IsActiveAndEnabled()) return;
    World* world = World::CurrentOrNull();
    // The caret shows first, so a tap gives feedback at once.
    double phase = world ? std::fmod(world->clock.unscaledTime, 2 * kBlinkSeconds) : 0;
    if (phase >= kBlinkSeconds) return;

    RectTransform& rt = label->rectTransform();
    Rect rect = rt.WorldRect();
    Vec2 scale = rt.LossyScale();
    float size =
        label->FontSizeUsed() > 0 ? label->FontSizeUsed() : static_cast<float>(label->fontSize);
    TextLayoutSettings settings = label->Settings(rt.Size().x, size);
    FontFace face = TextLayout::FaceOf(TextStyle{}, settings);
    const std::string& text = field.text();
    std::string prefix =
        text.substr(0, Utf8Offset(text, static_cast<size_t>(field.caretPosition())));
    const TextLayoutResult& layout = label->Layout();
    float start = rt.Size().x * HorizontalFraction(label->alignment);
    if (!layout.lines.empty() && !layout.lines[0].runs.empty()) start = layout.lines[0].runs[0].x;
    if (text.empty() || label->text != text) {
        // The label shows something else (a masked or placeholder text): sit at its start.
        start = rt.Size().x * HorizontalFraction(label->alignment);
        prefix.clear();
    }
    // A hair after the last letter, so the caret never touches it.
    float x = rect.x + (start + label->Metrics().Advance(prefix, face) + 2) * scale.x;
    float height = size * 1.15f * std::fabs(scale.y);
    float middle = rect.y + rect.height * (1 - VerticalFractionFromTop(label->alignment));
    float bottom = std::clamp(middle - height / 2, rect.y, std::max(rect.y, rect.yMax() - height));
    Color color = label->EffectiveColor();
    ctx.FillRect({x, bottom, std::max(3.0f, size * 0.09f) * std::fabs(scale.x), height}, color);
}

}  // namespace engine
