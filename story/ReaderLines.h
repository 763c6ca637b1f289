#pragma once
// What the reader's aids hear of the chapter: each line as it is shown (its row, the
// speaker's name as shown, "" for none, and its text as shown, tags replaced), and each
// option the player takes. The chapter's history keeps them; skipping marks the rows
// read.
#include <cstdint>
#include <string_view>

void NoteLineShown(int32_t _row, std::string_view _speaker, std::string_view _text);
void NoteChoiceTaken(std::string_view _text);
