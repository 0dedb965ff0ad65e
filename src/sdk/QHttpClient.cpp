/*
 * Turns SDK web calls into engine HTTP requests and sorts each reply into success or failure. Get
 * and Post both fill a request through Build, send it on the shared client and answer through
 * exactly one of their two callbacks. The reply handlers hold the callbacks but not the
 * QHttpClient object, so a reply does not depend on that object still existing.
 */
#include "sdk/QHttpClient.h"

#include "platform/core/GameObject.h"
#include "platform/net/HttpClient.h"

namespace Nimbo {
namespace {

// Copies the header pairs into the request, so the caller's map is needed only during the call;
// null means no extra headers. A timeOut of 0 or less leaves the request's own default limit in
// place.
nl::HttpRequest Build(std::string method, const std::string& url, const StringMap* header, int timeOut) {
    nl::HttpRequest r;
    r.method = std::move(method);
    r.url = url;
    if (header)
        for (const auto& [k, v] : *header) r.headers.emplace_back(k, v);
    if (timeOut >= 1) r.timeoutSeconds = timeOut;
    return r;
}

// emplace does not overwrite, so the first of several equal names wins.
StringMap Headers(const nl::HttpHeaders& headers) {
    StringMap out;
    for (const auto& [k, v] : headers.Entries()) out.emplace(k, v);
    return out;
}

// Falls back to the name of the result code, so a failure without its own text still says
// something.
std::string ErrorText(const nl::HttpResponse& r) {
    return r.error.empty() ? std::string(nl::HttpResultName(r.result)) : r.error;
}

}  // namespace

// The reference is set only after the component is added; later calls return that same object
// until it is destroyed.
QHttpClient* QHttpClient::Instance() {
    if (QHttpClient* c = instance_.get()) return c;
    nl::GameObject* go = nl::GameObject::Create("QHttpClient");
    nl::DontDestroyOnLoad(go);
    QHttpClient* made = go->AddComponent<QHttpClient>();
    instance_ = nl::ObjRef<QHttpClient>(made);
    return made;
}

void QHttpClient::OnDestroy() {
    // Only the registered object clears the reference, so destroying another instance leaves the
    // current one reachable.
    if (instance_.get() == this) instance_.reset();
}

void QHttpClient::Get(const std::string& url, std::function<void(const HttpGetSuccessResult&)> success,
                      ActionString fail, const StringMap* header, int timeOut) {
    nl::HttpClient::Shared().Send(Build("GET", url, header, timeOut),
                                  [success = std::move(success), fail = std::move(fail)](const nl::HttpResponse& r) {
                                      if (!r.Ok()) {
                                          Invoke(fail, ErrorText(r));
                                          return;
                                      }
                                      Invoke(success, HttpGetSuccessResult{r.body, Headers(r.headers), r.status});
                                  });
}

void QHttpClient::Post(const std::string& url, const std::string& data,
                       std::function<void(const HttpPostSuccessResult&)> success, ActionString fail,
                       const StringMap* header, int timeOut) {
    nl::HttpRequest req = Build("POST", url, header, timeOut);
    req.body = data;
    nl::HttpClient::Shared().Send(std::move(req),
                                  [success = std::move(success), fail = std::move(fail)](const nl::HttpResponse& r) {
                                      if (!r.Ok()) {
                                          Invoke(fail, ErrorText(r));
                                          return;
                                      }
                                      Invoke(success, HttpPostSuccessResult{r.body, Headers(r.headers), r.status});
                                  });
}

}  // namespace Nimbo
