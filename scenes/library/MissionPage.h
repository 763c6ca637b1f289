#pragma once
// The library's mission page (navigation page 3): a tab bar over the daily missions,
// the coin exchange and the achievements. Its managers sit on Canvas/Pages/MissionsManagers.
//
// Widget paths, under Canvas/Pages/Missions:
//   Coins/Count                                  the player's lilacs
//   Tabs/Daily, Tabs/Exchange, Tabs/Achievements, each with Label
//   Daily/List/Viewport/Content/Mission<N>       Title, Progress, Bar, Reward/Icon,
//                                                Reward/Amount, Reward/Claim, Claimed
//   Exchange/List/Viewport/Content/Offer<N>      Picture, Desc, Cycle, Left, Buy, Buy/Cost
//   Exchange/Confirm/Panel/Picture, .../Text, .../Yes, .../No
//   Achievements/List/Viewport/Content/<row>     PremiumOutfit, PremiumChoice,
//                                                NormalChoice, Book<N>; each with Content,
//                                                Progress, Bar, Reward/Icon, Reward/Amount,
//                                                Claim
#include "scenes/library/LibraryPages.h"

namespace scenes {

LibraryScreen BuildMissionPage(engine::GameObject& parent, const LibraryPageEntry& entry);

}  // namespace scenes
