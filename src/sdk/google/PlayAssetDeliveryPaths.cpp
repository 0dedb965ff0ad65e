/*
 * Mirrors the files of a delivered asset pack into a runtime folder and works out where that
 * folder is. The copy walks the source tree, maps each regular file under its assets folder to a
 * target path, and passes it through three gates in turn: the right prefix, a target that stays
 * inside the destination, and a digest that differs. A file that fails a gate is skipped and the
 * walk goes on, so one bad entry does not stop the rest of the pack.
 */
#include "sdk/google/PlayAssetDeliveryPaths.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/net/Md5.h"
#include "sdk/AppConfig.h"
#include "sdk/NimboSdk.h"

namespace Nimbo {
namespace fs = std::filesystem;
namespace {

// Gives source paths one separator, so the prefix test and the substr below can work on plain
// text.
std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// A missing copy answers false before anything is hashed. A digest that cannot be had also counts
// as different, so the file is copied again instead of being taken as up to date.
bool SameDigest(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (!fs::exists(b, ec)) return false;
    auto da = nl::Md5::OfFile(a), db = nl::Md5::OfFile(b);
    return da && db && *da == *db;
}

// True when `path` (whose parents may not exist yet) stays inside `root` once links are resolved.
bool Inside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // The path is inside when all parts of the root match and at least one part is left over:
    // /d/pad/x is inside /d/pad, /d/pad itself is not, and neither is /d/pad2/x, because whole
    // parts are compared and not characters.
    auto [rEnd, pIt] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
    return rEnd == r.end() && pIt != p.end();
}

}  // namespace

std::string PlayAssetDeliveryPaths::RuntimePathRoot() { return NimboSdk::PersistentDataPath() + "/pad_assets"; }

const std::string& PlayAssetDeliveryPaths::RuntimePath() {
    // The channel and data folder are read at the first call only; a change after that is not
    // seen.
    static const std::string path =
        AppConfig::CHANNEL() == AppChannel::QLMGoogle ? RuntimePathRoot() + "/aa" : nl::ContentStore::Root();
    return path;
}

int PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch(const std::string& from, const std::string& to) {
    NimboSdk::Log("[PAD][CopyFolderIfNoExistsOrMD5NoMatch]" + from + " " + to);
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return 0;
    const std::string prefix = Slashes(from) + "/assets";
    int written = 0;
    fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The slash after the prefix keeps out siblings such as /p/assets2/a.png, which would pass
        // a test for /p/assets alone.
        const std::string source = Slashes(it->path().string());
        // Only files below from/assets have a place in the target folder.
        if (source.rfind(prefix + "/", 0) != 0) {
            nl::Log::Warning("[PAD] skipped " + source + ": not below " + prefix + ", it has no place in " + to);
            continue;
        }
        // With from = /p the prefix is /p/assets, so /p/assets/img/a.png leaves /img/a.png to
        // append to the target folder.
        const std::string target = to + source.substr(prefix.size());
        // Inside follows links, so a link pointing to another file within the folder would pass
        // it; the second test refuses such a target, as the copy would write through the link.
        if (!Inside(to, target) || fs::is_symlink(fs::symlink_status(target, ec))) {
            nl::Log::Warning("[PAD] skipped " + source + ": " + target + " would be written outside " + to);
            continue;
        }
        if (SameDigest(source, target)) {
            NimboSdk::Log("[PAD][文件一致，跳过复制]from：" + source + " to:" + target);
            continue;
        }
        // Copy errors get their own code, apart from the one that steers the walk. A failed folder
        // creation is not tested here because copy_file then fails too and reports it.
        std::error_code io;
        fs::create_directories(fs::path(target).parent_path(), io);
        NimboSdk::Log("[PAD][复制文件]从 " + source + " 到 " + target);
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, io);
        if (io)
            nl::Log::Warning("[PAD] cannot copy " + source + " to " + target + ": " + io.message());
        else
            ++written;
    }
    if (ec) nl::Log::Warning("[PAD] cannot read the pack folder " + from + ": " + ec.message());
    return written;
}

}  // namespace Nimbo
