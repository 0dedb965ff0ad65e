#pragma once
// Build facts derived from the configured channel.

namespace Nimbo {

class CommonTool {
public:
    /// True for an overseas build: Google, IOSOverseas, QLMGoogle and IOS_MOLT_Sea always; Vek and
    /// Android_Light when the store channel is HuaWei_Sea; no other channel. Logged through NimboSdk::Log.
    static bool IsSeaApp();
};

}  // namespace Nimbo
