#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {

namespace {
constexpr const char* kTag = "HttpClient";
// After an exchange the worker looks for the next request this long before it sleeps: requests
// come in runs (a reply's callback often sends the next one), and waking a sleeping thread is slow
// on a loaded machine. It yields between looks, so the wait gives its core away.
constexpr auto kLingerAfterExchange = std::chrono::milliseconds(1);
HttpClient* gInstance = nullptr;
std::once_flag gCurlInit;

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

size_t appendBytes(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * count);
    return size * count;
}

// The Content-Length of the last head in `head` (an interim "100" head may come first); -1 without.
long long announcedLength(const std::vector<char>& head) {
    long long length = -1;
    const std::string text(head.begin(), head.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (startsWithNoCase(line, "HTTP/")) length = -1;
        if (startsWithNoCase(line, "content-length:")) {
            char* stop = nullptr;
            const long long value = std::strtoll(line.c_str() + 15, &stop, 10);
            if (stop != line.c_str() + 15 && value >= 0) length = value;
        }
        at = end + 1;
    }
    return length;
}

// The body as it arrives, within its bound: past it the transfer is ended (curl takes a short
// count as a write error), so that a reply cannot grow memory without end.
struct BoundedBody {
    std::vector<char>* out;
    size_t limit;  // 0: none
    bool exceeded = false;
    size_t offered = 0;  // bytes the server sent, kept or not
};

size_t appendBounded(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<BoundedBody*>(user);
    const size_t bytes = size * count;
    body->offered += bytes;
    if (body->limit > 0 && body->offered > body->limit) {
        body->exceeded = true;
        return 0;
    }
    body->out->insert(body->out->end(), data, data + bytes);
    return bytes;
}

long toMilliseconds(float seconds) { return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0)); }
}  // namespace

// Everything the worker needs, copied on the main thread when the request is sent, so the worker
// never reads an object the game may still change. The two Refs are released only on the main
// thread: a Job is destroyed after delivery, or by the client's destructor after the join.
struct HttpClient::Job {
    HttpRequest* request;
    HttpResponse* response;
    std::string url;
    HttpRequest::Type type;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutMs;
    long timeoutMs;
    size_t maxBodySize = 0;
    /// Set when the body went past maxBodySize: the bytes announced, else what had come.
    int64_t refusedBodySize = -1;
    bool refusedSizeAnnounced = false;

    Job(HttpRequest* req, long connectMs, long totalMs)
        : request(req),
          response(new HttpResponse(req)),
          url(req->getUrl()),
          type(req->getRequestType()),
          body(req->getRequestData(), req->getRequestData() + req->getRequestDataSize()),
          connectTimeoutMs(connectMs),
          timeoutMs(totalMs) {
        request->retain();
    }
    ~Job() {
        response->release();
        request->release();
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
};

HttpClient* HttpClient::getInstance() {
    if (!gInstance) {
        gInstance = new HttpClient();
        Director::registerPurgeCallback(&HttpClient::destroyInstance);
    }
    return gInstance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = gInstance;
    gInstance = nullptr;
    delete client;
}

bool HttpClient::hasInstance() { return gInstance != nullptr; }

HttpClient::HttpClient() : mAlive(std::make_shared<bool>(true)) {
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    mScheduler = Director::getInstance()->getScheduler();
    mScheduler->retain();
    mMulti = curl_multi_init();
    mWorker = std::thread([this, alive = std::weak_ptr<bool>(mAlive)] { workerMain(alive); });
}

HttpClient::~HttpClient() {
    mAlive.reset();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    curl_multi_wakeup(static_cast<CURLM*>(mMulti));
    if (mWorker.joinable()) mWorker.join();
    // Only now, back on the main thread alone, may the jobs' references go.
    mQueue.clear();
    mFinished.clear();
    mAbandoned.reset();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
    mScheduler->release();
}

void HttpClient::setTimeoutForConnect(float seconds) {
    if (!(seconds > 0.f)) {
        ENGINE_WARN(kTag, "connect time-out %g refused; keeping %g s", static_cast<double>(seconds),
                    static_cast<double>(mConnectTimeout));
        return;
    }
    mConnectTimeout = seconds;
}

void HttpClient::setTimeoutForRead(float seconds) {
    if (!(seconds > 0.f)) {
        ENGINE_WARN(kTag, "read time-out %g refused; keeping %g s", static_cast<double>(seconds),
                    static_cast<double>(mReadTimeout));
        return;
    }
    mReadTimeout = seconds;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto job = std::make_unique<Job>(request, toMilliseconds(mConnectTimeout), toMilliseconds(mReadTimeout));
    job->maxBodySize = mMaxBodySize;
    // A line break inside a header line would let it smuggle extra headers or a second request.
    for (const std::string& line : request->getHeaders()) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            ENGINE_WARN(kTag, "request '%s': header line with a line break dropped", request->getTag().c_str());
            continue;
        }
        job->headers.push_back(line);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(std::move(job));
    }
    mWake.notify_one();
}

size_t HttpClient::getUnfinishedRequestCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mQueue.size() + (mBusy ? 1 : 0);
}

