#pragma once
// The game's log. Messages are part of the game's behaviour: tests capture them and
// compare them letter for letter, so callers pass the final text.
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    LogInfo(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogWarning(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogError(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
}

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Collects every message logged while it lives (tests attach one per case).
// Nesting is allowed; each capture sees the messages logged during its own life.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    bool Contains(std::string_view message) const;
    bool ContainsAt(LogLevel level, std::string_view message) const;
    int Count(std::string_view message) const;
    std::vector<std::string> Messages(LogLevel level) const;
    void Clear() { entries.clear(); }

  private:
    friend void Dispatch(LogLevel, std::string_view);
    std::vector<LogEntry> entries;
};

// The console (stderr) and the log file never flood: a message logged again right
// after itself (same level, same text) is not written again; the run is closed by one
// line "last message repeated N more times" when another message comes, every
// kMaxFoldedRepeats repeats and on FlushLog. Captures are not folded: they see every
// message exactly as logged.
inline constexpr int kMaxFoldedRepeats = 10000;

// Where console output goes: stderr by default; "off" silences the console (tools
// that print their own results to stdout keep the log out of them).
void SetConsoleLogging(bool enabled);
// Only messages at `lowest` or above reach the console (tools keep the information
// lines out of their error stream but still show warnings and errors).
void SetConsoleLogLevel(LogLevel lowest);

// The log file holds at most this many bytes; when full it becomes "<name>.1.<ext>"
// (replacing the one before) and a new file starts, so the two hold the newest
// messages and the folder never more than twice the cap.
inline constexpr size_t kLogFileMaxBytes = 4 * 1024 * 1024;
// Also write the log to this file (the game keeps one in its data folder), replacing
// the file set before; "" stops writing one. The file of the previous run becomes the
// older file.
void SetLogFile(const std::string& path, size_t maxBytes = kLogFileMaxBytes);
// Writes the count of a run of repeats still open and flushes the console and file.
void FlushLog();

}  // namespace engine
