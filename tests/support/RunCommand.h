#pragma once
// Runs a shell command line for end-to-end tests: exit status and what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1;
    std::string output;  // stdout (stderr too when the command line redirects it)
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// A log line of the game: "[hh:mm:ss.mmm] [level] message".
inline bool IsLogLine(const std::string& line) {
    return line.size() > 15 && line[0] == '[' && line[3] == ':' && line[6] == ':' &&
           line.compare(13, 3, "] [") == 0;
}

// `output` without the game's log lines, for comparing what a tool itself prints.
inline std::string WithoutLogLines(const std::string& output) {
    std::string out;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end + 1;
        std::string line = output.substr(start, end - start);
        if (!IsLogLine(line)) out += line;
        start = end;
    }
    return out;
}

// 'text' quoted for the shell.
inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What `storytool prefs` prints for the data folder, by key (`storytool` is the quoted
// command to run).
inline std::map<std::string, std::string> StoredPreferences(const std::string& storytool,
                                                            const std::string& dataDir) {
    auto run = RunCommand(storytool + " prefs --data " + Quote(dataDir) + " 2>/dev/null");
    std::map<std::string, std::string> values;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        std::string key, type, value;
        std::getline(cells, key, '\t');
        std::getline(cells, type, '\t');
        std::getline(cells, value);
        values[key] = value;
    }
    return values;
}

}  // namespace testsupport
