#pragma once
// Shared HTTP client: requests run one after another on a single worker thread with libcurl;
// each reply is handed to the main thread through the scheduler and its callback runs during
// the next Director::mainLoop. TLS peers and host names are always verified; only http and https
// URLs are fetched, and redirects are not followed. Use it from the main thread only.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Scheduler;

class HttpClient {
public:
    /// Created on first use, bound to the director's scheduler; torn down with the director.
    static HttpClient* getInstance();
    /// Stops the worker (aborting a transfer in flight) and joins it. Callbacks not yet delivered
    /// are dropped and never called; their requests and responses are released.
    static void destroyInstance();
    static bool hasInstance();

    /// Seconds allowed to establish a connection (fractions allowed); applies to requests sent
    /// afterwards. Non-positive values are refused, as they would mean "wait for ever".
    void setTimeoutForConnect(float seconds);
    float getTimeoutForConnect() const { return mConnectTimeout; }
    /// Seconds allowed for a whole exchange, connection included, so that a server that stops
    /// answering cannot hold the queue for ever. Non-positive values are refused.
    void setTimeoutForRead(float seconds);
    float getTimeoutForRead() const { return mReadTimeout; }

    /// The most bytes a reply body may have; 0 (the default) bounds nothing. A longer body, whether
    /// its length is announced or not, is refused with one log line naming the URL and the size,
    /// and the request fails as a cut connection does, with no body. Applies to requests sent
    /// afterwards.
    void setMaxResponseBodySize(size_t bytes) { mMaxBodySize = bytes; }
    size_t getMaxResponseBodySize() const { return mMaxBodySize; }

    static constexpr float kDefaultConnectTimeout = 30.f;
    static constexpr float kDefaultReadTimeout = 60.f;

    /// Queues `request` (retained until its callback has run or been dropped). The request is
    /// copied when sent: later changes to it do not affect the exchange under way.
    void send(HttpRequest* request);

    /// Requests the worker has not finished yet (queued or in transfer); finished ones may still
    /// wait for the next frame to be delivered.
    size_t getUnfinishedRequestCount() const;

private:
    struct Job;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void workerMain(std::weak_ptr<bool> alive);
    /// Options every exchange shares, set once on the worker's handle.
    static void prepareHandle(void* easy);
    /// Runs one exchange; false when it was abandoned because the client is stopping.
    bool perform(void* easy, Job& job);
    void deliverOne();

    Scheduler* mScheduler;
    void* mMulti;
    float mConnectTimeout = kDefaultConnectTimeout;
    float mReadTimeout = kDefaultReadTimeout;
    size_t mMaxBodySize = 0;
    /// Closures queued on the scheduler hold a weak reference: once the client is gone they do nothing.
    std::shared_ptr<bool> mAlive;

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::atomic<bool> mStop{false};
    std::deque<std::unique_ptr<Job>> mQueue;
    std::mutex mFinishedMutex;
    std::deque<std::unique_ptr<Job>> mFinished;
    std::unique_ptr<Job> mAbandoned;
    bool mBusy = false;
    std::thread mWorker;
};

}  // namespace engine
