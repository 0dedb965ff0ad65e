/*
 * Builds each "level" event in the one shared bag: Begin empties it and writes the id, the
 * overload adds its own pairs, and Send passes the bag to SdkMgr. The values come from the bound
 * source, which may be null.
 */
#include "services/LG_lEVEL.h"

#include "services/SdkMgr.h"

namespace nl {
namespace {

std::shared_ptr<LG_lEVEL::Source> source;

void Begin() {
    LG_lEVEL::m_KvItems.Clear();
    // The source counts from 0 and the event from 1: level 4 is sent as id 5, and without a source
    // the id is 1.
    LG_lEVEL::m_KvItems.Set("id", (source ? source->level_dz() : 0) + 1);
}

void AddTime() {
    if (source && !source->isClearance()) LG_lEVEL::m_KvItems.Set("time", source->levelPlayNum(source->level() + 1));
}

void Send() { SdkMgr::Instance()->Report("level", &LG_lEVEL::m_KvItems); }

}  // namespace

KVPairItems LG_lEVEL::m_KvItems;

void LG_lEVEL::SetSource(std::shared_ptr<Source> s) { source = std::move(s); }

void LG_lEVEL::Report(Level_status _state) {
    Begin();
    std::string node;
    switch (_state) {
        case Level_status::start: node = "start"; break;
        case Level_status::end:
            m_KvItems.Set("level_time", source ? source->playTime() : 0);
            node = "finish";
            break;
        // A progress of 50 gives the node "level50".
        case Level_status::process: node = "level" + std::to_string(source ? source->LevelProgress() : 0); break;
        case Level_status::Next: node = "finish_next"; break;
        case Level_status::nos: node = "nos"; break;
        case Level_status::refresh: node = "refresh"; break;
        default: break;
    }
    AddTime();
    m_KvItems.Set("level_node", node);
    Send();
}

void LG_lEVEL::Report(const std::string& aciton) {
    Begin();
    AddTime();
    m_KvItems.Set("action", aciton);
    Send();
}

void LG_lEVEL::Report(const std::string& key, const Nimbo::KVValue& value) {
    Begin();
    // Set replaces an existing key, so passing "id" here overwrites the level number.
    m_KvItems.Set(key, value);
    Send();
}

}  // namespace nl
