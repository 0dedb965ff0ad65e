/*
 * Keeps one handler per kind of advert as a function-local static, built on first use and returned
 * by reference, so subscribers and the code raising events share the same object.
 */
#include "sdk/google/NimboADListener.h"

namespace Nimbo {

ADResultHandler& NimboADListener::BannerHandler() {
    // This name starts the handler's log lines.
    static ADResultHandler h("BannerHandler");
    return h;
}
ADResultHandler& NimboADListener::VideoHandler() {
    static ADResultHandler h("VideoHandler");
    return h;
}
ADResultHandler& NimboADListener::InterHandler() {
    static ADResultHandler h("InterHandler");
    return h;
}
ADResultHandler& NimboADListener::BigNativeHandler() {
    static ADResultHandler h("BigNativeHandler");
    return h;
}
ADResultHandler& NimboADListener::FloatIconHandler() {
    static ADResultHandler h("FloatIconHandler");
    return h;
}

}  // namespace Nimbo
