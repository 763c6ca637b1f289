#pragma once
// The library's profile page, its collection sub-pages and picture viewer, the profile
// shop and the touch-effect page, and the managers behind them.
//
// Paths (the page area is Canvas/Pages):
//   Canvas/Pages/Profile                        the page (ProfileManager.profileMainObj)
//     Banner, Avatar, Avatar/Frame, Badge, Name, EditName, UserID, Shop, Collections/
//     Pictures|Items|LoveInterests, History/Book1..Book3, NoHistory, TouchEffects
//     Pictures|Items|LoveInterests              the sub-pages: Back, Title, Count,
//         List/Viewport/Content/Book<ID>        a book's row: Title, Bar, Count, Claim,
//                                               Reward, Claimed, Tiles/Viewport/Content/<name>
//   Canvas/Pages/ProfileShop                    Back, Preview, Tabs/Avatars|Frames|Banners
//     (each with On), Avatars|Frames|Banners/Viewport/Content/<item> (Lock, Price, Equipped)
//   Canvas/Pages/TouchEffects                   Back, List/Viewport/Content/Effect<ID>
//                                               (Preview, Buy, Apply, Name, Cost)
//   Canvas/ProfileName/Panel/Field|Confirm|Cancel   the name panel
//   Canvas/ProfileViewer, .../Picture, .../Close    the full-screen viewer
//   Canvas/ProfileShopConfirm/Panel/Buy|Cancel|Picture|Text
//   Canvas/TouchEffectConfirm/Panel/Buy|Cancel|Text
//   Canvas/MembershipToast (too few gems opens the store's popup, Canvas/NotEnoughItem)
#include "library/LibraryManager.h"
#include "scenes/library/LibraryPages.h"

namespace scenes {

LibraryScreen BuildProfilePage(engine::GameObject& parent, const LibraryPageEntry& entry);

}  // namespace scenes
