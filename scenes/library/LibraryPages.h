#pragma once
// The screens the library's navigation bar opens, one entry per page, and the mailbox.
// A screen joins the library by replacing the builder of its entry; nothing else in
// the library changes. A page whose screen does not exist yet shows a "coming soon"
// panel with its name.
//
// Paths: Canvas/Pages/<name> (a page's screen), Canvas/Mailbox (the mailbox panel).
#include <cstdint>
#include <span>

#include "engine/core/GameObject.h"
#include "library/LibraryManager.h"

namespace scenes {

struct LibraryPageEntry {
    int32_t navIndex;      // LibraryManager's page index
    const char* name;      // the screen's object name, and the nav button's
    const char* titleKey;  // text key of the page's name (the nav label)
    const char* icon;      // picture name in UI/Nav/ ("<icon>.png", "<icon>_on.png")
    // Builds the screen (hidden) under `parent`; how the library shows and hides it.
    // Null for the library page itself, which is the shelves.
    LibraryScreen (*build)(engine::GameObject& parent, const LibraryPageEntry& entry);
};

// The navigation pages in nav-bar order (index 0 to 5).
std::span<const LibraryPageEntry> LibraryPageEntries();
// The mailbox, opened over any page by the top bar's mail button.
const LibraryPageEntry& MailboxEntry();

// A page whose screen is still to come: its name, its icon and "Coming soon".
LibraryScreen BuildComingSoonPage(engine::GameObject& parent, const LibraryPageEntry& entry);
// The same for the mailbox: a small panel under the top bar.
LibraryScreen BuildComingSoonMailbox(engine::GameObject& parent, const LibraryPageEntry& entry);

}  // namespace scenes
