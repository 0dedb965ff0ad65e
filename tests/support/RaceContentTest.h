#pragma once
// A race test's fixture: the generated levels and cars loaded once per test, the test channel's
// configuration set, and the log kept off the terminal.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "world/RaceContent.h"

namespace nl::test {

class RaceContentTest : public ::testing::Test {
protected:
    RaceContent content;
    void SetUp() override {
        Log::SetEcho(false);
        Nimbo::AppConfigAsset channel;
        channel.CHANNEL = Nimbo::AppChannel::Test;
        Nimbo::AppConfig::SetAsset(channel);
        std::string error;
        ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    }
};

}  // namespace nl::test
