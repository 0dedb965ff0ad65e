/*
 * Serialises the config for logging; ordered_json keeps insertion order, where the plain json type
 * would sort the keys by name.
 */
#include "frame/OperationConfig.h"

namespace nl {

nlohmann::ordered_json OperationConfig::ToJson() const {
    return nlohmann::ordered_json{{"rc_ad_banner", rc_ad_banner},   {"rc_ad_inter", rc_ad_inter},
                                  {"rc_version", rc_version},       {"rc_is_nos", rc_is_nos},
                                  {"rc_is_control", rc_is_control}, {"rc_is_adrevive", rc_is_adrevive}};
}

}  // namespace nl
