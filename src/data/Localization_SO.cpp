/*
 * Flattens one column of the text table into a hash map, so that looking up a text in the current
 * language needs no scan of the rows. Rows sharing a key overwrite one another there, the last one
 * winning.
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
    const int column = ColumnOf(_language);
    for (const auto& row : multi_data->items) {
        // A null pointer means the row lacks the column; a null cell still yields a pointer and is
        // stored as null without a warning.
        if (const std::optional<std::string>* text = row.Text(column)) {
            localDic[row.dic_key] = *text;
        } else {
            Log::Warning("缺== " + _language);
            localDic[row.dic_key] = std::string();
        }
    }
}

int Localization_SO::ColumnOf(const std::string& code) {
    std::string column;
    for (char c : code) column += char(std::tolower(static_cast<unsigned char>(c)));
    return MultilingualExcelItem::ColumnIndex(column + "_value");
}

std::string Localization_SO::TextIn(const std::string& key, const std::string& code) {
    if (!multi_data) return std::string();
    const int column = ColumnOf(code);
    // Scans in sheet order, so among rows sharing a key the first that has the column answers,
    // unlike in the map.
    for (const auto& row : multi_data->items)
        if (row.dic_key == key)
            if (const std::optional<std::string>* text = row.Text(column)) return text->value_or(std::string());
    return std::string();
}

std::string Localization_SO::GetText(const std::string& msg) {
    auto it = localDic.find(msg);
    if (it == localDic.end()) return msg + "  [" + _language + "] No text defined !";
    return it->second.value_or(std::string());
}

}  // namespace nl
