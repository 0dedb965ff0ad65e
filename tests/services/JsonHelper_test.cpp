/*
 * Checks JsonHelper in both directions with two sample types, one that writes into any json
 * flavour and one tied to the plain flavour. The remaining tests cover what comes back for absent,
 * broken or mistyped text, and which of those cases are logged.
 */
#include "services/JsonHelper.h"

#include <gtest/gtest.h>

namespace nl {
namespace {

// A saved record whose keys keep the order of its fields (written for any json flavour).
struct Record {
    std::string namer;
    int gem = 100;
    std::vector<int> carValues;

    // Being a template, this also accepts a json flavour that preserves insertion order, which is
    // how the field order survives into the text.
    template <class Json>
    friend void to_json(Json& j, const Record& r) {
        j = Json::object();
        j["namer"] = r.namer;
        j["gem"] = r.gem;
        j["carValues"] = r.carValues;
    }
    template <class Json>
    friend void from_json(const Json& j, Record& r) {
        // The current field value is the fallback, so a missing key leaves the default in place; a
        // key with the wrong type throws instead.
        r.namer = j.value("namer", r.namer);
        r.gem = j.value("gem", r.gem);
        r.carValues = j.value("carValues", r.carValues);
    }
};

// A type that only knows the plain json flavour: keys come out sorted.
struct Plain {
    int b = 1;
    int a = 2;
    friend void to_json(nlohmann::json& j, const Plain& p) { j = nlohmann::json{{"b", p.b}, {"a", p.a}}; }
};

class JsonHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(JsonHelperTest, ObjectsToTextAndBack) {
    const Record record{"zoe", 5, {1, 2}};
    const std::string text = JsonHelper::ToJsonStr(record);
    EXPECT_EQ(text, R"({"namer":"zoe","gem":5,"carValues":[1,2]})");  // the type's key order

    const auto back = JsonHelper::ToObject<Record>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->namer, "zoe");
    EXPECT_EQ(back->carValues, (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonHelper::ToObject<Record>(R"({"namer":"x"})")->gem, 100);  // missing keys keep defaults

    EXPECT_EQ(JsonHelper::ToList<int>("[3,4]"), (std::vector<int>{3, 4}));
    EXPECT_TRUE(JsonHelper::ToList<int>("").empty());
    EXPECT_EQ(JsonHelper::ToJsonStr(nlohmann::json{{"a", 1}}), R"({"a":1})");
    // The keys come out as a, b although to_json lists b first, because the plain flavour sorts
    // them.
    EXPECT_EQ(JsonHelper::ToJsonStr(Plain{}), R"({"a":2,"b":1})");
}

// Separates three cases: empty or blank text gives no value silently, broken syntax logs one
// message, and valid JSON of the wrong shape logs another.
TEST_F(JsonHelperTest, AbsentAndBadTexts) {
    LogCapture log;
    EXPECT_FALSE(JsonHelper::ToObject<Record>("").has_value());
    EXPECT_FALSE(JsonHelper::ToJson("  \n").has_value());
    EXPECT_TRUE(log.Lines().empty());  // absent text is no error

    EXPECT_FALSE(JsonHelper::ToObject<Record>("{\"gem\":").has_value());
    EXPECT_TRUE(log.Contains("not JSON"));
    // This text parses, but reading "many" as an int fails inside from_json, hence the different
    // message.
    EXPECT_FALSE(JsonHelper::ToObject<Record>(R"({"gem":"many"})").has_value());
    EXPECT_TRUE(log.Contains("cannot read the JSON"));
}

TEST_F(JsonHelperTest, ValidityAndJObject) {
    // Only objects and arrays count as valid here: 123 and "x" are legal JSON values yet are
    // expected to be refused.
    const std::pair<const char*, bool> rows[] = {
        {"{}", true},         {" [1, 2] \n", true}, {"{\"a\":1}", true}, {"{", false},
        {"123", false},       {"\"x\"", false},     {"{\"a\":}", false}, {"[1}", false},
        {"", false},
    };
    for (auto [text, valid] : rows) EXPECT_EQ(JsonHelper::IsValidJson(text), valid) << text;

    // The "&nbsp;" is stripped from the text, so "3&nbsp;" reads as "3".
    EXPECT_EQ(JsonHelper::ToJObject(R"({"rc_version":"3&nbsp;","n":1})"), (nlohmann::json{{"rc_version", "3"}, {"n", 1}}));
    // Unreadable text and a non-object root both give an empty object rather than null, so callers
    // can look up keys straight away.
    EXPECT_EQ(JsonHelper::ToJObject("oops"), nlohmann::json::object());
    EXPECT_EQ(JsonHelper::ToJObject("[1]"), nlohmann::json::object());
}

}  // namespace
}  // namespace nl
