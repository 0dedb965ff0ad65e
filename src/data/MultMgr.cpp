/*
 * Settles which region code is in force and passes it to the text map. At boot the code comes from
 * the locale rules unless a forced or saved code replaces it; later a choice in the settings takes
 * the same path through SetLanguage, then is saved and announced. Finishing places and money texts
 * depend on the code applied last, so they need SetLanguage to have run first.
 */
#include "data/MultMgr.h"

#include <cctype>

#include "data/ExcelMgr.h"
#include "data/Localization_SO.h"
#include "platform/core/Log.h"
#include "frame/MPI.h"
#include "platform/device/DeviceInfo.h"
#include "platform/prefs/PrefStore.h"
#include "services/Util.h"

namespace nl {

namespace {

/// Equal ignoring case (codes match in upper- or lower-case form).
bool Is(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::string MultMgr::ChooseCode(std::string_view region, std::string_view language, std::string_view country) {
    // The order of the rules matters: region and language are tested together, so region "BR" with
    // language "es" gives "BR" and does not reach the Spanish rule below.
    if (Is(region, "ID") || Is(language, "id") || Is(language, "in")) return "ID";  // "in": the old Indonesian code
    if (Is(region, "TH") || Is(language, "th")) return "TH";
    if (Is(region, "BR") || Is(language, "pt")) return "BR";
    if (Is(region, "JP") || Is(language, "ja")) return "JP";
    if (Is(language, "es")) {
        // Spanish is split by country: "MX" gives "MX", while a country outside this list, such as
        // "UY", falls back to "US".
        for (const char* c : {"ES", "MX", "AR", "CO", "PE", "CL"})
            if (Is(country, c)) return c;
        return "US";
    }
    if (Is(language, "vi")) return "VN";
    if (Is(language, "zh")) return "CN";
    return "US";
}

bool MultMgr::IsCode(std::string_view code) {
    for (const char* c : languageCountry)
        if (code == c) return true;
    return false;
}

void MultMgr::Initialize() {
    getCountry = DeviceInfo::Region();
    Log::Debug("地区=====" + getCountry);
    const std::string language = DeviceInfo::Language();
    std::string code = ChooseCode(DeviceInfo::Region(), language, getCountry);
    std::string from = "the locale (language \"" + language + "\", country \"" + getCountry + "\")";
    const std::string saved = PrefStore::GetString(kLanguageKey, "");
    // A forced code holds for this run only: it is not written to the store, so the saved choice
    // is back at the next start without it.
    if (!forcedCode.empty()) {
        code = forcedCode;
        from = "--region";
    } else if (IsCode(saved)) {
        code = saved;
        from = "the player's choice in the settings";
    } else if (!saved.empty()) {
        Log::Warning("the saved language \"" + saved + "\" is no region code; using " + code + " from " + from);
    }
    Log::Info("region code " + code + " from " + from);
    SetLanguage(code);
}

bool MultMgr::ChooseLanguage(const std::string& code) {
    if (!IsCode(code)) {
        Log::Warning("no language for the region code \"" + code + "\"");
        return false;
    }
    SetLanguage(code);
    PrefStore::SetString(kLanguageKey, code);
    PrefStore::Save();
    // Posted after the text map has been rebuilt, because listeners fetch their texts again on
    // this message and would otherwise get the old language.
    MPI::Instance().DisPatch("REST_MULTILINGUAL");
    return true;
}

void MultMgr::SetLanguage(const std::string& _language) {
    isInit = true;
    multiCountry = _language;
    if (ExcelMgr::soCore)
        Localization_SO::multi_data = std::shared_ptr<const MultilingualExcelData>(ExcelMgr::soCore, &ExcelMgr::soCore->multilingualExcelData);
    else
        Localization_SO::multi_data.reset();
    Localization_SO::SetLanguage(_language);
}

std::string MultMgr::PlacePattern(int place) {
    const char* key = place == 1 ? "place_1" : place == 2 ? "place_2" : place == 3 ? "place_3" : "place_n";
    // Looks in the map directly because GetText answers an unknown key with a non-empty notice,
    // which would keep PlaceText from falling back to the English ordinal.
    const auto it = Localization_SO::localDic.find(key);
    return it == Localization_SO::localDic.end() ? std::string() : it->second.value_or(std::string());
}

std::string MultMgr::PlaceText(int place) {
    std::string pattern = PlacePattern(place);
    if (pattern.empty()) {
        // The last two digits are tested first because 11 to 13 take "th": 112 gives 12 and so
        // "112th", while 22 goes on to its last digit and gives "22nd".
        const int tens = place % 100;
        pattern = tens >= 11 && tens <= 13 ? "{0}th" : place % 10 == 1 ? "{0}st" : place % 10 == 2 ? "{0}nd" : place % 10 == 3 ? "{0}rd" : "{0}th";
    }
    if (const size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, std::to_string(place));
    return pattern;
}

std::string MultMgr::GetText(const std::string& key) { return Localization_SO::GetText(key); }

int MultMgr::GetLanguageIndex() const {
    for (size_t i = 0; i < languageCountry.size(); ++i)
        if (multiCountry == languageCountry[i]) return int(i);
    return 0;
}

std::string MultMgr::ExchangeRateConversion(float num, bool zhenshu) const {
    const double m = num;
    // Returns before the other rules, so neither `zhenshu` nor the 100000 limit affects the
    // Japanese form.
    if (multiCountry == "JP") return Util::SeparateMoney(m, true, 5) + "万";
    if (m >= 100000) return Util::SeparateMoney(m, true, 3);
    return Util::SeparateMoney(m, zhenshu, 3);
}

}  // namespace nl
