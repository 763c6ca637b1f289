#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("game", console);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Dispatch(LogLevel level, std::string_view message) {
    auto& state = State();
    state.logger->log(ToSpd(level), "{}", message);
    for (auto* capture : state.captures) capture->entries.push_back({level, std::string(message)});
}

void LogInfo(std::string_view message) {
    Dispatch(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
    Dispatch(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    Dispatch(LogLevel::Error, message);
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view message) const {
    return Count(message) > 0;
}

bool LogCapture::ContainsAt(LogLevel level, std::string_view message) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

int LogCapture::Count(std::string_view message) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const LogEntry& e) { return e.message == message; }));
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

void SetConsoleLogging(bool enabled) {
    auto& sinks = State().logger->sinks();
    if (!sinks.empty())
        sinks.front()->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

void SetConsoleLogLevel(LogLevel lowest) {
    auto& sinks = State().logger->sinks();
    if (!sinks.empty()) sinks.front()->set_level(ToSpd(lowest));
}

void SetLogFile(const std::string& path) {
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().logger->sinks().push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
        LogWarning("Log: cannot open log file {}: {}", path, e.what());
    }
}

}  // namespace engine
