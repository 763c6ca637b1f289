#pragma once
// The game's log. Messages are part of the game's behaviour: tests capture them and
// compare them letter for letter, so callers pass the final text.
#include <fmt/format.h>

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

// Where console output goes: stderr by default; "off" silences the console (tools
// that print their own results to stdout keep the log out of them).
void SetConsoleLogging(bool enabled);
// Only messages at `lowest` or above reach the console (tools keep the information
// lines out of their error stream but still show warnings and errors).
void SetConsoleLogLevel(LogLevel lowest);
// Also write the log to this file (the game keeps one in its data folder).
void SetLogFile(const std::string& path);

}  // namespace engine
