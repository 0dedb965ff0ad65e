/*
 * Parses the recipe text on waking and hands its first car to the model builder, as a look in a
 * child object or as the full car on this object.
 */
#include "world/CarAssembler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "world/CarModelBuilder.h"
#include "world/CarRecipe.h"

namespace nl {

NL_REGISTER_COMPONENT(CarAssembler, "CarAssembler",
                      .Field("recipe", &CarAssembler::recipe)
                      .Field("preview", &CarAssembler::preview));

void CarAssembler::Awake() {
    std::string error;
    auto list = CarRecipe::ListFromJson(recipe, gameObject().name(), error);
    if (list.empty()) {
        // With no car nothing is built; if the parser gave no reason, the object's name still
        // tells which model failed.
        Log::Error("CarAssembler: " + (error.empty() ? gameObject().name() + ": no car" : error));
        return;
    }
    if (preview)
        CarModelBuilder::BuildPreview(list.front(), &transform());
    else
        CarModelBuilder::BuildInto(gameObject(), list.front());
}

}  // namespace nl
