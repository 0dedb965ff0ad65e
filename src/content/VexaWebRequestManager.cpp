/*
 * Runs HTTP requests as coroutines: a public call starts a routine that sends the request,
 * suspends until the response is in, converts the body and calls back. RequestGet differs: it is
 * static, starts no coroutine and fills a shared state from the client's completion callback.
 * Failures reach callers in different ways: plain GET, package and audio calls only log them,
 * downloads and textures call back with null, and Post passes on the response whatever its result.
 */
#include "content/VexaWebRequestManager.h"

#include "content/FileStreamIO_Static.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequestScope.h"

namespace nl {
namespace {

void LogFailure(const std::string& url, const std::string& why) {
    Log::Error(std::string(VexaWebRequestManager::kFailureLog) + url + " (" + why + ")");
}

}  // namespace

void VexaWebRequestManager::Get(const std::string& url, RequestCallback actionResult) {
    StartCoroutine(GetRoutine(url, std::move(actionResult)));
}

// The parameters are values, not references, because the coroutine goes on running after Get has
// returned and the caller's string may be gone by the first resume.
Routine VexaWebRequestManager::GetRoutine(std::string url, RequestCallback actionResult) {
    HttpRequestScope request(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
    co_await request.handle();
    const HttpResponse& r = request.handle().Response();
    if (!r.Ok()) {
        LogFailure(url, r.error);
        co_return;
    }
    VexaWebRequest result = VexaWebRequest::From(url, r);
    if (actionResult) actionResult(&result);
}

WebTextRequest VexaWebRequestManager::RequestGet(const std::string& url) {
    // Shared by the completion callback and the returned object, so a caller may drop its
    // WebTextRequest early and the callback still has a place to write.
    auto state = std::make_shared<WebTextRequest::State>();
    HttpClient::Shared().Send(HttpRequest::Get(url), [state](const HttpResponse& r) {
        if (r.Ok()) Log::Debug("Form upload complete!");
        else Log::Error(r.error);
        state->ok = r.Ok();
        state->text = r.body;
        // Set last, so code that sees IsDone() return true finds the outcome and the text already
        // filled in.
        state->done = true;
    });
    return WebTextRequest(state);
}

void VexaWebRequestManager::DownloadFile(const std::string& url, const std::string& downloadFilePathAndName,
                                         RequestCallback actionResult) {
    StartCoroutine(DownloadRoutine(url, downloadFilePathAndName, 0, std::move(actionResult)));
}

void VexaWebRequestManager::DownloadFile(const std::string& url, const std::string& downloadFilePathAndName, int timeout,
                                         RequestCallback actionResult) {
    StartCoroutine(DownloadRoutine(url, downloadFilePathAndName, timeout, std::move(actionResult)));
}

Routine VexaWebRequestManager::DownloadRoutine(std::string url, std::string path, int timeout, RequestCallback actionResult) {
    Log::Debug(url + "==" + path);
    HttpRequest get = HttpRequest::Get(url);
    // Zero, which the overload without a limit passes, and negative values leave the request's own
    // default time limit in place.
    if (timeout > 0) get.timeoutSeconds = timeout;
    HttpRequestScope request(HttpClient::Shared().Send(std::move(get), nullptr));
    co_await request.handle();
    const HttpResponse& r = request.handle().Response();
    std::vector<uint8_t> bytes(r.body.begin(), r.body.end());
    // The write is tried only after a good response, so a failed request leaves the file at path
    // alone. A failed write counts as a failed download.
    if (!r.Ok() || !FileStreamIO_Static::WriteData(path, &bytes)) {
        LogFailure(url, r.Ok() ? "cannot write " + path : r.error);
        if (actionResult) actionResult(nullptr);
        co_return;
    }
    VexaWebRequest result = VexaWebRequest::From(url, r);
    if (actionResult) actionResult(&result);
}

void VexaWebRequestManager::DownloadFileAgain(const std::string& url, const std::string& downloadFilePathAndName,
                                              int againNum, RequestCallback actionResult, int timeout) {
    StartCoroutine(DownloadAgainRoutine(url, downloadFilePathAndName, againNum, std::move(actionResult), timeout));
}

Routine VexaWebRequestManager::DownloadAgainRoutine(std::string url, std::string path, int againNum,
                                                    RequestCallback actionResult, int timeout) {
    // Each failed attempt is followed by a one-second wait, the last one too. With againNum = 2:
    // attempt, wait, log 1, attempt, wait, log 0, then the final error and the null callback. With
    // zero or less no attempt is made and the null callback comes at once.
    for (int n = againNum; n > 0;) {
        bool delivered = false;
        // Capturing locals by reference works because this frame stays suspended, and so alive,
        // until the awaited download ends. Null results stop here, so the caller hears one final
        // outcome.
        co_await DownloadRoutine(url, path, timeout, [&](const VexaWebRequest* request) {
            if (!request) return;
            delivered = true;
            if (actionResult) actionResult(request);
        });
        if (delivered) co_return;
        --n;
        // Real time: a paused game (time scale 0) must not hold back the retry.
        co_await RealSeconds{1.0f};
        Log::Debug("尝试重新下==" + std::to_string(n));
    }
    Log::Error("达到最大重试次数，下载失败。");
    if (actionResult) actionResult(nullptr);
}

void VexaWebRequestManager::GetTexture(const std::string& url, TextureCallback actionResult) {
    StartCoroutine(TextureRoutine(url, std::move(actionResult)));
}

Routine VexaWebRequestManager::TextureRoutine(std::string url, TextureCallback actionResult) {
    HttpRequestScope request(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
    co_await request.handle();
    const HttpResponse& r = request.handle().Response();
    std::string error = r.error;
    // Decode gets the same error string, so the single log line below can report either a failed
    // request or a body that could not be decoded.
    std::shared_ptr<CpuImage> image = r.Ok() ? CpuImage::Decode(r.body, error) : nullptr;
    if (!image) LogFailure(url, error);
    else image->name = url;
    if (actionResult) actionResult(image);
}

void VexaWebRequestManager::GetContentPackage(const std::string& url, PackageCallback actionResult) {
    StartCoroutine(PackageRoutine(url, std::move(actionResult)));
}

Routine VexaWebRequestManager::PackageRoutine(std::string url, PackageCallback actionResult) {
    HttpRequestScope request(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
    co_await request.handle();
    const HttpResponse& r = request.handle().Response();
    std::string error = r.error;
    std::shared_ptr<ContentPackage> package = r.Ok() ? ContentPackage::Parse(r.body, error) : nullptr;
    if (!package) {
        LogFailure(url, error);
        co_return;
    }
    package->name = url;
    if (actionResult) actionResult(package);
}

void VexaWebRequestManager::GetAudioClip(const std::string& url, AudioCallback actionResult, AudioType audioType) {
    StartCoroutine(AudioRoutine(url, std::move(actionResult), audioType));
}

Routine VexaWebRequestManager::AudioRoutine(std::string url, AudioCallback actionResult, AudioType audioType) {
    HttpRequestScope request(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
    co_await request.handle();
    const HttpResponse& r = request.handle().Response();
    std::string error = r.error;
    std::shared_ptr<PcmAudioClip> clip = r.Ok() ? PcmAudioClip::Decode(r.body, audioType, error) : nullptr;
    if (!clip) {
        LogFailure(url, error);
        co_return;
    }
    clip->name = url;
    if (actionResult) actionResult(clip);
}

void VexaWebRequestManager::Post(const std::string& serverURL, const std::vector<MultipartFormSection>& lstformData,
                                 RequestCallback actionResult) {
    // The same boundary has to go into the body and into the content type, since the receiver uses
    // the header's value to split the parts.
    std::string boundary = MultipartForm::MakeBoundary(lstformData);
    HttpRequest post = HttpRequest::Post(serverURL, MultipartForm::Encode(lstformData, boundary),
                                         MultipartForm::ContentType(boundary));
    StartCoroutine(PostRoutine(std::move(post), std::move(actionResult)));
}

Routine VexaWebRequestManager::PostRoutine(HttpRequest post, RequestCallback actionResult) {
    // Copied before post is moved into Send, because the result still needs the address
    // afterwards.
    std::string url = post.url;
    HttpRequestScope request(HttpClient::Shared().Send(std::move(post), nullptr));
    co_await request.handle();
    VexaWebRequest result = VexaWebRequest::From(url, request.handle().Response());
    if (actionResult) actionResult(&result);
}

}  // namespace nl
