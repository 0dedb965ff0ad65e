/*
 * SetLanguage fills a static map with one language's texts from a JSON resource, and GetText
 * answers from that map alone, so SetLanguage has to run first.
 */
#include "data/Localization_JSON.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentStore.h"
#include "platform/content/TextAsset.h"
#include "platform/core/Log.h"

namespace nl {

void Localization_JSON::SetLanguage(const std::string& language) {
    _language = language;
    localDic.clear();
    auto res = ContentStore::LoadResource<TextAsset>("Localization");
    // Parsing with exceptions off turns malformed text into a discarded value, which the check
    // below rejects, leaving the map empty.
    nlohmann::json j = res ? nlohmann::json::parse(res->text, nullptr, false) : nlohmann::json();
    if (!res || res->text.empty() || j.is_discarded() || !j.is_array() || j.empty()) {
        Log::Warning("没有读取到该多语言文本");
        return;
    }
    for (const auto& item : j) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
        auto it = item.find(language);
        // A row without a string for this language is stored as empty text, so GetText returns ""
        // for it and not the fallback.
        localDic[item["name"].get<std::string>()] = (it != item.end() && it->is_string()) ? it->get<std::string>() : std::string();
    }
}

std::string Localization_JSON::GetText(const std::string& msg) {
    auto it = localDic.find(msg);
    return it == localDic.end() ? msg + "  [" + _language + "] No text defined" : it->second;
}

}  // namespace nl
