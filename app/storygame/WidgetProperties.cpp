/*
 * Turns the state of a widget's components into text and compares such text with what a script
 * expects. ReadWidgetProperty tries the property name against one block after another, and each
 * block fetches the component it reads, mostly through Need, which words the error that goes with
 * an empty result. Number and Bool give values one fixed spelling, which PropertyMatches compares
 * as text first and as numbers second. DumpLine reads some of the same components but takes a
 * missing one as normal, so it has no error to report.
 */
#include "app/storygame/WidgetProperties.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/StdCompat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace storygame {

namespace {

// Prints four decimals, then trims: 0.5 becomes "0.5000" and ends as "0.5".
std::string Number(double v) {
    std::string s = fmt::format("{:.4f}", v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the trimming of zeros, so 100 goes from "100.0000" to "100." and then "100",
    // keeping its own zeros.
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and trims to "-0"; the sign is dropped
    // so it reads as plain zero.
    return s == "-0" ? "0" : s;
}

std::string Bool(bool v) {
    return v ? "true" : "false";
}

std::optional<double> ParseNumber(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12px".
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

const char* StateName(engine::SelectionState s) {
    switch (s) {
        case engine::SelectionState::Normal:
            return "Normal";
        case engine::SelectionState::Highlighted:
            return "Highlighted";
        case engine::SelectionState::Pressed:
            return "Pressed";
        case engine::SelectionState::Disabled:
            return "Disabled";
    }
    return "?";
}

// Writes `error` only when the component is missing, so a caller can return nullopt at once on
// null.
template <typename T>
T* Need(engine::GameObject& widget, std::string_view property, std::string_view kind,
        std::string& error) {
    T* c = widget.GetComponent<T>();
    if (!c) error = fmt::format("{} has no {} to read {} from", widget.Path(), kind, property);
    return c;
}

// Keeps a dump entry on one line with its tab-separated fields intact. Carriage returns are
// dropped, so "\r\n" comes out as a single \n.
std::string OneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c != '\r')
            out += c;
    }
    return out;
}

}  // namespace

std::string DumpLine(engine::GameObject& w) {
    using namespace engine;
    auto* selectable = w.GetComponent<Selectable>();
    bool interactable = selectable ? selectable->IsInteractable() : CanvasGroup::InteractableOf(w);
    std::string line = fmt::format("{}\tactive={}\tinteractable={}", w.Path(),
                                   Bool(w.activeInHierarchy()), Bool(interactable));
    // An input field is asked first, so its text wins over a Text on the same object.
    if (auto* field = w.GetComponent<InputField>())
        line += "\ttext=" + OneLine(field->text());
    else if (auto* text = w.GetComponent<Text>())
        line += "\ttext=" + OneLine(text->text);
    return line;
}

bool PropertyMatches(std::string_view expected, std::string_view actual) {
    if (expected == actual) return true;
    // Words such as "true" do not parse and so match only as identical text. "0.50" matches "0.5"
    // here, while 0.52 against 0.5 is 0.02 apart and fails.
    auto e = ParseNumber(expected), a = ParseNumber(actual);
    return e && a && std::fabs(*e - *a) <= 0.01;
}

std::optional<std::string> ReadWidgetProperty(engine::GameObject& w, std::string_view p,
                                              std::string& error) {
    using namespace engine;
    if (p == "active") return Bool(w.activeInHierarchy());
    if (p == "activeSelf") return Bool(w.activeSelf());
    if (p == "childCount") return std::to_string(w.ChildCount());
    if (p == "text") {
        // Looked up without Need, because lacking an input field is no error while a Text may
        // still answer.
        if (auto* field = w.GetComponent<InputField>()) return field->text();
        if (auto* text = Need<Text>(w, p, "label", error)) return text->text;
        return std::nullopt;
    }
    if (p == "interactable") {
        if (auto* s = Need<Selectable>(w, p, "selectable", error)) return Bool(s->IsInteractable());
        return std::nullopt;
    }
    if (p == "state") {
        if (auto* s = Need<Selectable>(w, p, "selectable", error))
            return std::string(StateName(s->CurrentSelectionState()));
        return std::nullopt;
    }
    if (p == "value") {
        if (auto* s = Need<Slider>(w, p, "slider", error)) return Number(s->value());
        return std::nullopt;
    }
    if (p == "isOn") {
        if (auto* t = Need<Toggle>(w, p, "toggle", error)) return Bool(t->isOn());
        return std::nullopt;
    }
    if (p == "focused") {
        if (auto* f = Need<InputField>(w, p, "input field", error)) return Bool(f->isFocused());
        return std::nullopt;
    }
    if (p == "fillAmount" || p == "sprite") {
        auto* image = Need<Image>(w, p, "image", error);
        if (!image) return std::nullopt;
        // An image without a sprite is a valid reading, the empty string, and not a failure.
        if (p == "sprite") return image->sprite ? image->sprite->path : std::string();
        return Number(image->fillAmount);
    }
    if (p == "alpha") {
        if (auto* group = w.GetComponent<CanvasGroup>()) return Number(group->alpha);
        if (auto* g = Need<Graphic>(w, p, "canvas group or graphic", error))
            return Number(g->EffectiveAlpha());
        return std::nullopt;
    }
    if (p == "scrollX" || p == "scrollY") {
        auto* scroll = Need<ScrollRect>(w, p, "scroll view", error);
        if (!scroll) return std::nullopt;
        Vec2 n = scroll->normalizedPosition();
        return Number(p == "scrollX" ? n.x : n.y);
    }
    if (p == "x" || p == "y" || p == "width" || p == "height") {
        auto* rect = Need<RectTransform>(w, p, "rect transform", error);
        if (!rect) return std::nullopt;
        Rect r = rect->WorldRect();
        // A rect spanning 50 to 150 across gives x 100 and width 100.
        double v = p == "x"       ? r.Center().x
                   : p == "y"     ? r.Center().y
                   : p == "width" ? r.width
                                  : r.height;
        return Number(v);
    }
    // Reached only by a name no block above took, since each of them returns.
    error = fmt::format("unknown property \"{}\" (see storygame --help)", p);
    return std::nullopt;
}

}  // namespace storygame
