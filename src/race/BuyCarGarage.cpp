/*
 * Shows the player's current car at a garage spot. ActivateThisCar finds the car's table row, asks
 * for its prefab under garageCarPos and finishes the set-up in a callback once the model arrives,
 * so currentGarageCar isn't set by this request until then.
 */
#include "race/BuyCarGarage.h"

#include "content/AALoadMgr.h"
#include "data/DataMgr.h"
#include "data/Player_Data.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "race/GarageCar.h"
#include "race/RaceTuning.h"

namespace nl {

NL_REGISTER_COMPONENT(BuyCarGarage, "BuyCarGarage",
                      .Field("activate", &BuyCarGarage::activate)
                      .Field("root", &BuyCarGarage::root)
                      .Field("garageCamera", &BuyCarGarage::garageCamera)
                      .Field("garageCarPos", &BuyCarGarage::garageCarPos));

void BuyCarGarage::ActivateThisCar() {
    // Set before the checks, so it records the request and stays true even when no model can be
    // loaded.
    activate = true;
    const Player_Data* player = DataMgr::Instance().playerData.get();
    const CarsExcelItem* row = player ? RaceTuning::Car(player->currentCar) : nullptr;
    if (!row || !garageCarPos) {
        Log::Error("BuyCarGarage: no car model or no spot to show it");
        return;
    }
    // The holder may be destroyed while the model loads, so the callback looks it up again through
    // the ObjRef.
    ObjRef<BuyCarGarage> self(this);
    AALoadMgr::Instance().InstantiateAsync(row->prefab3d, garageCarPos.get(), [self](GameObject* model) {
        BuyCarGarage* g = self.get();
        if (!g || !model) return;
        GarageCar* car = model->AddComponent<GarageCar>();
        car->SetLayer(kLayer);
        model->transform().SetLocalPosition(Vec3(0));
        g->currentGarageCar = car;
    });
}

}  // namespace nl
