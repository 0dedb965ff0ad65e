#pragma once
// Base of every configuration table row: the row key.

namespace nl {

/// A table row; `id` is the key callers look rows up by.
struct ExcelItemBase {
    int id = 0;  ///< row key
    /// Accessor form of `id`.
    int id_Attribute() const { return id; }
};

}  // namespace nl
