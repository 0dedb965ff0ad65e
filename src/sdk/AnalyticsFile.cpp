#include "sdk/AnalyticsFile.h"

#include <fstream>
#include <mutex>

#include "platform/core/Log.h"

namespace Nimbo {
namespace {

std::mutex fileMutex;
std::string path;
bool warned = false;

}  // namespace

void AnalyticsFile::SetDataDir(const std::string& dataDir) {
    std::lock_guard lock(fileMutex);
    path = dataDir.empty() ? std::string() : dataDir + "/analytics.jsonl";
    warned = false;
}

std::string AnalyticsFile::Path() {
    std::lock_guard lock(fileMutex);
    return path;
}

void AnalyticsFile::Append(const nlohmann::ordered_json& line) {
    std::lock_guard lock(fileMutex);
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out && !warned) {
        warned = true;
        nl::Log::Warning("AnalyticsFile: cannot append to " + path);
    }
}

}  // namespace Nimbo
