#include "engine/skeleton/SkeletonJson.h"

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SafePath.h"

namespace engine {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

std::optional<float> Number(element value) {
    double d = 0;
    if (value.get_double().get(d) != simdjson::SUCCESS) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<Vec2> ReadVec2(element value) {
    array items;
    if (value.get_array().get(items) != simdjson::SUCCESS || items.size() != 2) return std::nullopt;
    auto x = Number(items.at(0).value_unsafe());
    auto y = Number(items.at(1).value_unsafe());
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

// "scale" may be one number for both axes.
std::optional<Vec2> ReadScale(element value) {
    if (auto n = Number(value)) return Vec2{*n, *n};
    return ReadVec2(value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ReadColor(element value) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, part = 0; i < text.size(); i += 2, ++part) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[part] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// A null or absent name empties the slot; anything else must be text.
std::optional<std::string> ReadOptionalName(object o, std::string_view key) {
    element value;
    if (o[key].get(value) != simdjson::SUCCESS || value.is_null()) return std::string();
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
    return std::string(text);
}

class Loader {
  public:
    Loader(std::string_view source, SkeletonData& data) : source(source), data(data) {}

    void Load(object root) {
        ReadHeader(root);
        ReadBones(root);
        ReadSlots(root);
        ReadSkins(root);
        ReadAnimations(root);
        CheckStart();
    }

  private:
    template <typename... Args>
    void Error(fmt::format_string<Args...> f, Args&&... args) {
        LogError("{}: {}", source, fmt::format(f, std::forward<Args>(args)...));
    }

    // Optional fields: absent keeps `out`; present with the wrong type is an error
    // (and keeps `out`), so a typo never turns silently into a default.
    template <typename T, typename ReadFn>
    void Field(object o, std::string_view key, T& out, std::string_view entry, ReadFn read,
               std::string_view expected) {
        element value;
        if (o[key].get(value) != simdjson::SUCCESS) return;
        if (auto v = read(value))
            out = *v;
        else
            Error("{}: \"{}\" is not {}", entry, key, expected);
    }
    void NumberField(object o, std::string_view key, float& out, std::string_view entry) {
        Field(o, key, out, entry, Number, "a number");
    }
    void Vec2Field(object o, std::string_view key, Vec2& out, std::string_view entry) {
        Field(o, key, out, entry, ReadVec2, "a pair of numbers");
    }

    // The entry's "name": required, text, not empty.
    std::optional<std::string> Name(element entry, std::string_view kind, size_t index) {
        object o;
        std::string_view name;
        if (entry.get_object().get(o) != simdjson::SUCCESS ||
            o["name"].get_string().get(name) != simdjson::SUCCESS || name.empty()) {
            Error("{} {} has no \"name\"; left out", kind, index + 1);
            return std::nullopt;
        }
        return std::string(name);
    }

    void ReadHeader(object root) {
        std::string_view text;
        if (root["name"].get_string().get(text) == simdjson::SUCCESS && !text.empty())
            data.name = std::string(text);
        else
            data.name = DefaultName();
        Vec2Field(root, "size", data.size, "figure");
        Vec2Field(root, "pivot", data.pivot, "figure");
        if (root["skin"].get_string().get(text) == simdjson::SUCCESS)
            data.initialSkin = std::string(text);
        if (root["animation"].get_string().get(text) == simdjson::SUCCESS)
            data.initialAnimation = std::string(text);
    }

    // "Characters/ivy/ivy.skel.json" → "ivy".
    std::string DefaultName() const {
        std::string_view name = source;
        if (size_t slash = name.find_last_of('/'); slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        if (size_t dot = name.find('.'); dot != std::string_view::npos && dot > 0)
            name = name.substr(0, dot);
        return std::string(name);
    }

    void ReadBones(object root) {
        element value;
        if (root["bones"].get(value) == simdjson::SUCCESS) {
            array bones;
            if (value.get_array().get(bones) == simdjson::SUCCESS) {
                size_t index = 0;
                for (element entry : bones) ReadBone(entry, index++);
            } else {
                Error("\"bones\" is not a list");
            }
        }
        if (data.bones.empty()) data.bones.emplace_back().name = "root";
    }

    void ReadBone(element entry, size_t index) {
        auto name = Name(entry, "bone", index);
        if (!name) return;
        std::string where = fmt::format("bone '{}'", *name);
        if (data.FindBone(*name) >= 0) {
            Error("{}: a bone of that name comes earlier; left out", where);
            return;
        }
        object o = entry.get_object().value_unsafe();
        BoneData bone;
        bone.name = *name;
        std::string_view parent;
        bool hasParent = o["parent"].get_string().get(parent) == simdjson::SUCCESS;
        if (data.bones.empty()) {
            if (hasParent) Error("{}: the first bone is the root and has no parent", where);
        } else {
            bone.parent = hasParent ? data.FindBone(parent) : 0;
            if (bone.parent < 0) {
                Error("{}: parent '{}' is not an earlier bone; left out", where, parent);
                return;
            }
        }
        NumberField(o, "x", bone.position.x, where);
        NumberField(o, "y", bone.position.y, where);
        NumberField(o, "rotation", bone.rotation, where);
        Field(o, "scale", bone.scale, where, ReadScale, "a number or a pair of numbers");
        data.bones.push_back(std::move(bone));
    }

    void ReadSlots(object root) {
        array slots;
        if (root["slots"].get_array().get(slots) != simdjson::SUCCESS) {
            Error("there is no \"slots\" list");
            return;
        }
        size_t index = 0;
        for (element entry : slots) ReadSlot(entry, index++);
    }

    void ReadSlot(element entry, size_t index) {
        auto name = Name(entry, "slot", index);
        if (!name) return;
        std::string where = fmt::format("slot '{}'", *name);
        if (data.FindSlot(*name) >= 0) {
            Error("{}: a slot of that name comes earlier; left out", where);
            return;
        }
        object o = entry.get_object().value_unsafe();
        SlotData slot;
        slot.name = *name;
        std::string_view bone;
        if (o["bone"].get_string().get(bone) == simdjson::SUCCESS) {
            slot.bone = data.FindBone(bone);
            if (slot.bone < 0) {
                Error("{}: no bone '{}'; left out", where, bone);
                return;
            }
        }
        auto setup = ReadOptionalName(o, "attachment");
        if (setup)
            slot.attachment = *setup;
        else
            Error("{}: \"attachment\" is not a name", where);
        Field(o, "color", slot.color, where, ReadColor, "a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
        data.slots.push_back(std::move(slot));
    }

    void ReadSkins(object root) {
        data.skins.emplace_back().name = "default";
        object skins;
        element value;
        if (root["skins"].get(value) != simdjson::SUCCESS) return;
        if (value.get_object().get(skins) != simdjson::SUCCESS) {
            Error("\"skins\" is not an object");
            return;
        }
        // "default" first wherever the file puts it, so it always sits at index 0.
        for (auto field : skins)
            if (field.key == "default") ReadSkin(data.skins.front(), field.value);
        for (auto field : skins) {
            if (field.key == "default") continue;
            std::string where = fmt::format("skin '{}'", field.key);
            if (field.key.empty() || data.FindSkin(field.key)) {
                Error("{}: {}; left out", where,
                      field.key.empty() ? "a skin needs a name"
                                        : "a skin of that name comes earlier");
                continue;
            }
            data.skins.emplace_back().name = std::string(field.key);
            ReadSkin(data.skins.back(), field.value);
        }
    }

    void ReadSkin(SkinData& skin, element value) {
        skin.slots.resize(data.slots.size());
        std::string where = fmt::format("skin '{}'", skin.name);
        object slots;
        if (value.get_object().get(slots) != simdjson::SUCCESS) {
            Error("{}: is not an object of slots", where);
            return;
        }
        for (auto field : slots) {
            int32_t slot = data.FindSlot(field.key);
            if (slot < 0) {
                Error("{}: no slot '{}'; its attachments are left out", where, field.key);
                continue;
            }
            object attachments;
            if (field.value.get_object().get(attachments) != simdjson::SUCCESS) {
                Error("{} slot '{}': is not an object of attachments", where, field.key);
                continue;
            }
            for (auto a : attachments) {
                std::string entry =
                    fmt::format("{} slot '{}' attachment '{}'", where, field.key, a.key);
                auto attachment = ReadAttachment(a.value, entry);
                if (a.key.empty()) {
                    Error("{}: an attachment needs a name; left out", entry);
                } else if (attachment) {
                    skin.slots[slot].emplace(std::string(a.key), std::move(*attachment));
                }
            }
        }
    }

    std::optional<AttachmentData> ReadAttachment(element value, const std::string& where) {
        object o;
        if (value.get_object().get(o) != simdjson::SUCCESS) {
            Error("{}: is not an object; left out", where);
            return std::nullopt;
        }
        AttachmentData attachment;
        std::string_view picture;
        if (o["picture"].get_string().get(picture) != simdjson::SUCCESS) {
            Error("{}: has no \"picture\"; left out", where);
            return std::nullopt;
        }
        // The path comes from data: keep it a plain name inside the content folder.
        if (!ResolveInside({}, picture)) {
            Error("{}: picture '{}' is not a plain path inside the content folder; left out", where,
                  picture);
            return std::nullopt;
        }
        attachment.picture = std::string(picture);
        NumberField(o, "width", attachment.size.x, where);
        NumberField(o, "height", attachment.size.y, where);
        if (attachment.size.x <= 0 || attachment.size.y <= 0) {
            Error("{}: needs a \"width\" and a \"height\" above 0; left out", where);
            return std::nullopt;
        }
        NumberField(o, "x", attachment.position.x, where);
        NumberField(o, "y", attachment.position.y, where);
        Vec2Field(o, "pivot", attachment.pivot, where);
        NumberField(o, "rotation", attachment.rotation, where);
        return attachment;
    }

    bool AnySkinHas(int32_t slot, std::string_view attachment) const {
        return std::any_of(data.skins.begin(), data.skins.end(),
                           [&](const SkinData& s) { return s.Find(slot, attachment) != nullptr; });
    }

    void ReadAnimations(object root) {
        object animations;
        element value;
        if (root["animations"].get(value) != simdjson::SUCCESS) return;
        if (value.get_object().get(animations) != simdjson::SUCCESS) {
            Error("\"animations\" is not an object");
            return;
        }
        for (auto field : animations) {
            std::string where = fmt::format("animation '{}'", field.key);
            object o;
            if (field.key.empty() || data.FindAnimation(field.key) ||
                field.value.get_object().get(o) != simdjson::SUCCESS) {
                Error("{}: {}; left out", where,
                      field.key.empty()               ? "an animation needs a name"
                      : data.FindAnimation(field.key) ? "an animation of that name comes earlier"
                                                      : "is not an object");
                continue;
            }
            AnimationData animation;
            animation.name = std::string(field.key);
            animation.duration = -1;  // until the file says
            NumberField(o, "duration", animation.duration, where);
            Field(
                o, "loop", animation.loop, where,
                [](element v) -> std::optional<bool> {
                    bool b = false;
                    if (v.get_bool().get(b) != simdjson::SUCCESS) return std::nullopt;
                    return b;
                },
                "true or false");
            NumberField(o, "loopStart", animation.loopStart, where);
            ReadBoneTimelines(o, animation, where);
            ReadSlotTimelines(o, animation, where);
            FinishAnimation(animation, where);
            data.animations.push_back(std::move(animation));
        }
    }

    // Reads the keys of one timeline, sorted by time; `readValue` gives the value of a key.
    template <typename Key, typename ReadKey>
    std::vector<Key> ReadKeys(element value, const std::string& where, ReadKey readKey) {
        std::vector<Key> keys;
        array list;
        if (value.get_array().get(list) != simdjson::SUCCESS) {
            Error("{}: is not a list of keys; left out", where);
            return keys;
        }
        size_t index = 0;
        for (element entry : list) {
            std::string at = fmt::format("{} key {}", where, ++index);
            object o;
            element rawTime;
            std::optional<float> time;
            if (entry.get_object().get(o) == simdjson::SUCCESS &&
                o["time"].get(rawTime) == simdjson::SUCCESS)
                time = Number(rawTime);
            if (!time || *time < 0) {
                Error("{}: needs a \"time\" of 0 or more; left out", at);
                continue;
            }
            Key key;
            key.time = *time;
            if (readKey(o, key, at)) keys.push_back(std::move(key));
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& l, const Key& r) { return l.time < r.time; });
        return keys;
    }

    // A key with a value read by `read` and an optional "ease".
    template <typename T, typename ReadFn>
    std::vector<TimelineKey<T>> ReadValueKeys(element value, const std::string& where, ReadFn read,
                                              std::string_view expected) {
        return ReadKeys<TimelineKey<T>>(
            value, where, [&](object o, TimelineKey<T>& key, const std::string& at) {
                element raw;
                std::optional<T> v;
                if (o["value"].get(raw) == simdjson::SUCCESS) v = read(raw);
                if (!v) {
                    Error("{}: \"value\" is not {}; left out", at, expected);
                    return false;
                }
                key.value = *v;
                std::string_view easeName;
                if (o["ease"].get_string().get(easeName) == simdjson::SUCCESS) {
                    auto ease = EaseFromName(easeName);
                    if (!ease) {
                        Error("{}: unknown ease '{}'; left out", at, easeName);
                        return false;
                    }
                    key.ease = *ease;
                }
                return true;
            });
    }

    void ReadBoneTimelines(object o, AnimationData& animation, const std::string& where) {
        object bones;
        if (o["bones"].get_object().get(bones) != simdjson::SUCCESS) return;
        for (auto field : bones) {
            std::string at = fmt::format("{} bone '{}'", where, field.key);
            BoneTimeline timeline;
            timeline.bone = data.FindBone(field.key);
            object kinds;
            if (timeline.bone < 0 || field.value.get_object().get(kinds) != simdjson::SUCCESS) {
                Error("{}: {}; left out", at,
                      timeline.bone < 0 ? "no such bone" : "is not an object of timelines");
                continue;
            }
            for (auto kind : kinds) {
                std::string line = fmt::format("{} {}", at, kind.key);
                if (kind.key == "rotate")
                    timeline.rotate = ReadValueKeys<float>(kind.value, line, Number, "a number");
                else if (kind.key == "translate")
                    timeline.translate =
                        ReadValueKeys<Vec2>(kind.value, line, ReadVec2, "a pair of numbers");
                else if (kind.key == "scale")
                    timeline.scale = ReadValueKeys<Vec2>(kind.value, line, ReadScale,
                                                         "a number or a pair of numbers");
                else
                    Error("{}: unknown timeline (rotate, translate or scale); left out", line);
            }
            animation.bones.push_back(std::move(timeline));
        }
    }

    void ReadSlotTimelines(object o, AnimationData& animation, const std::string& where) {
        object slots;
        if (o["slots"].get_object().get(slots) != simdjson::SUCCESS) return;
        for (auto field : slots) {
            std::string at = fmt::format("{} slot '{}'", where, field.key);
            SlotTimeline timeline;
            timeline.slot = data.FindSlot(field.key);
            object kinds;
            if (timeline.slot < 0 || field.value.get_object().get(kinds) != simdjson::SUCCESS) {
                Error("{}: {}; left out", at,
                      timeline.slot < 0 ? "no such slot" : "is not an object of timelines");
                continue;
            }
            for (auto kind : kinds) {
                std::string line = fmt::format("{} {}", at, kind.key);
                if (kind.key == "attachment")
                    timeline.attachment = ReadAttachmentKeys(kind.value, timeline.slot, line);
                else if (kind.key == "color")
                    timeline.color = ReadValueKeys<Color>(
                        kind.value, line, ReadColor, "a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
                else
                    Error("{}: unknown timeline (attachment or color); left out", line);
            }
            animation.slots.push_back(std::move(timeline));
        }
    }

    std::vector<AttachmentKey> ReadAttachmentKeys(element value, int32_t slot,
                                                  const std::string& where) {
        return ReadKeys<AttachmentKey>(
            value, where, [&](object o, AttachmentKey& key, const std::string& at) {
                auto name = ReadOptionalName(o, "name");
                if (!name) {
                    Error("{}: \"name\" is not an attachment name or null; left out", at);
                    return false;
                }
                if (!name->empty() && !AnySkinHas(slot, *name)) {
                    Error("{}: no skin has attachment '{}' for this slot; left out", at, *name);
                    return false;
                }
                key.name = std::move(*name);
                return true;
            });
    }

    void FinishAnimation(AnimationData& animation, const std::string& where) {
        float last = 0;
        auto seen = [&](const auto& keys) {
            for (const auto& k : keys) last = std::max(last, k.time);
        };
        for (const auto& t : animation.bones) {
            seen(t.rotate);
            seen(t.translate);
            seen(t.scale);
        }
        for (const auto& t : animation.slots) {
            seen(t.attachment);
            seen(t.color);
        }
        if (animation.duration < 0) {
            animation.duration = last;
        } else if (last > animation.duration) {
            Error("{}: a key at {} s is past the duration of {} s", where, last,
                  animation.duration);
        }
        if (animation.loopStart < 0 ||
            (animation.loopStart > 0 && animation.loopStart >= animation.duration)) {
            Error("{}: \"loopStart\" {} is not inside the animation; it loops from 0", where,
                  animation.loopStart);
            animation.loopStart = 0;
        }
    }

    // The setup pose and the start must name things that exist.
    void CheckStart() {
        for (size_t i = 0; i < data.slots.size(); ++i) {
            const SlotData& slot = data.slots[i];
            if (!slot.attachment.empty() && !AnySkinHas(static_cast<int32_t>(i), slot.attachment))
                Error("slot '{}': no skin has its setup attachment '{}'", slot.name,
                      slot.attachment);
        }
        if (!data.FindSkin(data.initialSkin)) {
            Error("figure: no skin '{}' to start in; it starts in 'default'", data.initialSkin);
            data.initialSkin = "default";
        }
        if (!data.initialAnimation.empty() && !data.FindAnimation(data.initialAnimation)) {
            Error("figure: no animation '{}' to start with", data.initialAnimation);
            data.initialAnimation.clear();
        }
    }

    std::string_view source;
    SkeletonData& data;
};

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view json,
                                                     std::string_view sourceName) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(json);
    object root;
    if (auto error = parser.parse(padded).get_object().get(root)) {
        LogError("{}: not a valid figure file ({})", sourceName, simdjson::error_message(error));
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    Loader(sourceName, *data).Load(root);
    return data;
}

}  // namespace engine
