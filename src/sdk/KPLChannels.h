#pragma once
// Platform channel ids per channel (built-in resource "NimboVexaTool/KPLChannels").

namespace Nimbo {

class KPLChannels {
public:
    int ByteDanceChannelID = -1;
    int DouyinKWAXChannelID = -1;
    int WechatChannelID = -1;
    int WechatKWAXChannelID = -1;
    int WechatASCChannelID = -1;
    int OppoChannelID = -1;
    int OppoASCChannelID = -1;
    int OppoKWAXChannelID = -1;
    int VivoChannelID = -1;
    int VivoASCChannelID = -1;
    int VivoKWAXChannelID = -1;

    /// The platform channel id of the configured channel; -1 when the asset is missing or the
    /// channel has none. The asset is loaded on first use and kept.
    static int GetChannelID();
    /// Forgets the loaded asset (tests).
    static void Reload();
};

}  // namespace Nimbo
