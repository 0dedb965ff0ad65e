#pragma once
// The five named advert result handlers, made at first use and kept for the run.

#include "sdk/google/ADResultHandler.h"

namespace Nimbo {

class NimboADListener {
public:
    static ADResultHandler& BannerHandler();
    static ADResultHandler& VideoHandler();
    static ADResultHandler& InterHandler();
    static ADResultHandler& BigNativeHandler();
    static ADResultHandler& FloatIconHandler();
};

}  // namespace Nimbo
