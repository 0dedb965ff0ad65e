#pragma once
// The text map of the current language, built from the configuration root's text table.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/MultilingualExcelItem.h"

namespace nl {

class Localization_SO {
public:
    /// The code the map was built for ("" until the first SetLanguage).
    static inline std::string _language;
    /// Text key → text (a null text in the table stays null).
    static inline std::unordered_map<std::string, std::optional<std::string>> localDic;
    /// The text table the map is built from.
    static inline std::shared_ptr<const MultilingualExcelData> multi_data;

    /// The current code.
    static const std::string& GetLanguage() { return _language; }
    /// Sets the code and rebuilds the map when it differs from the current one.
    static void SetLanguage(const std::string& language);
    /// The text of `msg`, or `msg` + "  [" + code + "] No text defined !" for an unknown key.
    static std::string GetText(const std::string& msg);
    /// The text of `key` in the column of `code`, without changing the language ("" when the
    /// table, the row or the column is missing). The language list names each language so.
    static std::string TextIn(const std::string& key, const std::string& code);
    /// The index in MultilingualExcelItem::kColumns of the column of `code` (-1 when none).
    static int ColumnOf(const std::string& code);
    /// Rebuilds the map for the current code (logs "没有多语言数据!!!" without a table).
    static void Rebuild();
};

}  // namespace nl
