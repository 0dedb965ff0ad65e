#pragma once
// An alternative text source: the built-in resource "Localization" (a JSON array of objects with
// a "name" and one text property per language).

#include <string>
#include <unordered_map>

namespace nl {

class Localization_JSON {
public:
    /// The language the map was built for.
    static inline std::string _language;
    /// name → text.
    static inline std::unordered_map<std::string, std::string> localDic;

    /// Reads the resource for `language` (logs "没有读取到该多语言文本" when missing or empty).
    static void SetLanguage(const std::string& language);
    /// The text, or `msg` + "  [" + language + "] No text defined" for an unknown name.
    static std::string GetText(const std::string& msg);
};

}  // namespace nl
