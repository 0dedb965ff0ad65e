/*
 * Stands between the game and Nimbo::NimboSdk: it decides whether an advert may show, keeps the
 * day's counts in the player record and copies analytics bags into the SDK's own type. A
 * successful InitSDK moves sdkAdvert to PlatformAd, which lets requests reach the SDK.
 * Interstitials and banners are then limited by number lists from M_Operation and by the record.
 * Rewarded videos skip those limits and end in AnswerVideo.
 */
#include "services/SdkMgr.h"

#include "frame/M_Operation.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "sdk/NimboSdk.h"

namespace nl {
namespace {

// Counters kept for the run when no saved record is bound.
class MemoryRecord : public SdkMgr::PlayerRecord {
public:
    int& interDay_num() override { return inter; }
    bool& dayFristInter() override { return first; }
    int& bannerDay_num() override { return banner; }
    // Level 0 also means SHowBanner shows nothing on this record, as it needs a level above 0.
    int level() const override { return 0; }
    void Save() override {}

private:
    int inter = 0, banner = 0;
    bool first = false;
};

std::shared_ptr<SdkMgr::PlayerRecord> boundRecord;
std::function<void(const std::string&)> toastFn;

// A missing entry reads as 0, so an empty list leaves the advert kind switched off, because entry
// 0 must be 1.
int At(const std::vector<int>& v, size_t i) { return i < v.size() ? v[i] : 0; }

void Fill(Nimbo::KVItems& bag, const KVPairItems& items) {
    bag.Clear();
    for (const auto& [k, v] : items.Items()) bag.Set(k, v);
}

// The SDK's bag is filled anew for each event in the same storage, so an event mid-race (a
// progress milestone) allocates nothing; an event reported while one is being handed on (from
// inside the SDK) gets a bag of its own.
Nimbo::KVItems sharedBag;
// A plain flag without a lock, so events have to be reported from one thread.
bool sharedBagBusy = false;

template <class Hand>
void WithBag(const KVPairItems& items, Hand hand) {
    if (sharedBagBusy) {
        Nimbo::KVItems own;
        Fill(own, items);
        hand(own);
        return;
    }
    // The destructor clears the flag even if `hand` throws; otherwise every later event would
    // build its own bag.
    struct Busy {
        Busy() { sharedBagBusy = true; }
        ~Busy() { sharedBagBusy = false; }
    } inUse;
    Fill(sharedBag, items);
    hand(sharedBag);
}

}  // namespace

void SdkMgr::SetPlayerRecord(std::shared_ptr<PlayerRecord> record) { boundRecord = std::move(record); }
void SdkMgr::SetToast(std::function<void(const std::string&)> toast) { toastFn = std::move(toast); }

// The fallback record is stored as the bound one, so its counts last between calls until
// SetPlayerRecord replaces it.
SdkMgr::PlayerRecord& SdkMgr::Record() {
    if (!boundRecord) {
        Log::Warning("SdkMgr: no saved player record bound; advert counters live in memory for this run");
        boundRecord = std::make_shared<MemoryRecord>();
    }
    return *boundRecord;
}

void SdkMgr::Awake() { Log::Debug("<color=yellow>SdkMgr============</color>"); }

void SdkMgr::InitSDK(std::function<void(bool)> cb) {
    // The answer may arrive after this object is gone, so the lambda holds an ObjRef and checks
    // it; `cb` runs either way.
    ObjRef<SdkMgr> self(this);
    Nimbo::NimboSdk::Instance()->InitSdk(
        [self, cb] {
            if (SdkMgr* mgr = self.get()) mgr->sdkAdvert = Ad_Type::PlatformAd;
            if (cb) cb(true);
        },
        nullptr);
}

void SdkMgr::AnswerVideo(bool value) {
    if (videoCallback) {
        // Calls a copy, because the callback may request another video and so overwrite
        // videoCallback while it is still running.
        auto callback = videoCallback;
        callback(value);
    }
}

void SdkMgr::ShowRewardVideoAd(std::function<void(bool)> callback, const std::string& key1) {
    // Stored before anything else, since every path below answers through AnswerVideo.
    videoCallback = std::move(callback);
    KVPairItems click;
    click.Set("ad_click", key1);
    Report("ad", &click);
    if (sdkAdvert == Ad_Type::TestAd) return AnswerVideo(true);
    Nimbo::NimboSdk* sdk = Nimbo::NimboSdk::Instance();
    if (sdk->GetVideoFlag()) {
        ObjRef<SdkMgr> self(this);
        sdk->ShowVideo(
            key1,
            [self, key1] {
                SdkMgr* mgr = self.get();
                if (!mgr) return;
                KVPairItems get;
                get.Set("ad_get", key1);
                mgr->Report("ad", &get);
                mgr->AnswerVideo(true);
            },
            [self] {
                if (SdkMgr* mgr = self.get()) mgr->AnswerVideo(false);
            });
        return;
    }
    AnswerVideo(false);
    if (toastFn)
        toastFn("ad loading...");
    else
        Log::Debug("ad loading...");
}

// The first call ever also sets the "first_inters" user property; the stored preference stops
// later calls from setting it again, whether or not an advert was ready.
bool SdkMgr::ReadyCheck(const std::string& key1) {
    bool ready = Nimbo::NimboSdk::Instance()->GetIntersFlag();
    if (PrefStore::GetInt("first_inters", 0) != 1) {
        PrefStore::SetInt("first_inters", 1);
        KVPairItems prop;
        prop.Set("first_inters", ready ? key1 : std::string());
        SetUserProperty(&prop);
    }
    return ready;
}

void SdkMgr::ShowInterstitialAd(const std::string& key1) {
    if (sdkAdvert == Ad_Type::TestAd) return;
    PlayerRecord& rec = Record();
    Log::Debug("ShowInters :" + std::to_string(rec.interDay_num()) + "," + std::to_string(rec.level()));
    const std::vector<int>& inter = M_Operation::Instance().configs.rc_ad_inter;
    // With rc_ad_inter {1, 3, 2, 5}, adverts are on, the day's first call shows one only at
    // level() 2, later calls skip two and try on the third, and nothing shows once interDay_num
    // reaches 5.
    if (rec.interDay_num() >= At(inter, 3) || At(inter, 0) != 1) return;
    if (rec.dayFristInter()) {
        if (inter_num < At(inter, 2)) {
            ++inter_num;
            return;
        }
        // Reset before the readiness check, so an advert that is not ready costs another full gap
        // of skipped calls.
        inter_num = 0;
        if (ReadyCheck(key1)) {
            Log::Debug("ShowInters=====111");
            ++rec.interDay_num();
            Nimbo::NimboSdk::Instance()->ShowInters(key1, nullptr);
        }
    } else {
        // Set even when no advert shows, so the level condition is tested on one call and later
        // ones follow the gap.
        rec.dayFristInter() = true;
        if (At(inter, 1) == rec.level() + 1 && ReadyCheck(key1)) {
            Log::Debug("ShowInters=====000");
            Nimbo::NimboSdk::Instance()->ShowInters(key1, nullptr);
            ++rec.interDay_num();
        }
    }
    rec.Save();
}

void SdkMgr::SHowBanner() {
    if (sdkAdvert == Ad_Type::TestAd) return;
    PlayerRecord& rec = Record();
    if (rec.level() <= 0) return;
    const std::vector<int>& banner = M_Operation::Instance().configs.rc_ad_banner;
    Log::Debug("ShowBanner :" + std::to_string(At(banner, 0)) + "," + std::to_string(At(banner, 1)) + "," +
              std::to_string(rec.bannerDay_num()));
    if (At(banner, 0) != 1) return;
    // With rc_ad_banner {1, 3}, counts 0, 1 and 2 show a banner and the fourth call does not.
    if (rec.bannerDay_num() < At(banner, 1)) {
        Log::Debug("ShowBanner OK");
        Nimbo::NimboSdk::Instance()->ShowBanner(Nimbo::BannerType::Bottom);
        bannerShowing_ = true;
        ++rec.bannerDay_num();
    }
}

// Tests only the mode and the switch; SHowBanner may still refuse because of the level or the
// day's count.
bool SdkMgr::bannersOn() const {
    return sdkAdvert != Ad_Type::TestAd && At(M_Operation::Instance().configs.rc_ad_banner, 0) == 1;
}

void SdkMgr::HideBanner() {
    Log::Debug("HideBanner");
    bannerShowing_ = false;
    Nimbo::NimboSdk::Instance()->HideBanner();
}

void SdkMgr::Report(const std::string& name, const KVPairItems* kvItems) {
    if (!kvItems) return;
    // The bag is lent for the duration of the call; the next event clears and refills the same
    // storage.
    WithBag(*kvItems, [&](const Nimbo::KVItems& bag) { Nimbo::NimboSdk::Instance()->Track(name, bag, Nimbo::EventLevel::Level_0); });
}

void SdkMgr::SetUserProperty(const KVPairItems* items) {
    if (!items) return;
    WithBag(*items, [](const Nimbo::KVItems& bag) { Nimbo::NimboSdk::Instance()->TrackUserProperty(bag); });
}

void SdkMgr::ShowRewardVideoAd_Test() { Log::Debug("ShowRewardVideoAd_Testvideo==============HasRewardedVideoAd==false"); }

}  // namespace nl
