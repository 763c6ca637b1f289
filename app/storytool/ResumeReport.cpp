/*
 * Asks the current StoryCommandManager how its chapter resumed and prints a line only when the
 * saved line had moved. Without an instance, or for another way of resuming, it prints nothing.
 */
#include "app/storytool/ResumeReport.h"

#include "story/StoryCommandManager.h"

namespace storytool {

void ReportResume(std::FILE* err) {
    const auto* story = StoryCommandManager::instance;
    if (!story || story->ResumedAt().how != ResumePlace::How::Moved) return;
    std::fprintf(err,
                 "storytool play: the chapter changed under its save; the line saved at row %d "
                 "is at row %d now, and the chapter resumed there\n",
                 story->SavedResumeRow(), story->ResumedAt().row);
}

}  // namespace storytool
