/*
 * Gives race code one place to read configuration, so callers need not test whether it has loaded:
 * tuning falls back to defaults, table rows to null.
 */
#include "race/RaceTuning.h"

#include "data/ExcelMgr.h"
#include "data/SOCoreSource.h"

namespace nl {

const GameTotal_SO& RaceTuning::Total() {
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const GameTotal_SO defaults;
    return ExcelMgr::soCore ? ExcelMgr::soCore->gameTotal_SO : defaults;
}

const CarsExcelItem* RaceTuning::Car(int id) {
    return ExcelMgr::soCore ? ExcelMgr::soCore->carsExcelData.GetExcelItem(id) : nullptr;
}

const CarsExcelItem* RaceTuning::FirstCar() {
    if (!ExcelMgr::soCore || ExcelMgr::soCore->carsExcelData.items.empty()) return nullptr;
    // Points into the table itself, so it must not outlive the loaded configuration.
    return &ExcelMgr::soCore->carsExcelData.items.front();
}

const LevelExcelItem* RaceTuning::LevelRow(int id) {
    return ExcelMgr::soCore ? ExcelMgr::soCore->levelExcelData.GetExcelItem(id) : nullptr;
}

}  // namespace nl