void HttpClient::workerMain(std::weak_ptr<bool> alive) {
    CURL* easy = curl_easy_init();
    if (easy) prepareHandle(easy);
    bool lingering = false;  // nothing to linger after before the first exchange
    for (;;) {
        std::unique_ptr<Job> job;
        if (lingering) {
            const auto until = std::chrono::steady_clock::now() + kLingerAfterExchange;
            while (std::chrono::steady_clock::now() < until) {
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    if (mStop || !mQueue.empty()) break;
                }
                std::this_thread::yield();
            }
        }
        lingering = true;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mStop.load() || !mQueue.empty(); });
            if (mStop) break;
            job = std::move(mQueue.front());
            mQueue.pop_front();
            mBusy = true;
        }
        bool completed = true;
        if (easy)
            completed = perform(easy, *job);
        else
            job->response->setErrorBuffer("could not create a transfer handle");
        if (!completed) {
            std::lock_guard<std::mutex> lock(mMutex);
            mBusy = false;
            mAbandoned = std::move(job);
            break;
        }
        {
            // A lock of their own: the main thread takes it as soon as the delivery below is
            // queued, while this thread goes on to take mMutex.
            std::lock_guard<std::mutex> lock(mFinishedMutex);
            mFinished.push_back(std::move(job));
        }
        // One closure per finished job; it owns nothing, so dropping it (client or scheduler gone)
        // leaks nothing.
        HttpClient* self = this;
        mScheduler->performFunctionInMainThread([self, alive] {
            if (alive.lock()) self->deliverOne();
        });
        // Only now is the request finished for the main thread: its delivery is queued, so the
        // next frame after the count reads 0 hands it over.
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mBusy = false;
        }
    }
    if (easy) curl_easy_cleanup(easy);
}

void HttpClient::prepareHandle(void* handle) {
    CURL* easy = static_cast<CURL*>(handle);
    // What every exchange shares is set once: the handle keeps it, with its connection cache.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A URL must never turn into a file read or another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBounded);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &appendBytes);
}

bool HttpClient::perform(void* handle, Job& job) {
    CURL* easy = static_cast<CURL*>(handle);
    CURLM* multi = static_cast<CURLM*>(mMulti);
    HttpResponse* response = job.response;
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    BoundedBody bounded{response->getResponseData(), job.maxBodySize};
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bounded);
    // An announced length past the bound is refused before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(job.maxBodySize > 0 ? job.maxBodySize : 0));
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, response->getResponseHeader());

    curl_slist* headers = nullptr;
    bool hasExpect = false;
    for (const std::string& line : job.headers) {
        headers = curl_slist_append(headers, line.c_str());
        hasExpect = hasExpect || startsWithNoCase(line, "expect:");
    }
    // Without this, a larger body waits for a "100 Continue" that many servers never send.
    if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    const char* body = job.body.empty() ? "" : job.body.data();
    auto bodySize = static_cast<curl_off_t>(job.body.size());
    // The previous exchange's method and body stay on the handle: clear them, then plain GET.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    switch (job.type) {
        case HttpRequest::Type::GET:
            break;
        case HttpRequest::Type::POST:
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            break;
        case HttpRequest::Type::PUT:
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            if (!job.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            }
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }

    // The multi interface lets the destructor wake a transfer that is waiting on a silent peer.
    CURLcode result = CURLE_OK;
    bool stopped = false;
    curl_multi_add_handle(multi, easy);
    for (;;) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            std::snprintf(errorText, sizeof errorText, "%s", curl_multi_strerror(mc));
            break;
        }
        if (running == 0) {
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
            }
            break;
        }
        if (mStop) {
            stopped = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (mStop) {
            stopped = true;
            break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    if (stopped) return false;

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response->setResponseCode(status);
    // curl refuses an announced length past the bound before it records it: read the head.
    const long long announced = announcedLength(*response->getResponseHeader());
    if (result == CURLE_FILESIZE_EXCEEDED || (bounded.exceeded && result == CURLE_WRITE_ERROR)) {
        job.refusedSizeAnnounced = announced >= 0;
        job.refusedBodySize = announced >= 0 ? static_cast<int64_t>(announced) : static_cast<int64_t>(bounded.offered);
        response->getResponseData()->clear();
        response->getResponseData()->shrink_to_fit();
        response->setSucceed(false);
        response->setErrorBuffer("reply body larger than " + std::to_string(job.maxBodySize) + " bytes");
    } else if (result != CURLE_OK) {
        response->setSucceed(false);
        response->setErrorBuffer(errorText[0] ? errorText : curl_easy_strerror(result));
    } else if (status < 200 || status > 299) {
        response->setSucceed(false);
        response->setErrorBuffer("HTTP status " + std::to_string(status));
    } else {
        response->setSucceed(true);
    }
    return true;
}

void HttpClient::deliverOne() {
    std::unique_ptr<Job> job;
    {
        std::lock_guard<std::mutex> lock(mFinishedMutex);
        if (mFinished.empty()) return;
        job = std::move(mFinished.front());
        mFinished.pop_front();
    }
    HttpResponse* response = job->response;
    if (job->refusedBodySize >= 0) {
        if (job->refusedSizeAnnounced)
            ENGINE_WARN(kTag, "reply from %s refused: %lld bytes, more than the bound of %zu", job->url.c_str(),
                        static_cast<long long>(job->refusedBodySize), job->maxBodySize);
        else
            ENGINE_WARN(kTag, "reply from %s refused: more than the bound of %zu bytes, without a length",
                        job->url.c_str(), job->maxBodySize);
    } else if (!response->isSucceed()) {
        ENGINE_LOG(kTag, "request '%s' failed (status %ld): %s", job->request->getTag().c_str(),
                   response->getResponseCode(), response->getErrorBuffer());
    }
    // A copy: the callback may replace the request's own callback, or destroy this client;
    // nothing below touches the client again.
    HttpRequest::Callback callback = job->request->getCallback();
    if (callback) callback(this, response);
}

}  // namespace engine
