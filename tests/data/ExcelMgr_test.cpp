/*
 * Checks the configuration tables at two levels. The first tests use small tables and JSON texts
 * made on the spot to fix the lookup, default and error rules. The GameConfig tests then load the
 * real content through ContentStore and ExcelMgr and check that its rows agree with one another:
 * car ids lead to car rows, lists have one entry per star level, and texts exist in every column.
 */
#include "data/ExcelMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/content/ContentStore.h"
#include "platform/headless/Harness.h"

namespace nl {
namespace {

// Rows are found by their id, not by their position. With ids 4, 7, 7 a search for 7 returns the
// row at index 1, whose density is 1, and the second 7 is never reached.
TEST(ExcelDataBase, GetExcelItemFirstMatchInSheetOrderOrNull) {
    LevelExcelData table;
    EXPECT_EQ(table.GetExcelItem(0), nullptr);  // no rows
    table.items.resize(3);
    table.items[0].id = 4;
    table.items[1].id = 7;
    table.items[1].density = 1;
    table.items[2].id = 7;  // duplicate id
    table.items[2].density = 2;
    ASSERT_NE(table.GetExcelItem(7), nullptr);
    EXPECT_FLOAT_EQ(table.GetExcelItem(7)->density, 1);
    EXPECT_EQ(table.GetExcelItem(5), nullptr);
}

// FromJson returns an empty result on failure and puts the path of the bad value in the error
// text. An empty object is valid and yields a complete set of defaults.
TEST(SOCoreSource, DefaultsForMissingKeysAndErrorsNamingThePlace) {
    std::string error;
    auto root = SOCoreSource::FromJson("{}", "core.asset", error);
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(root->gameTotal_SO.maxspeed_limit, 400);
    EXPECT_EQ(root->gameTotal_SO.carExp, (std::vector<int>{2, 2, 1}));
    EXPECT_FLOAT_EQ(root->comConstant.templateSettings.loading_targetPercentage, 0.9f);
    EXPECT_FALSE(root->comConstant.templateSettings.canOpenLoseFocusSave);

    // Indices in the path count from 0: the row holding only an id passes, and the next one,
    // items[1], fails because its upValue is a number.
    EXPECT_FALSE(SOCoreSource::FromJson(R"({"carsExcelData": {"items": [{"id": 0}, {"upValue": 3}]}})", "core.asset", error));
    EXPECT_EQ(error, "core.asset: SOCoreSource.carsExcelData.items[1].upValue: expected an array, got a number");
    // A text row has the columns it names; a named null column is there, with a null text.
    root = SOCoreSource::FromJson(R"({"multilingualExcelData": {"items": [{"dic_key": "a", "us_value": "A", "th_value": null}]}})",
                                  "core.asset", error);
    ASSERT_TRUE(root);
    const MultilingualExcelItem& row = root->multilingualExcelData.items.at(0);
    // Text has three outcomes: a null pointer for a column the row does not name, a pointer to an
    // empty optional for a named null, and a pointer to the text otherwise.
    ASSERT_NE(row.Text(MultilingualExcelItem::ColumnIndex("us_value")), nullptr);
    EXPECT_EQ(*row.Text(MultilingualExcelItem::ColumnIndex("us_value")), "A");
    ASSERT_NE(row.Text(MultilingualExcelItem::ColumnIndex("th_value")), nullptr);
    EXPECT_FALSE(*row.Text(MultilingualExcelItem::ColumnIndex("th_value")));
    EXPECT_EQ(row.Text(MultilingualExcelItem::ColumnIndex("vn_value")), nullptr);
    // The length fits six hex digits, but G is not one, so the colour is refused.
    EXPECT_FALSE(SOCoreSource::FromJson(R"({"gameTotal_SO": {"raceColors": ["#12345G"]}})", "core.asset", error));
    EXPECT_NE(error.find("gameTotal_SO.raceColors[0]"), std::string::npos);
}

/// The game's own configuration root, loaded through the content store.
struct GameConfig : ::testing::Test {
    Harness h;
    void SetUp() override {
        const char* src = std::getenv("NL_SOURCE_DIR");
        // Must come before the path is built, since making a std::string from a null pointer is
        // undefined behaviour.
        ASSERT_NE(src, nullptr);
        ASSERT_TRUE(ContentStore::Initialize(std::string(src) + "/content"));
        ExcelMgr::soCore.reset();
        bool done = false;
        ExcelMgr::Initialize([&] { done = true; });
        // Loading finishes through the callback, so the harness has to keep running until done is
        // set. The callback refers to this local variable, which is why SetUp waits here.
        ASSERT_TRUE(h.WaitUntil([&] { return done; }));
        ASSERT_TRUE(ExcelMgr::soCore);
    }
    // GoogleTest runs this even when an assertion in SetUp has failed, so the shared state is
    // cleared in that case too.
    void TearDown() override {
        ExcelMgr::soCore.reset();
        ContentStore::Reset();
    }
};

TEST_F(GameConfig, CarLinesHaveStarsModelsAndRisingPrices) {
    const SOCoreSource& core = *ExcelMgr::soCore;
    const auto& lines = core.gameTotal_SO.raceUpGrade;
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) {
        const CarsExcelItem* base = core.carsExcelData.GetExcelItem(line.raceID);
        ASSERT_NE(base, nullptr) << line.raceID;
        EXPECT_GE(base->upStar, 3);
        EXPECT_LE(base->upStar, 4);
        // One model per star level means the last star-up finds one as well: with upStar 3 the
        // three star-ups use entries 0, 1 and 2.
        ASSERT_EQ(int(line.upCarID.size()), base->upStar);
        for (int model : line.upCarID) {
            const CarsExcelItem* car = core.carsExcelData.GetExcelItem(model);
            ASSERT_NE(car, nullptr) << model;
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(car->prefab3d.rfind("Assets/QR7740/", 0), 0u);
        }
        for (const auto* prices : {&base->upPrice1, &base->upPrice2, &base->upPrice3}) {
            ASSERT_EQ(int(prices->size()), base->upStar);
            // Starts at 1 because each price is compared with the one before it; equal prices fail
            // too.
            for (size_t s = 1; s < prices->size(); ++s) EXPECT_GT((*prices)[s], (*prices)[s - 1]);
        }
        ASSERT_EQ(int(base->upValue.size()), base->upStar);
        // This is added for each step already bought in a star level, so it must be positive for
        // later steps to cost more.
        EXPECT_GT(base->upPriceCha, 0);
    }
}

TEST_F(GameConfig, LevelsGrowFromOneToFiveOpponentsWithSomeFog) {
    const auto& levels = ExcelMgr::soCore->levelExcelData.items;
    ASSERT_GE(levels.size(), 20u);
    EXPECT_EQ(levels.front().ai.size(), 1u);
    EXPECT_EQ(levels.back().ai.size(), 5u);
    int fog = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Ids equal row positions, so looking a level up by id or by index gives the same row.
        EXPECT_EQ(levels[i].id, int(i));
        if (i > 0) {
            EXPECT_GE(levels[i].ai.size(), levels[i - 1].ai.size());
        }
        for (int car : levels[i].ai) EXPECT_NE(ExcelMgr::soCore->carsExcelData.GetExcelItem(car), nullptr);
        fog += levels[i].isFog;
    }
    EXPECT_GE(fog, 2);
    EXPECT_GE(ExcelMgr::soCore->gameTotal_SO.raceColors.size(), 6u);
}

TEST_F(GameConfig, TextsInEveryRegionsLanguageAndEverySound) {
    std::set<std::string> keys;
    for (const auto& row : ExcelMgr::soCore->multilingualExcelData.items) {
        // insert reports false in second when the key was already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE(keys.insert(row.dic_key).second) << "duplicate key " << row.dic_key;
        for (size_t i = 0; i < MultilingualExcelItem::kColumns.size(); ++i) {
            const std::optional<std::string>* text = row.Text(int(i));
            // Stops here if the row lacks the column, because the next check dereferences the
            // pointer.
            ASSERT_NE(text, nullptr) << row.dic_key << " has no " << MultilingualExcelItem::kColumns[i].name;
            // Two conditions: the column is not null, and its text is not empty.
            EXPECT_TRUE(*text && !(*text)->empty()) << row.dic_key << "." << MultilingualExcelItem::kColumns[i].name;
        }
    }
    EXPECT_GE(keys.size(), 20u);
    const AudioConfig& audio = ExcelMgr::soCore->audioConfig;
    for (const char* name : {"000_game_bg", "001_upgrade_bg", "005_crash_death", "007_finish", "008_win", "009_inupgrade",
                             "010_upgrade", "011_click", "012_buy", "016_dududu", "017_nos", "PopupOpen",
                             "PopupCloseButton", "Button"}) {
        // Looked up by the name alone; the address checked below is that name between a fixed
        // folder and ".wav".
        const AudioDataConfig* s = audio.Find(name);
        ASSERT_NE(s, nullptr) << name;
        // The clips themselves come with the sound tools; their addresses are fixed here.
        EXPECT_EQ(s->abName, std::string("Assets/QR7740/Sounds/") + name + ".wav");
    }
}

}  // namespace
}  // namespace nl
