/*
 * Turns the JSON text of a figure into a SkeletonData. LoadSkeletonData parses the text and hands
 * the root to a Loader, which fills the shared data section by section: bones, slots, skins, then
 * animations. Names in the file become indices through the Find methods of the data read so far,
 * so a section can refer only to what was stored before it. A problem is logged and costs a field,
 * a key or an entry, while the rest goes on loading. A last pass checks the names the figure
 * starts with.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/storage/SafePath.h"

namespace engine {

namespace {

std::optional<float> Number(JsonValue value) {
    return value.Float();
}

// Exactly two elements, both numbers. The size is tested before the iterator is read, so a shorter
// list is never read past its end.
std::optional<Vec2> ReadVec2(JsonValue value) {
    auto items = value.Array();
    if (!items || items->Size() != 2) return std::nullopt;
    auto item = items->begin();
    auto x = (*item).Float();
    auto y = (*++item).Float();
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

// "scale" may be one number for both axes.
std::optional<Vec2> ReadScale(JsonValue value) {
    // A single number is tried first: 2 becomes {2, 2}, while [1, 2] falls through to the pair.
    if (auto n = Number(value)) return Vec2{*n, *n};
    return ReadVec2(value);
}

// Gives -1 for a character that is not a hex digit, which ReadColor takes as a bad colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ReadColor(JsonValue value) {
    auto written = value.Text();
    if (!written) return std::nullopt;
    std::string_view text = *written;
    // The two lengths leave 6 or 8 digits after the '#', so text[i + 1] in the loop below stays in
    // range. The length test also comes before text[0], which an empty string must not reach.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 1 and keeps that value when only six digits are written.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, part = 0; i < text.size(); i += 2, ++part) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make a byte, scaled to 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
        // 0.502.
        parts[part] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// A null or absent name empties the slot; anything else must be text.
std::optional<std::string> ReadOptionalName(JsonValue o, std::string_view key) {
    JsonValue value = o[key];
    // An empty string and nullopt mean different things to the callers: the first is a valid "no
    // attachment", the second a value of the wrong type that they report.
    if (!value.Exists() || value.IsNull()) return std::string();
    return value.As<std::string>();
}

// Does one load. It owns neither the source name nor the data it writes to, so both must outlive
// it.
class Loader {
  public:
    Loader(std::string_view source, SkeletonData& data) : source(source), data(data) {}

    // The order matters. Slots look up bones, skins size their maps by the number of slots, and
    // animations look up bones, slots and the attachments of the skins. CheckStart needs skins and
    // animations, so it comes last.
    void Load(JsonValue root) {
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
    void Field(JsonValue o, std::string_view key, T& out, std::string_view entry, ReadFn read,
               std::string_view expected) {
        JsonValue value = o[key];
        if (!value.Exists()) return;
        if (auto v = read(value))
            out = *v;
        else
            Error("{}: \"{}\" is not {}", entry, key, expected);
    }
    void NumberField(JsonValue o, std::string_view key, float& out, std::string_view entry) {
        Field(o, key, out, entry, Number, "a number");
    }
    void Vec2Field(JsonValue o, std::string_view key, Vec2& out, std::string_view entry) {
        Field(o, key, out, entry, ReadVec2, "a pair of numbers");
    }

    // The entry's "name": required, text, not empty.
    std::optional<std::string> Name(JsonValue entry, std::string_view kind, size_t index) {
        // Text() gives a view, so the name is copied into a string of its own before it is
        // returned. The message counts entries from 1, so index 0 is reported as number 1.
        auto name = entry["name"].Text();
        if (!entry.Object() || !name || name->empty()) {
            Error("{} {} has no \"name\"; left out", kind, index + 1);
            return std::nullopt;
        }
        return std::string(*name);
    }

    void ReadHeader(JsonValue root) {
        // A missing, non-text or empty name falls back to the one taken from the source name, so
        // messages about the figure have something to show.
        auto name = root["name"].Text();
        if (name && !name->empty())
            data.name = std::string(*name);
        else
            data.name = DefaultName();
        Vec2Field(root, "size", data.size, "figure");
        Vec2Field(root, "pivot", data.pivot, "figure");
        if (auto skin = root["skin"].Text()) data.initialSkin = std::string(*skin);
        if (auto animation = root["animation"].Text())
            data.initialAnimation = std::string(*animation);
    }

    // "Characters/ivy/ivy.skel.json" → "ivy".
    std::string DefaultName() const {
        std::string_view name = source;
        if (size_t slash = name.find_last_of('/'); slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        // Cuts at the first dot, not the last, so that both parts of ".skel.json" go. A dot at
        // position 0 is left alone, because cutting there would leave an empty name.
        if (size_t dot = name.find('.'); dot != std::string_view::npos && dot > 0)
            name = name.substr(0, dot);
        return std::string(name);
    }

    void ReadBones(JsonValue root) {
        JsonValue value = root["bones"];
        if (value.Exists()) {
            if (auto bones = value.Array()) {
                size_t index = 0;
                for (JsonValue entry : *bones) ReadBone(entry, index++);
            } else {
                Error("\"bones\" is not a list");
            }
        }
        // Covers a missing list, a value that is not a list and a list whose entries were all left
        // out. Index 0 must exist, since it is the default bone of a slot and the default parent
        // of a bone.
        if (data.bones.empty()) data.bones.emplace_back().name = "root";
    }

    void ReadBone(JsonValue o, size_t index) {
        auto name = Name(o, "bone", index);
        if (!name) return;
        std::string where = fmt::format("bone '{}'", *name);
        // The first bone of a name wins. A second one could not be reached anyway, as FindBone
        // stops at the first match.
        if (data.FindBone(*name) >= 0) {
            Error("{}: a bone of that name comes earlier; left out", where);
            return;
        }
        BoneData bone;
        bone.name = *name;
        auto written = o["parent"].Text();
        const bool hasParent = written.has_value();
        const std::string_view parent = written.value_or("");
        // The root is the first bone accepted, which need not be the first in the list: if entry 1
        // has no name, entry 2 becomes the root. A parent written on it is reported and ignored,
        // and the bone is kept.
        if (data.bones.empty()) {
            if (hasParent) Error("{}: the first bone is the root and has no parent", where);
        } else {
            // With no parent given the bone hangs from the root, index 0. After root and body, a
            // head with parent "body" gets 1.
            bone.parent = hasParent ? data.FindBone(parent) : 0;
            // The bone itself is not in the list yet, so naming itself fails here as well. Hence a
            // stored parent index is lower than the bone's own, and one pass from front to back
            // meets parents before children. Leaving out a bone also leaves out the bones that
            // name it as parent.
            if (bone.parent < 0) {
                Error("{}: parent '{}' is not an earlier bone; left out", where, parent);
                return;
            }
        }
        // From here on a bad field only keeps its default; the bone is still stored.
        NumberField(o, "x", bone.position.x, where);
        NumberField(o, "y", bone.position.y, where);
        NumberField(o, "rotation", bone.rotation, where);
        Field(o, "scale", bone.scale, where, ReadScale, "a number or a pair of numbers");
        data.bones.push_back(std::move(bone));
    }

    void ReadSlots(JsonValue root) {
        // Unlike "bones" and "skins", this list is required, so its absence is logged. The figure
        // then loads with no slots.
        auto slots = root["slots"].Array();
        if (!slots) {
            Error("there is no \"slots\" list");
            return;
        }
        size_t index = 0;
        for (JsonValue entry : *slots) ReadSlot(entry, index++);
    }

    void ReadSlot(JsonValue o, size_t index) {
        auto name = Name(o, "slot", index);
        if (!name) return;
        std::string where = fmt::format("slot '{}'", *name);
        // Skins and animations refer to slots by name, so a second slot of the same name would
        // never be found.
        if (data.FindSlot(*name) >= 0) {
            Error("{}: a slot of that name comes earlier; left out", where);
            return;
        }
        SlotData slot;
        slot.name = *name;
        // Without a "bone" the index stays 0, the root. An unknown bone drops the whole slot,
        // since -1 must not be stored as an index.
        if (auto bone = o["bone"].Text()) {
            slot.bone = data.FindBone(*bone);
            if (slot.bone < 0) {
                Error("{}: no bone '{}'; left out", where, *bone);
                return;
            }
        }
        // Whether the attachment exists cannot be tested yet, because the skins are read later;
        // CheckStart does it. A value of the wrong type leaves the slot with no setup attachment.
        auto setup = ReadOptionalName(o, "attachment");
        if (setup)
            slot.attachment = *setup;
        else
            Error("{}: \"attachment\" is not a name", where);
        Field(o, "color", slot.color, where, ReadColor, "a colour (\"#RRGGBB\" or \"#RRGGBBAA\")");
        // The position in this list is both the draw order and the index used by skins and
        // timelines. When an entry is left out the later ones move down by one, so indices come
        // from FindSlot and not from the place in the file.
        data.slots.push_back(std::move(slot));
    }

    void ReadSkins(JsonValue root) {
        // Added before any early return, so that DefaultSkin() has an element to return even when
        // the file has no skins. Its slot list may then be empty, which SkinData::Find answers
        // with null.
        data.skins.emplace_back().name = "default";
        JsonValue value = root["skins"];
        if (!value.Exists()) return;
        auto skins = value.Object();
        if (!skins) {
            Error("\"skins\" is not an object");
            return;
        }
        // "default" first wherever the file puts it, so it always sits at index 0.
        for (JsonMember field : *skins)
            if (field.key == "default") ReadSkin(data.skins.front(), field.value);
        // The second pass takes the other skins in file order, starting at index 1.
        for (JsonMember field : *skins) {
            if (field.key == "default") continue;
            std::string where = fmt::format("skin '{}'", field.key);
            // Since "default" is already in the list, an empty name or a repeated one is all that
            // is refused here.
            if (field.key.empty() || data.FindSkin(field.key)) {
                Error("{}: {}; left out", where,
                      field.key.empty() ? "a skin needs a name"
                                        : "a skin of that name comes earlier");
                continue;
            }
            // Adding a skin may move the whole vector, so the reference for ReadSkin is taken
            // afterwards. ReadSkin adds no skins, and the reference stays valid while it runs. A
            // skin whose value turns out not to be an object remains in the list with empty maps.
            data.skins.emplace_back().name = std::string(field.key);
            ReadSkin(data.skins.back(), field.value);
        }
    }

    void ReadSkin(SkinData& skin, JsonValue value) {
        // Done before the value is checked, so even a malformed skin has one map per slot. It
        // relies on the slot list being complete: a slot added later would have no map here.
        skin.slots.resize(data.slots.size());
        std::string where = fmt::format("skin '{}'", skin.name);
        auto slots = value.Object();
        if (!slots) {
            Error("{}: is not an object of slots", where);
            return;
        }
        for (JsonMember field : *slots) {
            // An unknown slot costs only its own attachments; the loop goes on with the next slot
            // of the skin.
            int32_t slot = data.FindSlot(field.key);
            if (slot < 0) {
                Error("{}: no slot '{}'; its attachments are left out", where, field.key);
                continue;
            }
            auto attachments = field.value.Object();
            if (!attachments) {
                Error("{} slot '{}': is not an object of attachments", where, field.key);
                continue;
            }
            for (JsonMember a : *attachments) {
                std::string entry =
                    fmt::format("{} slot '{}' attachment '{}'", where, field.key, a.key);
                // Read before the name is tested, so problems inside a nameless attachment are
                // logged too.
                auto attachment = ReadAttachment(a.value, entry);
                if (a.key.empty()) {
                    Error("{}: an attachment needs a name; left out", entry);
                } else if (attachment) {
                    // emplace does not overwrite, so if a name came up twice in a slot the first
                    // attachment would stay.
                    skin.slots[slot].emplace(std::string(a.key), std::move(*attachment));
                }
            }
        }
    }

    // Nullopt means the reason has already been logged, so the caller adds no message of its own.
    std::optional<AttachmentData> ReadAttachment(JsonValue o, const std::string& where) {
        if (!o.Object()) {
            Error("{}: is not an object; left out", where);
            return std::nullopt;
        }
        AttachmentData attachment;
        auto picture = o["picture"].Text();
        if (!picture) {
            Error("{}: has no \"picture\"; left out", where);
            return std::nullopt;
        }
        // The path comes from data: keep it a plain name inside the content folder.
        if (!ResolveInside({}, *picture)) {
            Error("{}: picture '{}' is not a plain path inside the content folder; left out", where,
                  *picture);
            return std::nullopt;
        }
        // Only the path is kept; the picture is not opened here, and pictureBytes stays null.
        attachment.picture = std::string(*picture);
        NumberField(o, "width", attachment.size.x, where);
        NumberField(o, "height", attachment.size.y, where);
        // Both sides must be positive: 190 by 0 is refused. This runs before the optional fields,
        // which keep their defaults when they are bad and cannot drop the attachment.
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

    // Asks all skins, not just the starting one, because a name may exist in a single outfit. The
    // answer is meaningful only once ReadSkins has finished.
    bool AnySkinHas(int32_t slot, std::string_view attachment) const {
        return std::any_of(data.skins.begin(), data.skins.end(),
                           [&](const SkinData& s) { return s.Find(slot, attachment) != nullptr; });
    }

    void ReadAnimations(JsonValue root) {
        JsonValue value = root["animations"];
        if (!value.Exists()) return;
        auto animations = value.Object();
        if (!animations) {
            Error("\"animations\" is not an object");
            return;
        }
        for (JsonMember field : *animations) {
            std::string where = fmt::format("animation '{}'", field.key);
            JsonValue o = field.value;
            // The first animation of a name wins. The message below repeats the tests in the same
            // order to pick its reason.
            if (field.key.empty() || data.FindAnimation(field.key) || !o.Object()) {
                Error("{}: {}; left out", where,
                      field.key.empty()               ? "an animation needs a name"
                      : data.FindAnimation(field.key) ? "an animation of that name comes earlier"
                                                      : "is not an object");
                continue;
            }
            AnimationData animation;
            animation.name = std::string(field.key);
            // Field leaves this value alone when "duration" is absent or not a number, and
            // FinishAnimation takes a negative duration as "use the last key".
            animation.duration = -1;  // until the file says
            NumberField(o, "duration", animation.duration, where);
            Field(
                o, "loop", animation.loop, where, [](JsonValue v) { return v.Bool(); },
                "true or false");
            NumberField(o, "loopStart", animation.loopStart, where);
            ReadBoneTimelines(o, animation, where);
            ReadSlotTimelines(o, animation, where);
            // Must follow both timeline readers, since it looks at the times of their keys. It
            // works on the local copy, so an animation enters the list with its duration and
            // loopStart settled.
            FinishAnimation(animation, where);
            data.animations.push_back(std::move(animation));
        }
    }

    // Reads the keys of one timeline, sorted by time; `readValue` gives the value of a key.
    template <typename Key, typename ReadKey>
    std::vector<Key> ReadKeys(JsonValue value, const std::string& where, ReadKey readKey) {
        // An empty result stands both for a value that is not a list and for a list with no valid
        // key. The callback fills in the key and returns false, after logging, to have it left
        // out.
        std::vector<Key> keys;
        auto list = value.Array();
        if (!list) {
            Error("{}: is not a list of keys; left out", where);
            return keys;
        }
        size_t index = 0;
        for (JsonValue o : *list) {
            // Counts from 1 and includes the keys left out, so the number in a message matches the
            // place in the file.
            std::string at = fmt::format("{} key {}", where, ++index);
            std::optional<float> time = Number(o["time"]);
            // Times below 0 are refused, which lets FinishAnimation start its search for the last
            // key at 0.
            if (!time || *time < 0) {
                Error("{}: needs a \"time\" of 0 or more; left out", at);
                continue;
            }
            Key key;
            key.time = *time;
            if (readKey(o, key, at)) keys.push_back(std::move(key));
        }
        // The sort is stable, so keys with the same time keep their file order. Keys at 1.5, 0 and
        // 1.5 become 0, then the two at 1.5 as they were written.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& l, const Key& r) { return l.time < r.time; });
        return keys;
    }

    // A key with a value read by `read` and an optional "ease".
    template <typename T, typename ReadFn>
    std::vector<TimelineKey<T>> ReadValueKeys(JsonValue value, const std::string& where,
                                              ReadFn read, std::string_view expected) {
        return ReadKeys<TimelineKey<T>>(
            value, where, [&](JsonValue o, TimelineKey<T>& key, const std::string& at) {
                std::optional<T> v;
                // A missing value and one of the wrong type both leave v empty and share one
                // message.
                if (JsonValue raw = o["value"]; raw.Exists()) v = read(raw);
                if (!v) {
                    Error("{}: \"value\" is not {}; left out", at, expected);
                    return false;
                }
                key.value = *v;
                // Without an "ease" the key keeps Linear. An unknown name drops the whole key,
                // value included, rather than moving to the next key in a way the file did not ask
                // for.
                if (auto easeName = o["ease"].Text()) {
                    auto ease = EaseFromName(*easeName);
                    if (!ease) {
                        Error("{}: unknown ease '{}'; left out", at, *easeName);
                        return false;
                    }
                    key.ease = *ease;
                }
                return true;
            });
    }

    void ReadBoneTimelines(JsonValue o, AnimationData& animation, const std::string& where) {
        // An animation may move no bones at all, so a missing section is not reported.
        auto bones = o["bones"].Object();
        if (!bones) return;
        for (JsonMember field : *bones) {
            std::string at = fmt::format("{} bone '{}'", where, field.key);
            BoneTimeline timeline;
            // The name is resolved once here, and the timeline stores the index.
            timeline.bone = data.FindBone(field.key);
            auto kinds = field.value.Object();
            if (timeline.bone < 0 || !kinds) {
                Error("{}: {}; left out", at,
                      timeline.bone < 0 ? "no such bone" : "is not an object of timelines");
                continue;
            }
            // The kinds are independent: an unknown one is reported and skipped while the others
            // are still read.
            for (JsonMember kind : *kinds) {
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
            // Stored even if its key lists came out empty, so code that plays a timeline has to
            // accept lists without keys.
            animation.bones.push_back(std::move(timeline));
        }
    }

    void ReadSlotTimelines(JsonValue o, AnimationData& animation, const std::string& where) {
        auto slots = o["slots"].Object();
        if (!slots) return;
        for (JsonMember field : *slots) {
            std::string at = fmt::format("{} slot '{}'", where, field.key);
            SlotTimeline timeline;
            // Works as for bones, but against the slot list, which is complete by now.
            timeline.slot = data.FindSlot(field.key);
            auto kinds = field.value.Object();
            if (timeline.slot < 0 || !kinds) {
                Error("{}: {}; left out", at,
                      timeline.slot < 0 ? "no such slot" : "is not an object of timelines");
                continue;
            }
            for (JsonMember kind : *kinds) {
                std::string line = fmt::format("{} {}", at, kind.key);
                // The slot index goes along because an attachment name is valid only within its
                // slot.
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

    std::vector<AttachmentKey> ReadAttachmentKeys(JsonValue value, int32_t slot,
                                                  const std::string& where) {
        return ReadKeys<AttachmentKey>(
            value, where, [&](JsonValue o, AttachmentKey& key, const std::string& at) {
                auto name = ReadOptionalName(o, "name");
                if (!name) {
                    Error("{}: \"name\" is not an attachment name or null; left out", at);
                    return false;
                }
                // An empty name is let through first: it empties the slot and matches no
                // attachment. For other names one skin having it is enough, so the skin worn
                // during play may still lack it and Find then gives null.
                if (!name->empty() && !AnySkinHas(slot, *name)) {
                    Error("{}: no skin has attachment '{}' for this slot; left out", at, *name);
                    return false;
                }
                key.name = std::move(*name);
                return true;
            });
    }

    // Settles duration and loopStart, which LocalTime relies on.
    void FinishAnimation(AnimationData& animation, const std::string& where) {
        float last = 0;
        // Generic because the timelines hold different key types; a "time" member is all it needs.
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
        // With no duration in the file and keys at 0, 1.5 and 2.8, the animation lasts 2.8 s. With
        // no keys either, it lasts 0.
        if (animation.duration < 0) {
            animation.duration = last;
        } else if (last > animation.duration) {
            // Only reported: the written duration stands and the late key stays in its timeline.
            Error("{}: a key at {} s is past the duration of {} s", where, last,
                  animation.duration);
        }
        // A start at or past the end would leave nothing to repeat: with duration 3, 0.4 is kept
        // while 3 goes back to 0. A loopStart of 0 passes even when the duration is 0, so an
        // animation that is just a pose raises no error.
        if (animation.loopStart < 0 ||
            (animation.loopStart > 0 && animation.loopStart >= animation.duration)) {
            Error("{}: \"loopStart\" {} is not inside the animation; it loops from 0", where,
                  animation.loopStart);
            animation.loopStart = 0;
        }
    }

    // The setup pose and the start must name things that exist.
    void CheckStart() {
        // Reports only. The slot keeps the name, and looking it up in a skin gives null.
        for (size_t i = 0; i < data.slots.size(); ++i) {
            const SlotData& slot = data.slots[i];
            if (!slot.attachment.empty() && !AnySkinHas(static_cast<int32_t>(i), slot.attachment))
                Error("slot '{}': no skin has its setup attachment '{}'", slot.name,
                      slot.attachment);
        }
        // "default" can be relied on here because ReadSkins adds it whatever the file holds.
        if (!data.FindSkin(data.initialSkin)) {
            Error("figure: no skin '{}' to start in; it starts in 'default'", data.initialSkin);
            data.initialSkin = "default";
        }
        // An empty name means that nothing plays at the start, so it is not an error. An unknown
        // name is cleared to that same state.
        if (!data.initialAnimation.empty() && !data.FindAnimation(data.initialAnimation)) {
            Error("figure: no animation '{}' to start with", data.initialAnimation);
            data.initialAnimation.clear();
        }
    }

    // A view of the caller's text, used as the prefix of messages and as the source of the default
    // name.
    std::string_view source;
    SkeletonData& data;
};

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view json,
                                                     std::string_view sourceName) {
    // Stays alive until the function returns, as the Loader reads its values from it. What the
    // figure keeps is copied into strings of its own.
    JsonDocument document;
    if (!document.ParseObject(json)) {
        LogError("{}: not a valid figure file ({})", sourceName, document.Error());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    Loader(sourceName, *data).Load(document.Root());
    // Handed out as a pointer to const, so the figures that share this data cannot change it
    // through the pointer.
    return data;
}

}  // namespace engine
