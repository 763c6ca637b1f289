#pragma once
// The dressing rules the stage and the outfit chooser share. The heroine's looks
// chosen in the book being read are kept by the save store: the chooser writes them
// and both dress her by them; without a save store a tag stands for itself and there
// is no prefix.
#include <string>
#include <string_view>

namespace engine {
class SkeletonAnimation;
}

namespace outfit {

// The name bound to an outfit, skin or attachment tag; the tag itself when unbound.
std::string Binding(std::string_view tag);
// The book's chosen skin prefix; "" before one is chosen.
std::string SkinPrefix();
// Puts an attachment into a slot. The back and the front of a hairstyle share the
// attachment's name, so "hair" also fills "hair_top" (when the figure took it: a
// figure without it has warned once already).
void PutAttachment(engine::SkeletonAnimation& skeleton, std::string_view slot,
                   std::string_view attachment);

}  // namespace outfit
