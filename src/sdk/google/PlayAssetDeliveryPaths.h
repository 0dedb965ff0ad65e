#pragma once
// Where delivered asset packs live on the device, and the copy of a delivered pack into it.

#include <string>

namespace Nimbo {

class PlayAssetDeliveryPaths {
public:
    /// The persistent data folder + "/pad_assets".
    static std::string RuntimePathRoot();
    /// RuntimePathRoot + "/aa" on the Google channel, otherwise the content store's own folder;
    /// worked out on first use and then kept.
    static const std::string& RuntimePath();

    /// Copies every file below `from`/assets to the same place below `to`, skipping files whose
    /// copy already has the same MD5 digest. A file that would land outside `to` (one not under
    /// `from`/assets, or a target reached through a link) is skipped and logged. Returns the
    /// number of files written.
    static int CopyFolderIfNoExistsOrMD5NoMatch(const std::string& from, const std::string& to);
};

}  // namespace Nimbo
