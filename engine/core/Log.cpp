/*
 * Sends log messages through one spdlog logger to the console and an optional file, and copies
 * them to the captures alive at that moment. The public log calls meet in Dispatch, which uses the
 * logger and the capture list in one shared LogState. Behind the logger a single sink folds
 * repeats and filters console and file separately. spdlog locks that sink before calling sink_it_
 * or flush_, so neither may lock mutex_ again.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace engine {
namespace {

// The console and the file behind one lock, with runs of the same message folded.
class FoldingSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    FoldingSink() : console(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()) {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
    ~FoldingSink() override { WriteRepeats(); }

    void SetConsoleLevel(spdlog::level::level_enum level) { console->set_level(level); }
    void SetFile(std::shared_ptr<spdlog::sinks::sink> next) {
        std::lock_guard<std::mutex> lock(mutex_);
        // An open run of repeats is closed into the old file, next to the message it counts,
        // before the swap.
        WriteRepeats();
        if (file) file->flush();
        file = std::move(next);
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        WriteRepeats();
        // Not the public flush(): that would lock mutex_ a second time, and std::mutex is not
        // recursive.
        flush_();
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view text(msg.payload.data(), msg.payload.size());
        // A, A, A, B comes out as A, "last message repeated 2 more times", B. Reaching the limit
        // writes a count but keeps `last`, so the run goes on folding from zero.
        if (open && msg.level == lastLevel && text == last) {
            if (++repeats >= kMaxFoldedRepeats) WriteRepeats();
            return;
        }
        WriteRepeats();
        open = true;
        // The payload is only a view, so comparing it with a later message needs a copy.
        last.assign(text);
        lastLevel = msg.level;
        Write(msg);
    }
    void flush_() override {
        console->flush();
        if (file) file->flush();
    }

  private:
    void Write(const spdlog::details::log_msg& msg) {
        // The logger checks the level of the folding sink only, so the level of each inner sink
        // has to be tested here.
        if (console->should_log(msg.level)) console->log(msg);
        if (file && file->should_log(msg.level)) file->log(msg);
    }
    void WriteRepeats() {
        if (repeats == 0) return;
        const std::string text =
            fmt::format("last message repeated {} more time{}", repeats, repeats == 1 ? "" : "s");
        repeats = 0;
        // The count takes the level of the folded message and so passes the same filters.
        Write(spdlog::details::log_msg("game", lastLevel, text));
    }

    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::sinks::sink> file;
    bool open = false;  // `last` holds the message written last
    std::string last;
    spdlog::level::level_enum lastLevel = spdlog::level::info;
    int repeats = 0;  // times `last` came again since it was written
};

struct LogState {
    std::shared_ptr<FoldingSink> sink = std::make_shared<FoldingSink>();
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    LogState() {
        logger = std::make_shared<spdlog::logger>("game", sink);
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
    // The text is an argument, not the format, so braces in a message such as "{x}" come out
    // unchanged.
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
    // Only the address is kept, so the destructor must take it out again.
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
    // The whole text must match; a message that merely contains it is not counted.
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
    // Shares one level with SetConsoleLogLevel, so the later call wins. The file keeps its own
    // level.
    State().sink->SetConsoleLevel(enabled ? spdlog::level::trace : spdlog::level::off);
}

void SetConsoleLogLevel(LogLevel lowest) {
    State().sink->SetConsoleLevel(ToSpd(lowest));
}

void SetLogFile(const std::string& path, size_t maxBytes) {
    // The file before is closed first: a new one on the same path must see it whole.
    State().sink->SetFile(nullptr);
    if (path.empty()) return;
    try {
        // One older file; opening moves the previous run's file there.
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, 1, true);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().sink->SetFile(std::move(file));
    } catch (const spdlog::spdlog_ex& e) {
        // No file is set at this point, so the warning reaches only the console and the captures.
        LogWarning("Log: cannot open log file {}: {}", path, e.what());
    }
}

void FlushLog() {
    State().sink->Release();
}

}  // namespace engine
