#pragma once
// The player's region code: chosen once at boot from the device locale, it selects the text
// column and the localised label variants.

#include <array>
#include <string>
#include <string_view>

#include "frame/SingtonMgr.h"

namespace nl {

class MultMgr : public SingtonMgr<MultMgr> {
public:
    /// The codes the game knows, in index order.
    static constexpr std::array<const char*, 13> languageCountry{"US", "ID", "TH", "BR", "JP", "ES", "MX",
                                                                 "AR", "CO", "PE", "CL", "VN", "CN"};
    std::string multiCountry;                 ///< the current code
    std::string getCountry;                   ///< the device locale's country as read at boot
    static inline bool isInit = false;        ///< a code has been applied
    static inline std::string atlasTag = "us";  ///< not read
    /// A code that replaces the locale's choice at boot ("" for none): `--region CODE`.
    static inline std::string forcedCode;
    /// The preference key of the language the player chose in the settings.
    static constexpr const char* kLanguageKey = "LANGUAGE";

    /// Reads the device country (logs "地区=====" + country), picks the code and applies it. A
    /// forced code wins, then the player's saved choice, then the rules over the device locale.
    void Initialize();
    /// The player's choice in the settings: applies `code`, keeps it in the preference store for
    /// the next starts and posts "REST_MULTILINGUAL". False (and nothing changes) for an unknown code.
    bool ChooseLanguage(const std::string& code);
    /// A finishing place in the current language, from the table's patterns place_1, place_2,
    /// place_3 and place_n ("{0}st", "{0}º", "ที่ {0}"); the English ordinal when the table has none.
    static std::string PlaceText(int place);
    /// The table's pattern for `place` ("{0}st"), "" when the table has none.
    static std::string PlacePattern(int place);
    /// One of the thirteen codes (upper case).
    static bool IsCode(std::string_view code);
    /// Applies a code: sets isInit and multiCountry, points the text map at the configuration
    /// root's text table and sets its language (rebuilt only when the code changes).
    /// Does not post "REST_MULTILINGUAL".
    void SetLanguage(const std::string& _language);
    /// The text of `key` in the current language.
    static std::string GetText(const std::string& key);
    /// The current code.
    const std::string& GetLanguage() const { return multiCountry; }
    /// Index of the current code in languageCountry; 0 when absent.
    int GetLanguageIndex() const;
    /// Money text: JP groups the integer part every 5 digits and adds "万"; otherwise groups of 3,
    /// whole from 100000 on, else whole for `zhenshu` or with two decimals.
    std::string ExchangeRateConversion(float num, bool zhenshu) const;

    /// The code for a runtime region, a device language (ISO 639-1, e.g. "es") and a device
    /// country; the first matching rule wins.
    static std::string ChooseCode(std::string_view region, std::string_view language, std::string_view country);
};

}  // namespace nl
