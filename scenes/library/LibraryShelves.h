#pragma once
// The templates of the library's shelves and the slots on them.
//
// Paths below a shelf (ShelfN under Canvas/LibraryPage/Viewport/Content, N from 1 in
// catalogue order):
//   banner shelf:  ShelfN/Viewport/Content/Banner<ID> (the banner: Cover, Title,
//                  ComingSoon), ShelfN/Dots/Dot1..
//   book shelf:    ShelfN/Name, ShelfN/Row/Viewport/Content/Book<ID> (the cover:
//                  Cover, Title, Badge/Text, ComingSoon, Name, Tag)
#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr float kBannerShelfHeight = 500;
inline constexpr float kBookShelfHeight = 660;

engine::Template BannerShelfTemplate();
engine::Template BookShelfTemplate();

}  // namespace scenes
