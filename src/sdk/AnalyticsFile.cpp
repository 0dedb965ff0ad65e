#include "sdk/AnalyticsFile.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/RotatingFile.h"

namespace Nimbo {
namespace {

std::mutex fileMutex;
std::string path;
nl::RotatingFile file;
bool warned = false;
// analytics.jsonl stops at this size: it becomes analytics.jsonl.1 and a new one starts.
constexpr uint64_t kMaxFileBytes = 4 << 20;

}  // namespace

void AnalyticsFile::SetDataDir(const std::string& dataDir) {
    std::lock_guard lock(fileMutex);
    path = dataDir.empty() ? std::string() : dataDir + "/analytics.jsonl";
    file.Close();
    warned = false;
}

std::string AnalyticsFile::Path() {
    std::lock_guard lock(fileMutex);
    return path;
}

bool AnalyticsFile::Writing() {
    std::lock_guard lock(fileMutex);
    return !path.empty();
}

void AnalyticsFile::Append(const nlohmann::ordered_json& line) {
    std::lock_guard lock(fileMutex);
    if (path.empty()) return;
    if (!file.isOpen()) file.Open(path, kMaxFileBytes);
    const bool ok = file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (!ok) file.Close();  // opened again by the next line
    if (!ok && !warned) {
        warned = true;
        nl::Log::Warning("AnalyticsFile: cannot append to " + path);
    }
}

}  // namespace Nimbo
