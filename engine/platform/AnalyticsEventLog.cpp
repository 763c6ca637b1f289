/*
 * Turns analytics events into JSON lines and appends them to one file per service. Append formats
 * an event through Line and adds it to `pending`; Flush, which the destructor also runs, has
 * WritePending rotate the file if needed and write the whole batch. A failure in WritePending goes
 * through Fail, which sets `dropping` and so turns later Append and Flush calls into no-ops. With
 * a null data folder the lines gather in `lines` and no file is touched.
 */
#include "engine/platform/AnalyticsEventLog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"

namespace engine {

AnalyticsEventLog::AnalyticsEventLog(std::string serviceName, const DataFolder* folder)
    : service(std::move(serviceName)), data(folder) {}

// Writes the last batch, so the DataFolder must outlive this object.
AnalyticsEventLog::~AnalyticsEventLog() {
    Flush();
}

std::string AnalyticsEventLog::FileName() const {
    return std::string(kFolder) + "/" + service + ".jsonl";
}

std::string AnalyticsEventLog::Line(std::chrono::system_clock::time_point time,
                                    std::string_view service, std::string_view event,
                                    const AnalyticsParameters& parameters) {
    std::string out = "{\"time\": ";
    // The conversion to UTC is what makes the appended Z true.
    AppendJsonString(out, FormatLocalDateTime(ToLocal("Etc/UTC", time)) + "Z");
    out += ", \"service\": ";
    AppendJsonString(out, service);
    out += ", \"event\": ";
    AppendJsonString(out, event);
    out += ", \"parameters\": {";
    bool first = true;
    for (const AnalyticsParameter& p : parameters) {
        out += first ? "" : ", ";
        first = false;
        AppendJsonString(out, p.name);
        out += ": ";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Numbers are written bare and text as a JSON string, so the whole number 3 and
                // the text "3" stay distinct in the file.
                if constexpr (std::is_same_v<T, std::string>)
                    AppendJsonString(out, v);
                else if constexpr (std::is_same_v<T, int64_t>)
                    out += std::to_string(v);
                else
                    out += fmt::format("{}", v);
            },
            p.value);
    }
    out += "}}";
    return out;
}

void AnalyticsEventLog::Append(std::chrono::system_clock::time_point time, std::string_view event,
                               const AnalyticsParameters& parameters) {
    if (dropping) return;
    std::string line = Line(time, service, event, parameters);
    if (!data) {
        lines.push_back(std::move(line));
        return;
    }
    pending += line;
    pending += '\n';
}

void AnalyticsEventLog::Flush() {
    if (pending.empty() || dropping || !data) return;
    // After a failure there is nothing left to clear, as Fail has emptied the buffer.
    if (WritePending()) pending.clear();
}

bool AnalyticsEventLog::WritePending() {
    auto file = data->PathOf(FileName());
    if (!file) {
        Fail("the path is refused");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    if (ec) {
        Fail(ec.message());
        return false;
    }
    const auto size = std::filesystem::file_size(*file, ec);
    // A missing file sets ec and so skips the rotation. An empty file is not rotated either, even
    // for a batch larger than maxBytes. With the default of 1048576, a file of 1048000 bytes and a
    // batch of 600 would make 1048600, so the file is renamed first.
    if (!ec && size > 0 && size + pending.size() > maxBytes) {
        // The older file goes; the one before it becomes the older one.
        std::filesystem::path older = *file;
        older.replace_extension(".1.jsonl");
        std::filesystem::rename(*file, older, ec);
        if (ec) {
            Fail("cannot rotate it: " + ec.message());
            return false;
        }
    }
    std::ofstream out(*file, std::ios::binary | std::ios::app);
    if (!out) {
        Fail(std::strerror(errno));
        return false;
    }
    out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
    out.flush();
    // The flush above pushes the buffered bytes out, so a write error shows here and not unnoticed
    // in the stream's destructor.
    if (!out) {
        Fail("the write failed");
        return false;
    }
    return true;
}

void AnalyticsEventLog::Fail(const std::string& why) {
    // Once: a folder that cannot be written now will not be written a frame later.
    LogWarning("AnalyticsEventLog: cannot write {} ({}); the {} events of this run are dropped",
               FileName(), why, service);
    dropping = true;
    pending.clear();
}

}  // namespace engine
