#pragma once
// The chapter's history over the gameplay screen: a light card with its title, a close
// button and a scrolling list of the lines read so far (speaker above the line, the
// options taken in italics). A tap on the dimmed screen beside the card closes it too.
//
// Widget paths:
//   Canvas/History/Backdrop, Canvas/History/Panel/Title, Canvas/History/Panel/Close,
//   Canvas/History/Panel/List/Viewport/Content/Row (Speaker, Line),
//   Canvas/History/Panel/Empty
#include "engine/core/GameObject.h"

class ChapterHistoryManager;

namespace scenes {

void BuildHistoryPanel(engine::GameObject& canvas, ChapterHistoryManager& history);

}  // namespace scenes
