/*
 * Puts each message behind its level's prefix and passes it to the engine log; the joined string
 * is built only while the switch is on.
 */
#include "services/Debugger.h"

#include <string>

#include "platform/core/Log.h"

namespace ZOZ {

void Debugger::Log(std::string_view message) {
    if (logEnabled) nl::Log::Debug(std::string(kLogPrefix).append(message));
}

void Debugger::LogWarning(std::string_view message) {
    if (logEnabled) nl::Log::Warning(std::string(kWarningPrefix).append(message));
}

void Debugger::LogError(std::string_view message) {
    if (logEnabled) nl::Log::Error(std::string(kErrorPrefix).append(message));
}

}  // namespace ZOZ
