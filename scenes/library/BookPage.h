#pragma once
// The book page of the library (over the shelves and the navigation bar, under the top
// bar) and its restart dialog.
//
// Widget paths:
//   Canvas/BookDetails                      the page (hidden until a book is chosen)
//   Canvas/BookDetails/Back, .../Cover, .../Title, .../HashTags, .../ChapterIndex
//   Canvas/BookDetails/Restart              opens the restart dialog
//   Canvas/BookDetails/Tabs/About/Off, Canvas/BookDetails/Tabs/Chapters/Off
//                                           switch between the two views
//   Canvas/BookDetails/Description/Text     the selected chapter's description
//   Canvas/BookDetails/ChapterList/Viewport/Content/Chapter1..30
//                                           each with Text, Locked, Reading, Completed,
//                                           Selected
//   Canvas/BookDetails/Message              why a tap did nothing (no key)
//   Canvas/BookDetails/Play, .../Play/Label, .../Play/KeyCost/Count
//   Canvas/RestartDialog/Panel/Choose/Chapter, .../Choose/Book, .../Choose/Cancel
//   Canvas/RestartDialog/Panel/Confirm/Text, .../Confirm/Yes, .../Confirm/No
#include "engine/core/GameObject.h"

class BookDetailsManager;

namespace scenes {

void BuildBookPage(engine::GameObject& canvas, BookDetailsManager& details);

}  // namespace scenes
