/*
 * Converts the common record to JSON and back from saved text. Fields are read one by one through
 * a RecordReader, so a bad value costs only its own field, and members without a field travel
 * through unknown to the next save.
 */
#include "data/Common_Data.h"

#include "data/RecordReader.h"

namespace nl {

nlohmann::ordered_json Common_Data::ToJson() const {
    nlohmann::ordered_json j;
    j["firstUserGame"] = firstUserGame;
    // An absent login day is saved as null, so the key is there even before the first login.
    j["loginDay"] = loginDay ? nlohmann::ordered_json(*loginDay) : nlohmann::ordered_json(nullptr);
    j["isComment"] = isComment;
    // The spelling is part of the saved format; FromText looks for the same key.
    j["isComment_Fisrt"] = isComment_Fisrt;
    j["guide"] = guide;
    j["unlock_1"] = unlock_1;
    j["unlock_2"] = unlock_2;
    j["unlock_3"] = unlock_3;
    j["unlock_4"] = unlock_4;
    j["unlock_5"] = unlock_5;
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        if (!j.contains(it.key())) j[it.key()] = it.value();
    return j;
}

std::optional<Common_Data> Common_Data::FromText(const std::string& text, std::string& error,
                                                std::vector<std::string>* problems) {
    std::optional<RecordReader> reader = RecordReader::Open(text, error);
    if (!reader) return std::nullopt;
    RecordReader& r = *reader;
    Common_Data d;
    r.Bool("firstUserGame", d.firstUserGame);
    r.OptString("loginDay", d.loginDay);
    r.Bool("isComment", d.isComment);
    r.Bool("isComment_Fisrt", d.isComment_Fisrt);
    r.Int("guide", d.guide);
    r.Bool("unlock_1", d.unlock_1);
    r.Bool("unlock_2", d.unlock_2);
    r.Bool("unlock_3", d.unlock_3);
    r.Bool("unlock_4", d.unlock_4);
    r.Bool("unlock_5", d.unlock_5);
    d.unknown = r.Unknown();
    // Appended, so entries the caller has already collected stay.
    if (problems) problems->insert(problems->end(), r.problems.begin(), r.problems.end());
    return d;
}

}  // namespace nl
