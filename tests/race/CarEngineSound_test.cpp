#include <gtest/gtest.h>

#include "race/CarEngineSound.h"

namespace nl {
namespace {

// The player's engine layers: the low hum at rest, the high one at top speed, and together never
// louder than one hum.
TEST(CarEngineSoundTest, LayersFadeWithSpeedAndAddUpToOne) {
    struct Case {
        float ratio;
        int loudest;  // 0 low, 1 mid, 2 high
    } cases[] = {{0.0f, 0}, {0.05f, 0}, {0.45f, 1}, {0.55f, 1}, {0.95f, 2}, {1.3f, 2}, {-1.0f, 0}};
    for (const Case& c : cases) {
        const auto w = CarEngineSound::LayerWeights(c.ratio);
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f) << c.ratio;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(w[size_t(i)], 0.0f);
            if (i != c.loudest) {
                EXPECT_LE(w[size_t(i)], w[size_t(c.loudest)]) << c.ratio;
            }
        }
    }
}

}  // namespace
}  // namespace nl
