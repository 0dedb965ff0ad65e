#pragma once
// The game's thin layer over the SDK facade: when adverts may show (interstitial and banner quotas
// from the remote config and the day's counters in the saved player record), rewarded videos with
// one yes/no answer per request, and the game's key/value bags as SDK events and user properties.
//
// The saved counters are reached through a PlayerRecord bound by the data layer; the toast of the
// view manager through a toast function. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "frame/SingtonObjMgr.h"
#include "services/Ad_Type.h"
#include "services/KVPairItems.h"

namespace nl {

class SdkMgr : public SingtonObjMgr<SdkMgr> {
public:
    /// The saved player record's advert counters (Player_Data) and its save.
    class PlayerRecord {
    public:
        virtual ~PlayerRecord() = default;
        /// Interstitials shown today.
        virtual int& interDay_num() = 0;
        /// The first interstitial occasion of the day has passed.
        virtual bool& dayFristInter() = 0;
        /// Banner shows today.
        virtual int& bannerDay_num() = 0;
        /// The player's 0-based level.
        virtual int level() const = 0;
        /// Saves the record ("PLAYER").
        virtual void Save() = 0;
    };

    /// `TestAd` answers every rewarded video with true and shows no interstitial or banner.
    Ad_Type sdkAdvert = Ad_Type::PlatformAd;
    /// The answer target of the rewarded video in progress; a new request replaces it.
    std::function<void(bool)> videoCallback;
    /// Interstitial occasions skipped since the last one shown (not saved).
    int inter_num = 0;
    /// Present for the interstitial's close; not used.
    std::function<void()> interstitialCallback;

    /// Binds the saved counters (the data layer does it at boot). Without one, counters live in
    /// memory for the run.
    static void SetPlayerRecord(std::shared_ptr<PlayerRecord> record);
    /// How "ad loading..." is shown (the view manager's toast). Without one it is only logged.
    static void SetToast(std::function<void(const std::string&)> toast);

    /// Starts the SDK; `cb(true)` once it reports success (never on failure).
    void InitSDK(std::function<void(bool)> cb);
    void SetAdvert(Ad_Type t) { sdkAdvert = t; }
    /// A rewarded video for placement `key1`; `callback(bool)` once per request that reaches an answer.
    void ShowRewardVideoAd(std::function<void(bool)> callback, const std::string& key1);
    /// An interstitial occasion at placement `key1`.
    void ShowInterstitialAd(const std::string& key1);
    void SHowBanner();
    void HideBanner();
    /// A bottom banner is up: asked for by SHowBanner and not hidden since. Screens keep their
    /// buttons out of its strip meanwhile (BannerSafeArea).
    bool bannerShowing() const { return bannerShowing_; }
    /// Banners are on for this run (the remote config enables them and adverts are not test
    /// adverts): screens keep the banner's strip free whether or not one shows at the moment,
    /// so their buttons do not move when a banner comes or goes.
    bool bannersOn() const;
    /// Sends event `name` with a copy of the bag (nothing without a bag).
    void Report(const std::string& name, const KVPairItems* kvItems);
    /// Sets analytics user properties from the bag.
    void SetUserProperty(const KVPairItems* items);
    void CustomLog(const std::string&, const KVPairItems*, const std::string&) {}
    void MoreGame() {}
    void ShowRewardVideoAd_Test();

    void Awake() override;

private:
    void AnswerVideo(bool value);
    bool ReadyCheck(const std::string& key1);
    PlayerRecord& Record();

    bool bannerShowing_ = false;
};

}  // namespace nl
