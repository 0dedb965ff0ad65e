#pragma once
// Shared analytics key names (each equal to its own name).

namespace nl {

class LG_UE {
public:
    static constexpr const char* scene = "scene";
    static constexpr const char* open_from = "open_from";
    static constexpr const char* action = "action";
    static constexpr const char* home = "home";
    static constexpr const char* sign = "sign";
    static constexpr const char* garage = "garage";
    static constexpr const char* setting = "setting";
    static constexpr const char* select = "select";
    static constexpr const char* btn_extragem = "btn_extragem";
    static constexpr const char* btn_extragold = "btn_extragold";
};

}  // namespace nl
