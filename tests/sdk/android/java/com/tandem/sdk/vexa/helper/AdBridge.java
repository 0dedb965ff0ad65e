package com.tandem.sdk.vexa.helper;

import com.nitroloop.bridgetest.CallLog;

/** Test double of the host SDK's ad bridge: the singleton and every advert method, recorded. */
public class AdBridge {
    private static AdBridge instance;
    public static boolean rewardReady = true;
    public static boolean templateReady = false;
    public static boolean nativeReady = true;
    public static boolean patchReady = false;
    public static boolean rewardIntersReady = true;

    public static synchronized AdBridge getInstance() {
        CallLog.record("getInstance", null);
        if (instance == null) instance = new AdBridge();
        return instance;
    }

    public void showBannerAd() { CallLog.record("showBannerAd", null); }
    public void hideBannerAd() { CallLog.record("hideBannerAd", null); }
    public void showInterstitialAd(String scene) { CallLog.record("showInterstitialAd", scene); }
    public boolean isRewardFlag() { CallLog.record("isRewardFlag", null); return rewardReady; }
    public void showRewardAd(String scene) { CallLog.record("showRewardAd", scene); }
    public boolean isTemplateFlag() { CallLog.record("isTemplateFlag", null); return templateReady; }
    public void showTemplateAd(String scene) { CallLog.record("showTemplateAd", scene); }
    public void hideTemplateAd() { CallLog.record("hideTemplateAd", null); }
    public boolean isNativeFlag() { CallLog.record("isNativeFlag", null); return nativeReady; }
    public void showNativeAd(String scene) { CallLog.record("showNativeAd", scene); }
    public void hideNativeAd() { CallLog.record("hideNativeAd", null); }
    public boolean getPatchFlag() { CallLog.record("getPatchFlag", null); return patchReady; }
    public void showPatchAd(String patchJson) { CallLog.record("showPatchAd", patchJson); }
    public void hidePatchAd() { CallLog.record("hidePatchAd", null); }
    public void showRewardInterstitialAd(String scene) { CallLog.record("showRewardInterstitialAd", scene); }
    public boolean isRewardIntersFlag() { CallLog.record("isRewardIntersFlag", null); return rewardIntersReady; }
}
