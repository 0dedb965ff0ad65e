#pragma once
// A row of the text table: one text key in Chinese, English and Japanese.

#include <optional>
#include <string>

#include "data/ExcelDataBase.h"
#include "data/ExcelItemBase.h"

namespace nl {

/// Text table row. A column written as null in the table stays null (std::nullopt).
struct MultilingualExcelItem : ExcelItemBase {
    std::string dic_key;                  ///< text key
    std::optional<std::string> cn_value;  ///< Chinese text
    std::optional<std::string> us_value;  ///< English text
    std::optional<std::string> jp_value;  ///< Japanese text

    const std::string& dic_key_Attribute() const { return dic_key; }
    const std::optional<std::string>& cn_value_Attribute() const { return cn_value; }
    const std::optional<std::string>& us_value_Attribute() const { return us_value; }
    const std::optional<std::string>& jp_value_Attribute() const { return jp_value; }
};

/// The text table.
struct MultilingualExcelData : ExcelDataBase<MultilingualExcelItem> {};

}  // namespace nl
