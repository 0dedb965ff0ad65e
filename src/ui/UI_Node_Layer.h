#pragma once
// Which layer node of the game's canvas a view hangs under.

namespace nl {

enum class UI_Node_Layer { None = 0, Top = 1, Mid = 2, Bot = 3, System = 4 };

}  // namespace nl
