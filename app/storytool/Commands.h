#pragma once
// The sub-commands of storytool. Each takes the arguments after its name and returns
// the process exit code.
#include <string>
#include <vector>

namespace storytool {

using Args = std::vector<std::string>;

int Validate(const Args& args);
int Prefs(const Args& args);
int Play(const Args& args);
int Keygen(const Args& args);
int Notifications(const Args& args);
int Coverage(const Args& args);  // CoverageCommand.cpp
int Stats(const Args& args);     // StatsCommand.cpp

}  // namespace storytool
