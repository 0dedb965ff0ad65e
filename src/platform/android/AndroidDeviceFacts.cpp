/*
 * Asks the current activity for device facts through JNI and passes what it learns to DeviceInfo
 * and Vibration. Apply is the step that publishes: it runs the queries in turn, and a query
 * without an answer leaves its DeviceInfo setting untouched. Plain getters are chained through
 * JavaObject, while the memory and vibrator queries drop to raw JNI because their Java methods
 * take an object or a long array, which JavaObject's calls do not carry. A JavaError raised on the
 * way ends inside the query as none or false.
 */
#include "platform/android/AndroidDeviceFacts.h"

#include <algorithm>

#include "platform/android/EnginePlayer.h"
#include "platform/android/JniLocalFrame.h"
#include "platform/audio/Vibration.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"

namespace nl {

std::optional<AndroidDeviceFacts::Locale> AndroidDeviceFacts::CurrentLocale() {
    auto activity = EnginePlayer::CurrentActivity();
    if (!activity) return std::nullopt;
    try {
        auto resources = activity->CallObject("getResources", "()Landroid/content/res/Resources;");
        // CallObject hands back a wrapper even for a Java null, so `*resources` tests the object
        // inside it. From here on the pointer itself may be null too, because a skipped step
        // yields nullptr, so it is tested first.
        auto configuration = *resources ? resources->CallObject("getConfiguration", "()Landroid/content/res/Configuration;") : nullptr;
        auto locale = configuration && *configuration ? configuration->GetObjectField("locale", "Ljava/util/Locale;") : nullptr;
        if (!locale || !*locale) {
            Log::Error("AndroidDeviceFacts: the activity's configuration has no locale");
            return std::nullopt;
        }
        Locale out;
        out.language = locale->CallString("getLanguage", "()Ljava/lang/String;").value_or("");
        out.country = locale->CallString("getCountry", "()Ljava/lang/String;").value_or("");
        return out;
    } catch (const JavaError&) {
        return std::nullopt;  // logged where it was raised
    }
}

std::optional<int> AndroidDeviceFacts::TotalMemoryMb() {
    auto activity = EnginePlayer::CurrentActivity();
    JNIEnv* env = JniRuntime::Env();
    if (!activity || !env) return std::nullopt;
    try {
        auto manager = activity->CallObject("getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", "activity");
        if (!*manager) {
            Log::Error("AndroidDeviceFacts: no activity manager");
            return std::nullopt;
        }
        // Frees the raw local references made below on return and on throw alike. `manager` is a
        // global reference and `infoClass` a cached one, so neither is affected by the frame.
        JniLocalFrame frame(env);
        jclass infoClass = JniRuntime::FindClass(env, "android/app/ActivityManager$MemoryInfo");
        if (!infoClass) return std::nullopt;
        jmethodID make = env->GetMethodID(infoClass, "<init>", "()V");
        JniRuntime::ThrowIfPending(env, "ActivityManager.MemoryInfo()");
        // getMemoryInfo returns nothing and fills an object that the caller supplies, so an empty
        // MemoryInfo is constructed first.
        jobject info = env->NewObject(infoClass, make);
        JniRuntime::ThrowIfPending(env, "ActivityManager.MemoryInfo()");
        jclass managerClass = env->GetObjectClass(manager->get());
        jmethodID getInfo = env->GetMethodID(managerClass, "getMemoryInfo", "(Landroid/app/ActivityManager$MemoryInfo;)V");
        JniRuntime::ThrowIfPending(env, "getMemoryInfo");
        env->CallVoidMethod(manager->get(), getInfo, info);
        JniRuntime::ThrowIfPending(env, "getMemoryInfo");
        jfieldID total = env->GetFieldID(infoClass, "totalMem", "J");
        JniRuntime::ThrowIfPending(env, "MemoryInfo.totalMem");
        const jlong bytes = env->GetLongField(info, total);
        if (bytes <= 0) return std::nullopt;
        // Whole mebibytes, rounded down: 4,000,000,000 bytes give 3814.
        return static_cast<int>(bytes / (1024 * 1024));
    } catch (const JavaError&) {
        return std::nullopt;
    }
}

std::optional<AndroidDeviceFacts::Insets> AndroidDeviceFacts::CutoutInsets() {
    auto activity = EnginePlayer::CurrentActivity();
    if (!activity) return std::nullopt;
    try {
        auto window = activity->CallObject("getWindow", "()Landroid/view/Window;");
        auto decor = *window ? window->CallObject("getDecorView", "()Landroid/view/View;") : nullptr;
        auto insets = decor && *decor ? decor->CallObject("getRootWindowInsets", "()Landroid/view/WindowInsets;") : nullptr;
        if (!insets || !*insets) return std::nullopt;  // not attached yet
        // On an Android whose WindowInsets lacks this method the lookup throws JavaError, so the
        // answer is none rather than four zeros.
        auto cutout = insets->CallObject("getDisplayCutout", "()Landroid/view/DisplayCutout;");
        Insets out;
        if (*cutout) {
            out.left = cutout->CallInt("getSafeInsetLeft", "()I");
            out.top = cutout->CallInt("getSafeInsetTop", "()I");
            out.right = cutout->CallInt("getSafeInsetRight", "()I");
            out.bottom = cutout->CallInt("getSafeInsetBottom", "()I");
        }
        return out;
    } catch (const JavaError&) {
        return std::nullopt;
    }
}

void AndroidDeviceFacts::ApplySafeArea(int width, int height) {
    const auto insets = CutoutInsets();
    // None means the insets are unknown, so the safe area already set stays; all-zero insets do go
    // on and set the full screen.
    if (!insets) return;
    DeviceInfo::Area area;
    area.x = float(insets->left);
    // The area's origin is at the bottom left, so y starts at the bottom inset and the top inset
    // only shortens the height. A 2400 × 1080 screen with a left inset of 80 gives x 80, y 0,
    // width 2320, height 1080.
    area.y = float(insets->bottom);
    // Clamped at 0 so that insets larger than the given size cannot produce a negative extent.
    area.width = float(std::max(0, width - insets->left - insets->right));
    area.height = float(std::max(0, height - insets->top - insets->bottom));
    DeviceInfo::SetSafeArea(area);
}

bool AndroidDeviceFacts::Vibrate(const std::vector<long long>& patternMs) {
    auto activity = EnginePlayer::CurrentActivity();
    JNIEnv* env = JniRuntime::Env();
    if (!activity || !env) return false;
    try {
        auto vibrator = activity->CallObject("getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", "vibrator");
        if (!*vibrator) {
            Log::Error("AndroidDeviceFacts: no vibrator");
            return false;
        }
        JniLocalFrame frame(env);
        const auto count = static_cast<jsize>(patternMs.size());
        jlongArray pattern = env->NewLongArray(count);
        JniRuntime::ThrowIfPending(env, "vibrate pattern");
        // jlong need not be the same type as long long, even at equal width, so the values are
        // converted into a jlong buffer that JNI can copy from.
        std::vector<jlong> values(patternMs.begin(), patternMs.end());
        env->SetLongArrayRegion(pattern, 0, count, values.data());
        jclass vibratorClass = env->GetObjectClass(vibrator->get());
        // Vibrator overloads vibrate; this signature picks the form with a long array and a repeat
        // index. The index -1 passed below plays the pattern once.
        jmethodID vibrate = env->GetMethodID(vibratorClass, "vibrate", "([JI)V");
        JniRuntime::ThrowIfPending(env, "Vibrator.vibrate");
        env->CallVoidMethod(vibrator->get(), vibrate, pattern, jint(-1));
        JniRuntime::ThrowIfPending(env, "Vibrator.vibrate");
        return true;
    } catch (const JavaError&) {
        return false;
    }
}

void AndroidDeviceFacts::Apply() {
    if (auto locale = CurrentLocale()) {
        // An empty language becomes "en" while the country is kept as read. The log line below
        // shows the language before this substitution.
        DeviceInfo::SetLocale({locale->language.empty() ? "en" : locale->language, locale->country});
        Log::Info("AndroidDeviceFacts: locale " + locale->language + "_" + locale->country);
    }
    if (auto memory = TotalMemoryMb()) DeviceInfo::SetSystemMemorySize(*memory);
    // Skipped while either dimension is still 0, since the area is computed from the full size;
    // ApplySafeArea can be called later with the real one.
    if (DeviceInfo::ScreenWidth() > 0 && DeviceInfo::ScreenHeight() > 0)
        ApplySafeArea(DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight());
    // The motor captures no activity: Vibrate looks up the current one at each call, so it follows
    // a change of activity.
    Vibration::SetMotor([](const std::vector<long long>& patternMs) { return Vibrate(patternMs); });
}

}  // namespace nl
