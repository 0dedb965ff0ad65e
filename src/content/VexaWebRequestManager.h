#pragma once
// The engine's HTTP client in a few routine-style calls: fetch a URL, fetch and save a file (once,
// with a time limit, or with retries), fetch a texture, a content package or a sound, and post a
// multipart form. Each call runs as its own routine on the manager's scene object and reports
// through its callback on the main thread; the request given to a callback lives only during it.
// If the manager's object is destroyed, its running requests are cancelled without callbacks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentPackage.h"
#include "content/CpuImage.h"
#include "content/PcmAudioClip.h"
#include "content/VexaWebRequest.h"
#include "content/WebTextRequest.h"
#include "frame/SingtonObjMgr.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/MultipartForm.h"

namespace nl {

class VexaWebRequestManager : public SingtonObjMgr<VexaWebRequestManager> {
public:
    using RequestCallback = std::function<void(const VexaWebRequest*)>;
    using TextureCallback = std::function<void(std::shared_ptr<CpuImage>)>;
    using PackageCallback = std::function<void(std::shared_ptr<ContentPackage>)>;
    using AudioCallback = std::function<void(std::shared_ptr<PcmAudioClip>)>;

    /// The failure line every call logs (engine log), followed by the URL and the reason.
    static constexpr const char* kFailureLog = "下载失败，请检查网络，或者下载地址是否正确 ";

    /// GET `url`; `actionResult(request)` on success only (a failure is logged).
    void Get(const std::string& url, RequestCallback actionResult);
    /// GET `url`; a routine waits for the result with `co_await` and reads its text. Logs
    /// "Form upload complete!" on success, the request's error text on failure.
    static WebTextRequest RequestGet(const std::string& url);
    /// GET `url` and write the bytes to `downloadFilePathAndName` (replacing it only once complete);
    /// `actionResult(request)` on success, `actionResult(nullptr)` on failure.
    void DownloadFile(const std::string& url, const std::string& downloadFilePathAndName, RequestCallback actionResult);
    /// The same with a time limit of `timeout` seconds for the whole request.
    void DownloadFile(const std::string& url, const std::string& downloadFilePathAndName, int timeout,
                      RequestCallback actionResult);
    /// Up to `againNum` attempts one second apart (time-limited when `timeout` > 0). The first
    /// success calls `actionResult(request)`; after the last failure it logs
    /// "达到最大重试次数，下载失败。" and calls `actionResult(nullptr)`.
    void DownloadFileAgain(const std::string& url, const std::string& downloadFilePathAndName, int againNum,
                           RequestCallback actionResult, int timeout = 0);
    /// GET a PNG or JPEG and decode it; always calls back (null on failure).
    void GetTexture(const std::string& url, TextureCallback actionResult);
    /// GET a content package (ContentPackage format); calls back on success only.
    void GetContentPackage(const std::string& url, PackageCallback actionResult);
    /// GET a sound of `audioType` (WAV or Ogg Vorbis) and decode it; calls back on success only.
    void GetAudioClip(const std::string& url, AudioCallback actionResult, AudioType audioType);
    /// POST the sections as multipart/form-data; `actionResult(request)` whatever the result.
    void Post(const std::string& serverURL, const std::vector<MultipartFormSection>& lstformData, RequestCallback actionResult);

private:
    Routine GetRoutine(std::string url, RequestCallback actionResult);
    Routine DownloadRoutine(std::string url, std::string path, int timeout, RequestCallback actionResult);
    Routine DownloadAgainRoutine(std::string url, std::string path, int againNum, RequestCallback actionResult, int timeout);
    Routine TextureRoutine(std::string url, TextureCallback actionResult);
    Routine PackageRoutine(std::string url, PackageCallback actionResult);
    Routine AudioRoutine(std::string url, AudioCallback actionResult, AudioType audioType);
    Routine PostRoutine(HttpRequest request, RequestCallback actionResult);
};

}  // namespace nl
