#pragma once
// One row of the channel binding table.

#include <string>

namespace Nimbo {

struct SDKBindingItem {
    std::string ClassFullName;          ///< full class name of the channel implementation
    bool IsSupportCloudArchive = false; ///< whether the channel has its own cloud archive
    std::string Abbreviation;           ///< short channel code used in the version code
};

}  // namespace Nimbo
