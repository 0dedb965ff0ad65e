#pragma once
// A row of the text table: one text key with its text for each region code's column.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/ExcelDataBase.h"
#include "data/ExcelItemBase.h"

namespace nl {

/// Text table row. A column written as null in the table stays null (std::nullopt).
struct MultilingualExcelItem : ExcelItemBase {
    std::string dic_key;                  ///< text key
    std::optional<std::string> cn_value;  ///< Chinese text
    std::optional<std::string> us_value;  ///< English text
    std::optional<std::string> jp_value;  ///< Japanese text
    std::optional<std::string> id_value;  ///< Indonesian text
    std::optional<std::string> th_value;  ///< Thai text
    std::optional<std::string> br_value;  ///< Brazilian Portuguese text
    std::optional<std::string> es_value;  ///< Spanish text (Spain)
    std::optional<std::string> mx_value;  ///< Spanish text (Mexico)
    std::optional<std::string> ar_value;  ///< Spanish text (Argentina)
    std::optional<std::string> co_value;  ///< Spanish text (Colombia)
    std::optional<std::string> pe_value;  ///< Spanish text (Peru)
    std::optional<std::string> cl_value;  ///< Spanish text (Chile)
    std::optional<std::string> vn_value;  ///< Vietnamese text
    /// The columns the row has, one bit per entry of kColumns: a row read from content has those
    /// it names, one made in code has all. A code whose column the row lacks gets an empty text.
    uint16_t columns = kAllColumns;

    /// A text column: its name in the table and its field.
    struct Column {
        std::string_view name;
        std::optional<std::string> MultilingualExcelItem::*field;
    };
    /// Every text column the row type has.
    static constexpr std::array<Column, 13> kColumns{{
        {"cn_value", &MultilingualExcelItem::cn_value}, {"us_value", &MultilingualExcelItem::us_value},
        {"jp_value", &MultilingualExcelItem::jp_value}, {"id_value", &MultilingualExcelItem::id_value},
        {"th_value", &MultilingualExcelItem::th_value}, {"br_value", &MultilingualExcelItem::br_value},
        {"es_value", &MultilingualExcelItem::es_value}, {"mx_value", &MultilingualExcelItem::mx_value},
        {"ar_value", &MultilingualExcelItem::ar_value}, {"co_value", &MultilingualExcelItem::co_value},
        {"pe_value", &MultilingualExcelItem::pe_value}, {"cl_value", &MultilingualExcelItem::cl_value},
        {"vn_value", &MultilingualExcelItem::vn_value},
    }};
    static constexpr uint16_t kAllColumns = (1u << kColumns.size()) - 1;
    /// The index in kColumns of the column named `name` ("th_value"); -1 when there is none.
    static int ColumnIndex(std::string_view name) {
        for (size_t i = 0; i < kColumns.size(); ++i)
            if (kColumns[i].name == name) return int(i);
        return -1;
    }
    /// The text of column `index` when the row has that column; nullptr when it lacks it.
    const std::optional<std::string>* Text(int index) const {
        if (index < 0 || index >= int(kColumns.size()) || !(columns & (1u << index))) return nullptr;
        return &(this->*kColumns[size_t(index)].field);
    }

    const std::string& dic_key_Attribute() const { return dic_key; }
    const std::optional<std::string>& cn_value_Attribute() const { return cn_value; }
    const std::optional<std::string>& us_value_Attribute() const { return us_value; }
    const std::optional<std::string>& jp_value_Attribute() const { return jp_value; }
};

/// The text table.
struct MultilingualExcelData : ExcelDataBase<MultilingualExcelItem> {};

}  // namespace nl
