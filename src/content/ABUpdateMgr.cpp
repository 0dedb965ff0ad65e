/*
 * Brings a package folder in line with a server list through coroutines that await one another.
 * CheckUpdateRoutine leads: it fetches the server's list under a temporary name, parses it into
 * remoteABInfo, has LocalCompareRoutine fill localABInfo, turns the difference into downLoadList
 * and passes control to DownLoadABFileRoutine. These containers are members shared by the steps,
 * so order matters: the download step takes its names from the list and its digests from
 * remoteABInfo. Results come back through bool callbacks that set locals of the awaiting routine.
 */
#include "content/ABUpdateMgr.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "content/ContentSettings.h"
#include "content/FileStreamIO_Static.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequestScope.h"

namespace nl {
namespace {

using Files = FileStreamIO_Static;

// Percent-encodes each byte outside the unreserved URL set: "a b" becomes "a%20b", as the space
// 0x20 splits into the digits 2 and 0. The loop variable is unsigned so that bytes from 0x80 up,
// as in UTF-8 names, do not give a negative index into the digit table. A slash survives only with
// keepSlash, which suits folders but not single names.
std::string Escape(std::string_view text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~' || (keepSlash && c == '/');
        if (plain) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// "file:///" + folder + "/" + name, with the folder made absolute and escaped for the URL.
std::string LocalFileUrl(const std::string& folder, const std::string& name) {
    std::error_code ec;
    std::string abs = std::filesystem::absolute(folder, ec).lexically_normal().generic_string();
    if (ec) abs = folder;
    while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
    size_t lead = abs.find_first_not_of('/');
    std::string rest = lead == std::string::npos ? std::string() : abs.substr(lead);
    return "file:///" + Escape(rest, true) + (rest.empty() ? "" : "/") + Escape(name, false);
}

std::string Trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

ABUpdateMgr& ABUpdateMgr::Instance() {
    if (!instance) {
        GameObject* go = GameObject::Create("ABUpdateMgr");
        DontDestroyOnLoad(go);
        instance = go->AddComponent<ABUpdateMgr>();
    }
    return *instance;
}

ABUpdateMgr::ABUpdateMgr()
    : serverIP(ContentSettings::AssetBundleServerUrl()),
      platformName(ContentSettings::AssetBundlePlatform()),
      persistentDataPath(ContentSettings::PersistentDataPath()),
      streamingAssetsPath(ContentSettings::StreamingAssetsPath()) {}

void ABUpdateMgr::OnDestroy() {
    // Only the registered manager clears the pointer; destroying another instance leaves it alone.
    if (instance == this) instance = nullptr;
}

std::string ABUpdateMgr::ServerFileUrl(const std::string& fileName) const {
    return serverIP + "/testAB/" + platformName + "/" + Escape(fileName, false);
}

bool ABUpdateMgr::IsChecking() const { return check_ && check_.IsRunning(); }

// Entries collect in a local map that replaces infoDic only after the last one passes, so one bad
// entry rejects the whole text. For example, "a.ab 10 x|b.ab 20 y" yields two entries. A trailing
// "|" leaves an empty last entry, which fails the field check.
bool ABUpdateMgr::GetRemoteABCompareFileInfo(const std::string& info, std::map<std::string, ABInfo>& infoDic) {
    std::string text = Trimmed(info);
    if (text.empty()) {
        Log::Error("ABUpdateMgr: the compare text is empty");
        return false;
    }
    std::map<std::string, ABInfo> parsed;
    size_t start = 0;
    for (int index = 1;; ++index) {
        size_t bar = text.find('|', start);
        std::string entry = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        auto fail = [&](const std::string& why) {
            Log::Error("ABUpdateMgr: compare entry " + std::to_string(index) + " " + Files::Quoted(entry) + " " + why);
            return false;
        };
        std::vector<std::string> fields;
        // Splits at each single space without merging runs: "a.ab  10 x" with two spaces gives
        // four fields, one of them empty, and is refused.
        for (size_t p = 0;;) {
            size_t sp = entry.find(' ', p);
            fields.push_back(entry.substr(p, sp == std::string::npos ? std::string::npos : sp - p));
            if (sp == std::string::npos) break;
            p = sp + 1;
        }
        if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || fields[2].empty())
            return fail("does not have the three fields \"name size md5\"");
        const std::string& name = fields[0];
        if (!Files::IsPlainFileName(name)) return fail("has a name that is not a plain file name");
        // A package under either name would be downloaded over the list that drives this update or
        // the one that records its result.
        if (name == kCompareFile || name == kCompareFileTmp) return fail("names a compare file as a package");
        int64_t size = 0;
        auto [end, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), size);
        // Requiring the parse to end at the field's end refuses "12kb", where from_chars stops
        // after 12. Overflow arrives as an error code, and the sign test is needed because
        // from_chars accepts a minus.
        if (ec != std::errc() || end != fields[1].data() + fields[1].size() || size < 0)
            return fail("has a size that is not a whole number of bytes");
        if (parsed.count(name)) return fail("lists " + Files::Quoted(name) + " a second time");
        parsed[name] = ABInfo{name, size, fields[2]};
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    infoDic = std::move(parsed);
    return true;
}

bool ABUpdateMgr::HasPackageFile(const std::string& name) const {
    return Files::IsExistsFlie(persistentDataPath, name) ||
           (!streamingAssetsPath.empty() && Files::IsExistsFlie(streamingAssetsPath, name));
}

void ABUpdateMgr::CheckUpdate(OverCallBack overCallBack, InfoCallBack updateInfoCallBack) {
    // Two checks at once would clear and refill the same maps and list under each other. The
    // refused caller is answered before this returns.
    if (IsChecking()) {
        Log::Warning("ABUpdateMgr: a check is already running");
        if (overCallBack) overCallBack(false);
        return;
    }
    check_ = StartCoroutine(CheckUpdateRoutine(std::move(overCallBack), std::move(updateInfoCallBack)));
}

// Runs the update in an order that protects the local state: both lists must parse before a
// package is deleted or fetched. The callbacks are by-value parameters, so they live in the
// coroutine frame and the lambdas may refer to them across each await.
Routine ABUpdateMgr::CheckUpdateRoutine(OverCallBack overCallBack, InfoCallBack updateInfoCallBack) {
    auto over = [&](bool ok) {
        if (overCallBack) overCallBack(ok);
    };
    auto info = [&](const std::string& text) {
        if (updateInfoCallBack) updateInfoCallBack(text);
    };
    remoteABInfo.clear();
    localABInfo.clear();
    downLoadList.clear();
    std::error_code ec;
    std::filesystem::create_directories(persistentDataPath, ec);

    bool gotCompare = false;
    // Stops at the first success. The temporary name leaves the adopted compare file in place, and
    // the local comparison below still needs it.
    for (int attempt = 0; attempt < kAttempts && !gotCompare; ++attempt)
        co_await DownLoadFileRoutine(kCompareFile, persistentDataPath, kCompareFileTmp, [&](bool ok) { gotCompare = ok; }, "");
    info("开始更新资源");
    if (!gotCompare) {
        over(false);
        co_return;
    }

    info("对比文件下载结束");
    std::optional<std::string> remoteInfo = Files::ReadData(persistentDataPath, kCompareFileTmp);
    if (!remoteInfo || !GetRemoteABCompareFileInfo(*remoteInfo, remoteABInfo)) {
        Log::Error("ABUpdateMgr: the server's compare file cannot be used; nothing was changed");
        over(false);
        co_return;
    }

    bool localOk = false;
    co_await LocalCompareRoutine([&](bool ok) { localOk = ok; });
    if (!localOk) {
        over(false);
        co_return;
    }

    // Each server name found locally is erased from localABInfo, so what remains afterwards is
    // what the server dropped. With server {a, b} and local {b, c}, a is queued, b is queued only
    // if its digest differs or its file is gone, and c is left over for deletion.
    for (auto& [name, remote] : remoteABInfo) {
        auto local = localABInfo.find(name);
        if (local == localABInfo.end()) {
            downLoadList.push_back(name);
            continue;
        }
        // Same digest but the file is gone (cleared by hand, say): fetch it again.
        if (local->second.md5 != remote.md5 || !HasPackageFile(name)) downLoadList.push_back(name);
        localABInfo.erase(local);
    }
    // Deletes from the persistent folder only; a copy shipped in streaming assets stays where it
    // is.
    for (auto& [name, stale] : localABInfo)
        if (Files::IsExistsFlie(persistentDataPath, name)) Files::DeleteData(persistentDataPath, name);

    bool complete = false;
    co_await DownLoadABFileRoutine([&](bool ok) { complete = ok; }, updateInfoCallBack);
    // Written last and from the same text that was parsed. Had it been written before the packages
    // arrived, the next check would see matching digests and could skip a package whose outdated
    // file is still present. A failed write turns the result to false.
    if (complete && !Files::WriteData(persistentDataPath, kCompareFile, *remoteInfo)) complete = false;
    over(complete);
}

void ABUpdateMgr::GetLocalABCompareFileInfo(OverCallBack overCallBack) {
    StartCoroutine(LocalCompareRoutine(std::move(overCallBack)));
}

Routine ABUpdateMgr::LocalCompareRoutine(OverCallBack overCallBack) {
    auto over = [&](bool ok) {
        if (overCallBack) overCallBack(ok);
    };
    std::string url;
    if (Files::IsExistsFlie(persistentDataPath, kCompareFile)) {
        url = LocalFileUrl(persistentDataPath, kCompareFile);
    } else if (!streamingAssetsPath.empty() && Files::IsExistsFlie(streamingAssetsPath, kCompareFile)) {
        url = LocalFileUrl(streamingAssetsPath, kCompareFile);
    } else {
        // Having no local list is a success with an empty map, which makes CheckUpdateRoutine
        // queue every package the server lists.
        localABInfo.clear();
        over(true);
        co_return;
    }
    HttpRequestScope request(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
    co_await request.handle();
    const HttpResponse& r = request.handle().Response();
    if (!r.Ok()) {
        Log::Error("ABUpdateMgr: cannot read the local compare file " + url + ": " + r.error);
        over(false);
        co_return;
    }
    if (!GetRemoteABCompareFileInfo(r.body, localABInfo)) {
        Log::Error("ABUpdateMgr: the local compare file " + url + " cannot be used");
        over(false);
        co_return;
    }
    over(true);
}

void ABUpdateMgr::DownLoadABFile(OverCallBack overCallBack, InfoCallBack updatePro) {
    StartCoroutine(DownLoadABFileRoutine(std::move(overCallBack), std::move(updatePro)));
}

// Makes up to kAttempts passes, each trying only the names still missing. An empty list skips the
// loop and reports true at once.
Routine ABUpdateMgr::DownLoadABFileRoutine(OverCallBack overCallBack, InfoCallBack updatePro) {
    const size_t total = downLoadList.size();
    size_t done = 0;
    for (int passesLeft = kAttempts; !downLoadList.empty() && passesLeft > 0; --passesLeft) {
        std::vector<std::string> arrived;
        // Iterates over a copy because the routine suspends inside the loop, and a change to the
        // member list in the meantime would invalidate its iterators.
        for (const std::string& name : std::vector<std::string>(downLoadList)) {
            auto entry = remoteABInfo.find(name);
            std::string md5 = entry == remoteABInfo.end() ? std::string() : entry->second.md5;
            bool ok = false;
            co_await DownLoadFileRoutine(name, persistentDataPath, name, [&](bool b) { ok = b; }, md5);
            if (!ok) continue;
            // Counts across passes against the starting total: with three packages and one failure
            // in the first pass, progress reads 1/3, 2/3 and then 3/3 in the second.
            ++done;
            if (updatePro) updatePro(std::to_string(done) + "/" + std::to_string(total) + "/" + name);
            arrived.push_back(name);
        }
        std::erase_if(downLoadList, [&](const std::string& n) {
            return std::find(arrived.begin(), arrived.end(), n) != arrived.end();
        });
    }
    if (overCallBack) overCallBack(downLoadList.empty());
}

void ABUpdateMgr::DownLoadFile(const std::string& fileName, const std::string& localPath, const std::string& writeFileName,
                               OverCallBack callBack, const std::string& expectedMd5) {
    StartCoroutine(DownLoadFileRoutine(fileName, localPath, writeFileName, std::move(callBack), expectedMd5));
}

// Strings are taken by value, since the coroutine can outlive the arguments of the DownLoadFile
// call that started it.
Routine ABUpdateMgr::DownLoadFileRoutine(std::string fileName, std::string localPath, std::string writeFileName,
                                         OverCallBack callBack, std::string expectedMd5) {
    auto report = [&](bool ok) {
        if (callBack) callBack(ok);
    };
    // Checked before the name is joined to localPath, so a name with folder parts cannot lead the
    // write out of that folder.
    if (!Files::IsPlainFileName(writeFileName)) {
        Log::Error("ABUpdateMgr: refusing to write " + Files::Quoted(writeFileName) + ": not a plain file name");
        report(false);
        co_return;
    }
    HttpRequest request = HttpRequest::Get(ServerFileUrl(fileName));
    request.downloadPath = Files::Join(localPath, writeFileName);
    request.expectedMd5 = expectedMd5;
    request.stallSeconds = stallSeconds;
    HttpRequestScope transfer(HttpClient::Shared().Send(std::move(request), nullptr));
    co_await transfer.handle();
    const HttpResponse& r = transfer.handle().Response();
    if (!r.Ok()) {
        Log::Error(fileName + "下载失败" + r.error);
        report(false);
        co_return;
    }
    report(true);
}

}  // namespace nl
