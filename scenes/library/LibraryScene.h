#pragma once
// The library scene ("Library"), the game's home: the top bar with the wallet and the
// mailbox, the shelves, the navigation bar and its pages, the book page and the
// first-visit tutorial offer.
//
// Widget paths:
//   Canvas/TopBar/Gems/Count, Canvas/TopBar/Keys/Count   (tap: the shop)
//   Canvas/TopBar/Mailbox                                opens and closes the mailbox
//   Canvas/LibraryPage/Viewport/Content/Shelf1..         the shelves (LibraryShelves.h)
//   Canvas/Pages/<page>                                  the other pages (LibraryPages.h)
//   Canvas/NavBar/<page>, .../<page>/Icon, .../<page>/Label
//                                          pages: Shop Library Gifts Missions Profile Settings
//   Canvas/Mailbox
//   Canvas/BookDetails, Canvas/RestartDialog             (BookPage.h)
//   Canvas/TutorialOffer/Panel/Play, Canvas/TutorialOffer/Panel/Later
//   Canvas/DailyLogin, Canvas/MemberReward               (RewardPanels.h)
#include <string_view>

#include "engine/core/GameObject.h"

namespace scenes {

inline constexpr std::string_view kLibrarySceneName = "Library";

void BuildLibraryScene(engine::GameObject& root);

}  // namespace scenes
