#pragma once
// A row of the goods table (the configuration root holds none; kept for the table format).

#include <string>

#include "data/ExcelDataBase.h"
#include "data/ExcelItemBase.h"

namespace nl {

/// Goods table row.
struct GoodsBuyExcelItem : ExcelItemBase {
    std::string describe;  ///< description
    std::string price;     ///< price text
    std::string goodID;    ///< store product id

    const std::string& describe_Attribute() const { return describe; }
    const std::string& price_Attribute() const { return price; }
    const std::string& goodID_Attribute() const { return goodID; }
};

/// The goods table.
struct GoodsBuyExcelData : ExcelDataBase<GoodsBuyExcelItem> {};

}  // namespace nl
