#pragma once
// Where the local analytics stand-ins put what they are told: one JSON line per event,
//   {"time": "2025-01-15T10:00:00Z", "service": "backend", "event": "Read_Book",
//    "parameters": {"book_id": "03", "chapter_id": "12"}}
// appended to "analytics/<service>.jsonl" in the player's data folder. Lines are kept
// in memory and written together when the owner flushes them (once a frame at most);
// a file that would pass maxBytes is renamed to "<service>.1.jsonl" (the one
// before it goes) and a new one begun.
//
// A folder that cannot be written does not stop the game: the first failure is
// logged once, and that service's events are dropped for the rest of the run. Without
// a data folder (tests, tools) the lines are only kept in memory.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AnalyticsServices.h"
#include "engine/storage/DataFolder.h"

namespace engine {

class AnalyticsEventLog {
  public:
    static constexpr std::string_view kFolder = "analytics";
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;

    // `service` names the file; `data` may be null.
    AnalyticsEventLog(std::string service, const DataFolder* data);
    ~AnalyticsEventLog();
    AnalyticsEventLog(const AnalyticsEventLog&) = delete;
    AnalyticsEventLog& operator=(const AnalyticsEventLog&) = delete;

    void Append(std::chrono::system_clock::time_point time, std::string_view event,
                const AnalyticsParameters& parameters);
    // Writes the lines kept since the last write.
    void Flush();
    // Whether Flush would write anything now.
    bool HasUnwritten() const { return !pending.empty() && !dropping && data; }

    // Without a data folder: every line of this run (for tests and tools).
    const std::vector<std::string>& Lines() const { return lines; }
    const std::string& Service() const { return service; }
    // "analytics/<service>.jsonl"
    std::string FileName() const;
    bool Dropping() const { return dropping; }
    uint64_t maxBytes = kDefaultMaxBytes;

    // One event as its line (without the line feed).
    static std::string Line(std::chrono::system_clock::time_point time, std::string_view service,
                            std::string_view event, const AnalyticsParameters& parameters);

  private:
    bool WritePending();
    void Fail(const std::string& why);

    std::string service;
    const DataFolder* data;
    std::vector<std::string> lines;
    std::string pending;
    bool dropping = false;
};

}  // namespace engine
