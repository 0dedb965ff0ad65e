/*
 * Rebuild copies one column of the text table into a static map that GetText reads, and
 * SetLanguage runs it when the code changes, so `multi_data` has to be set before that.
 */
#include "data/Localization_SO.h"

#include <cctype>

#include "platform/core/Log.h"

namespace nl {

void Localization_SO::SetLanguage(const std::string& language) {
    if (language == _language) return;
    _language = language;
    Rebuild();
}

void Localization_SO::Rebuild() {
    localDic.clear();
    if (!multi_data) {
        Log::Error("没有多语言数据!!!");
        return;
    }
    std::string column;
    // Lowering the code lets "JP" and "jp" both pick jp_value; the cast keeps tolower defined for
    // bytes above 127.
    for (char c : _language) column += char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& row : multi_data->items) {
        if (column == "cn") localDic[row.dic_key] = row.cn_value;
        else if (column == "us") localDic[row.dic_key] = row.us_value;
        else if (column == "jp") localDic[row.dic_key] = row.jp_value;
        else {
            Log::Warning("缺== " + _language);
            localDic[row.dic_key] = std::string();
        }
    }
}

std::string Localization_SO::GetText(const std::string& msg) {
    auto it = localDic.find(msg);
    if (it == localDic.end()) return msg + "  [" + _language + "] No text defined !";
    // A known key with a null text yields an empty string; the fallback is for keys missing from
    // the map.
    return it->second.value_or(std::string());
}

}  // namespace nl
