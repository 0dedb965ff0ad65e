#pragma once
// A configuration table: its rows in sheet order and lookup by row id.

#include <vector>

namespace nl {

/// A table of rows of type `TItem` (each derived from ExcelItemBase).
template <class TItem>
struct ExcelDataBase {
    std::vector<TItem> items;  ///< rows in sheet order

    /// The first row whose `id` is `targetId` (linear search in sheet order), or null when there
    /// are no rows or none matches.
    const TItem* GetExcelItem(int targetId) const {
        for (const auto& item : items)
            if (item.id == targetId) return &item;
        return nullptr;
    }
};

}  // namespace nl
