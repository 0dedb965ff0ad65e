// Saved "PLAYER" and "COMMON" texts from the preference store: read, then brought into range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Common_Data.h"
#include "data/Player_Data.h"
#include "data/PlayerRecordCheck.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nl::SOCoreSource tables = [] {
        nl::Log::SetEcho(false);
        nl::SOCoreSource t;
        for (int id = 0; id < 4; ++id) {
            nl::LevelExcelItem level;
            level.id = id;
            t.levelExcelData.items.push_back(level);
            nl::CarsExcelItem car;
            car.id = id * 2;
            car.upStar = 3;
            t.carsExcelData.items.push_back(car);
        }
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> notes;
    if (auto p = nl::Player_Data::FromText(text, error, &notes)) {
        nl::PlayerRecordCheck::Repair(*p, &tables);
        // Repaired once, a record needs nothing more and survives its own saved form.
        if (!nl::PlayerRecordCheck::Repair(*p, &tables).empty()) __builtin_trap();
        auto again = nl::Player_Data::FromText(p->ToJson().dump(), error);
        if (!again || again->ToJson() != p->ToJson()) __builtin_trap();
    }
    if (auto c = nl::Common_Data::FromText(text, error)) (void)c->ToJson().dump();
    return 0;
}
