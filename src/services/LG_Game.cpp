/*
 * Turns a game-screen state into one marker pair and sends it as the "game" event through SdkMgr.
 * The shared bag is emptied first, so a state without a case of its own sends no pairs instead of
 * the previous marker.
 */
#include "services/LG_Game.h"

#include "services/SdkMgr.h"

namespace nl {

KVPairItems LG_Game::m_KvItems;

void LG_Game::Report(LG_Game_State _state) {
    m_KvItems.Clear();
    switch (_state) {
        case LG_Game_State::FailView: m_KvItems.Set("fail_view", 0); break;
        case LG_Game_State::FailRestart: m_KvItems.Set("fail_restart", 0); break;
        case LG_Game_State::FailMain: m_KvItems.Set("fail_main", 0); break;
        case LG_Game_State::SettlementView_AddCoin: m_KvItems.Set("gei_coin", 0); break;
        case LG_Game_State::RoundWin: m_KvItems.Set("win_view", 0); break;
        case LG_Game_State::WinBackMain: m_KvItems.Set("win_main", 0); break;
        default: break;
    }
    SdkMgr::Instance()->Report("game", &m_KvItems);
}

}  // namespace nl
