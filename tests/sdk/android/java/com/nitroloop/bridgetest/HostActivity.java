package com.nitroloop.bridgetest;

import java.util.HashMap;
import java.util.Map;

/** Test double of the host SDK's activity: every host method the channel calls, recorded. */
public class HostActivity extends android.app.Activity {
    public static String productInfo = "[{\"id\":\"coins_1\",\"price\":\"$0.99\"}]";
    public static String subInfo = null;
    public static String networkType = "wifi";
    public static String deviceInfo = "{\"gaid\":\"g-1\"}";
    public static boolean euRegion = true;
    public static final Map<String, String> assetPaths = new HashMap<>();

    public void login() { CallLog.record("login", null); }
    public void pay(String payJson) { CallLog.record("pay", payJson); }
    public void reqProductInfo() { CallLog.record("reqProductInfo", null); }
    public String getProductInfo() { CallLog.record("getProductInfo", null); return productInfo; }
    public void reqSubStatus() { CallLog.record("reqSubStatus", null); }
    public String getAllSubInfo() { CallLog.record("getAllSubInfo", null); return subInfo; }
    public void showReviewAlert() { CallLog.record("showReviewAlert", null); }
    public void startAppStore(String packageId) { CallLog.record("startAppStore", packageId); }
    public void track(String eventJson) { CallLog.record("track", eventJson); }
    public void trackUserSet(String propertyJson) { CallLog.record("trackUserSet", propertyJson); }
    public String getNetworkType() { CallLog.record("getNetworkType", null); return networkType; }
    public void reqRemoteConfig() { CallLog.record("reqRemoteConfig", null); }
    public void skipSub() { CallLog.record("skipSub", null); }
    public void openWifiSettings() { CallLog.record("openWifiSettings", null); }
    public void openPhoneSettings() { CallLog.record("openPhoneSettings", null); }
    public void loadSnapshot() { CallLog.record("loadSnapshot", null); }
    public void saveSnapshot(String archiveJson) { CallLog.record("saveSnapshot", archiveJson); }
    public void showPrivacyOptions() { CallLog.record("showPrivacyOptions", null); }
    public boolean isEURegion() { CallLog.record("isEURegion", null); return euRegion; }
    public String getDeviceInfo() { CallLog.record("getDeviceInfo", null); return deviceInfo; }
    public void phoneVibrate(String type) { CallLog.record("phoneVibrate", type); }
    public void requestAssetDelivery(String packName) { CallLog.record("requestAssetDelivery", packName); }
    public String getAssetPath(String packName) { CallLog.record("getAssetPath", packName); return assetPaths.get(packName); }
    public void removePack(String packName) { CallLog.record("removePack", packName); }
    public void cancelPack(String packName) { CallLog.record("cancelPack", packName); }
}
