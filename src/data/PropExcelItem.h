#pragma once
// A row of the prop table (kept with the configuration; nothing reads it).

#include <string>

#include "data/ExcelDataBase.h"
#include "data/ExcelItemBase.h"

namespace nl {

/// Prop table row.
struct PropExcelItem : ExcelItemBase {
    std::string propName;  ///< prop name
    std::string propImg;   ///< sprite name
    bool type1 = false;    ///< kind flag
    int price = 0;         ///< price (coins)
    std::string desc;      ///< description
    bool sell = false;     ///< on sale
    std::string buffDesc;  ///< effect description
    int price1 = 0;        ///< second price (gems)
};

/// The prop table.
struct PropExcelData : ExcelDataBase<PropExcelItem> {};

}  // namespace nl
