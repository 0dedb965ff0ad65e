/*
 * Converts the common record to JSON and parses it back from saved text. Parsing works on a fresh
 * default record and gives it out only when every present key had a usable type, so one bad value
 * rejects the whole text and the caller receives the reason in the error string.
 */
#include "data/Common_Data.h"

#include "data/SafeInt.h"

namespace nl {

nlohmann::ordered_json Common_Data::ToJson() const {
    nlohmann::ordered_json j;
    j["firstUserGame"] = firstUserGame;
    j["loginDay"] = loginDay ? nlohmann::ordered_json(*loginDay) : nlohmann::ordered_json(nullptr);
    j["isComment"] = isComment;
    j["isComment_Fisrt"] = isComment_Fisrt;
    j["guide"] = guide;
    j["unlock_1"] = unlock_1;
    j["unlock_2"] = unlock_2;
    j["unlock_3"] = unlock_3;
    j["unlock_4"] = unlock_4;
    j["unlock_5"] = unlock_5;
    return j;
}

std::optional<Common_Data> Common_Data::FromText(const std::string& text, std::string& error) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Common_Data d;
    try {
        auto get = [&](const char* key, auto& field) {
            // A null counts as a missing key, so the field keeps its default instead of making
            // get() throw.
            auto it = j.find(key);
            if (it != j.end() && !it->is_null()) field = it->get<std::decay_t<decltype(field)>>();
        };
        get("firstUserGame", d.firstUserGame);
        // Handled apart from the other fields because null is a real value here: it means no login
        // has been recorded yet.
        if (auto it = j.find("loginDay"); it != j.end())
            d.loginDay = it->is_null() ? std::nullopt : std::optional<std::string>(it->get<std::string>());
        get("isComment", d.isComment);
        get("isComment_Fisrt", d.isComment_Fisrt);
        if (auto it = j.find("guide"); it != j.end() && !it->is_null()) {
            bool changed = false;
            if (!SafeInt::FromJson(*it, d.guide, changed))
                throw nlohmann::json::type_error::create(302, "guide must be a number", &*it);
        }
        get("unlock_1", d.unlock_1);
        get("unlock_2", d.unlock_2);
        get("unlock_3", d.unlock_3);
        get("unlock_4", d.unlock_4);
        get("unlock_5", d.unlock_5);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return d;
}

}  // namespace nl
