#pragma once
// Pool templates record of the configuration (nothing reads it).

#include <string>
#include <vector>

namespace nl {

/// Object templates for pools, by content address.
struct Pool_SO {
    std::vector<std::string> poolItems;  ///< template addresses
};

}  // namespace nl
