#pragma once
// Brings a loaded player record into range against the configuration tables: a level past the
// level table, cars the car table does not have, negative amounts and counters.

#include <string>
#include <vector>

#include "data/Player_Data.h"
#include "data/SOCoreSource.h"

namespace nl {

class PlayerRecordCheck {
public:
    /// Repairs `p` in place and returns one text per repaired field ("coin -5 is negative; set to 0").
    /// Without `tables` only the checks that need no table run.
    static std::vector<std::string> Repair(Player_Data& p, const SOCoreSource* tables);
};

}  // namespace nl
