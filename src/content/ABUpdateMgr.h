#pragma once
// Keeps the downloadable content packages in the persistent data folder up to date with the
// package server. Server and device each describe their packages in "ABCompareInfo.txt"
// (entries "name size md5" joined by "|"). A check downloads the server's compare file (as
// "ABCompareInfo_TMP.txt"), compares it with the local one, downloads every package that is new
// or whose digest differs (each download is checked against its listed MD5 and only then moved
// under its real name), deletes local packages the server no longer lists, and adopts the
// server's compare file only when every package arrived, so an interrupted update is retried
// from the server's list next time.
//
// Package names come from outside: a compare text whose names are not plain file names (or name
// the compare files themselves), or that is empty or malformed, ends the check with failure
// before anything is written or deleted.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/ABInfo.h"
#include "platform/core/Component.h"

namespace nl {

class ABUpdateMgr : public Behaviour {
public:
    using OverCallBack = std::function<void(bool)>;
    using InfoCallBack = std::function<void(const std::string&)>;

    /// The manager on its own persistent scene object "ABUpdateMgr", created on first use.
    static ABUpdateMgr& Instance();
    /// The live manager, or null (cleared when its object is destroyed).
    static inline ABUpdateMgr* instance = nullptr;

    /// Package name → entry, from the server's compare file.
    std::map<std::string, ABInfo> remoteABInfo;
    /// Package name → entry, from the local compare file.
    std::map<std::string, ABInfo> localABInfo;
    /// Package names still to download.
    std::vector<std::string> downLoadList;
    /// Package server base URL (a setting).
    std::string serverIP;
    /// Platform folder on the server (a setting).
    std::string platformName;
    /// A download that receives nothing for this long (seconds) fails like any failed download.
    double stallSeconds = 30;
    /// Where packages and the adopted compare file live.
    std::string persistentDataPath;
    /// Read-only folder that may carry an initial compare file and packages shipped with the app.
    std::string streamingAssetsPath;

    ABUpdateMgr();

    /// Runs a full update. `overCallBack(true)` when everything is current, false otherwise;
    /// status texts and progress lines ("done/total/name") go to `updateInfoCallBack`.
    /// A second call while a check runs is refused with false.
    void CheckUpdate(OverCallBack overCallBack, InfoCallBack updateInfoCallBack);
    /// True while a check runs.
    bool IsChecking() const;

    /// Parses a compare text into `infoDic` (replacing its contents). False, with an error line
    /// and `infoDic` untouched, for an empty or malformed text or an unsafe or repeated name.
    static bool GetRemoteABCompareFileInfo(const std::string& info, std::map<std::string, ABInfo>& infoDic);
    /// Reads the local compare file (persistent folder first, then streaming assets; none at all
    /// means no local packages) into `localABInfo`; `overCallBack(false)` when it cannot be read or parsed.
    void GetLocalABCompareFileInfo(OverCallBack overCallBack);
    /// Downloads the names in `downLoadList` into the persistent folder, up to 5 passes over the
    /// names still missing; `overCallBack` gets whether the list was emptied.
    void DownLoadABFile(OverCallBack overCallBack, InfoCallBack updatePro);
    /// Downloads one server file to `localPath`/`writeFileName`; `callBack(true)` on success.
    /// With `expectedMd5` the file must match that digest before it gets its name.
    void DownLoadFile(const std::string& fileName, const std::string& localPath, const std::string& writeFileName,
                      OverCallBack callBack, const std::string& expectedMd5 = "");

    /// Server URL of a file: serverIP + "/testAB/" + platform + "/" + file name.
    std::string ServerFileUrl(const std::string& fileName) const;

    void OnDestroy() override;

    static constexpr const char* kCompareFile = "ABCompareInfo.txt";
    static constexpr const char* kCompareFileTmp = "ABCompareInfo_TMP.txt";
    /// Attempts at the compare file, and passes over the package list.
    static constexpr int kAttempts = 5;

private:
    Routine CheckUpdateRoutine(OverCallBack overCallBack, InfoCallBack updateInfoCallBack);
    Routine LocalCompareRoutine(OverCallBack overCallBack);
    Routine DownLoadABFileRoutine(OverCallBack overCallBack, InfoCallBack updatePro);
    Routine DownLoadFileRoutine(std::string fileName, std::string localPath, std::string writeFileName,
                                OverCallBack callBack, std::string expectedMd5);
    /// True when the package is in the persistent folder or shipped in streaming assets.
    bool HasPackageFile(const std::string& name) const;

    RoutineHandle check_;
};

}  // namespace nl
