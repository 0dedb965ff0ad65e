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

    const std::string& propName_Attribute() const { return propName; }
    const std::string& propImg_Attribute() const { return propImg; }
    bool type1_Attribute() const { return type1; }
    int price_Attribute() const { return price; }
    const std::string& desc_Attribute() const { return desc; }
    bool sell_Attribute() const { return sell; }
    const std::string& buffDesc_Attribute() const { return buffDesc; }
    int price1_Attribute() const { return price1; }
};

/// The prop table.
struct PropExcelData : ExcelDataBase<PropExcelItem> {};

}  // namespace nl
