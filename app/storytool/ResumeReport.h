#pragma once
// What a resumed chapter did with its saved row when the chapter was edited under the
// save: one line on `err` when the line was found at another row. (Starting over is the
// game's own warning, which the tool shows on stderr as it is.)
#include <cstdio>

namespace storytool {

void ReportResume(std::FILE* err);

}  // namespace storytool
