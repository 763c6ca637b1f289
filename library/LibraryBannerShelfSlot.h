#pragma once
// A snapping row of book banners on the library page: one page per banner.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ScrollRectSnapper;

class LibraryBannerShelfSlot : public engine::Behaviour {
  public:
    // Editor fields.
    engine::Template bannerslotPrefab;  // a LibraryBannerSlot
    engine::GameObject* bannerslotSpawnLoc = nullptr;
    ScrollRectSnapper* rectSnapper = nullptr;

    // One banner per ID in order; the snapper gets one page per ID.
    void AssignBookshelfData(const std::vector<int32_t>& _bookIDList);
};
