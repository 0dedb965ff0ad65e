#pragma once
// Game-screen analytics: the "game" event with one marker pair per screen state.

#include "services/KVPairItems.h"

namespace nl {

enum class LG_Game_State : int {
    None = 0, FailView = 1, FailRestart = 2, FailMain = 3, SettlementView_AddCoin = 4, RoundWin = 5, WinBackMain = 6,
    Win_Continue = 7,
};

class LG_Game {
public:
    /// The shared bag, cleared at the start of every report.
    static KVPairItems m_KvItems;
    /// Sends "game" with the state's marker ("fail_view" = 0, …); None and Win_Continue send an empty bag.
    static void Report(LG_Game_State _state);
};

}  // namespace nl
