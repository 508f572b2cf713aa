/*
 * Runs the HTTP client against servers on the loopback interface and checks what callers observe.
 * A request is handed to the client, a worker thread does the transfer, and the callback runs on
 * the main thread when a frame is stepped. Most tests therefore wait for the worker in real time
 * first, and then step one frame to receive the reply. Each callback writes what it saw into a
 * record that the test examines. The later tests destroy the client or the director at awkward
 * moments and check that callbacks are dropped and references given back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "harness/LoopbackHttpServer.h"
#include "harness/LoopbackTlsServer.h"

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using testsupport::RefusingPort;

namespace {

using Clock = std::chrono::steady_clock;
// Upper limit on real waiting, so a stuck worker fails the test instead of hanging it. The steady
// clock keeps the limit unaffected by changes to the system time.
constexpr auto kWallLimit = std::chrono::seconds(10);

/// What one request's callback saw.
struct Outcome {
    int calls = 0;
    std::thread::id thread;
    bool succeed = false;
    // Differs from 0, which a failed transfer reports, so a callback that never ran can be told
    // apart from a failure.
    long code = -1;
    std::string body;
    std::string error;
    std::string echoMethod;
    // Holds no reference, so it is fit for comparing addresses but must not be dereferenced unless
    // the test keeps the request alive.
    HttpRequest* request = nullptr;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the kept requests are released while the
    // harness still exists.
    void TearDown() override {
        for (HttpRequest* r : mKept) r->release();
        mKept.clear();
    }

    /// Sends a request whose callback records into the returned outcome. With `keep`, the test
    /// holds its own reference to the request so it can check what the client retains.
    std::shared_ptr<Outcome> send(HttpRequest::Type type, const std::string& url, const std::string& body = {},
                                  std::vector<std::string> headers = {}, bool keep = false) {
        // Shared with the callback, which holds its own copy of the pointer: the record stays
        // valid even if the test drops its pointer before the reply is delivered.
        auto outcome = std::make_shared<Outcome>();
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        // Passes the length explicitly, so bodies with zero bytes arrive whole.
        request->setRequestData(body.data(), body.size());
        request->setHeaders(std::move(headers));
        request->setTag(url);
        request->setResponseCallback([outcome](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            ++outcome->calls;
            outcome->thread = std::this_thread::get_id();
            outcome->succeed = response->isSucceed();
            outcome->code = response->getResponseCode();
            // Copies by range rather than as a C string, again so that zero bytes survive.
            outcome->body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            outcome->error = response->getErrorBuffer();
            outcome->echoMethod = response->getResponseHeaderValue("x-echo-method");
            outcome->request = response->getHttpRequest();
        });
        HttpClient::getInstance()->send(request);
        // A new request starts with one reference, owned here. It is either moved into the kept
        // list, to be released in TearDown, or given up now, which leaves the client to keep the
        // request alive.
        if (keep)
            mKept.push_back(request);
        else
            request->release();
        return outcome;
    }

    /// Real time passes on the worker; the test waits for it without running a frame.
    static void waitForWorker() {
        auto deadline = Clock::now() + kWallLimit;
        // A count of zero means that the transfers are over, not that callbacks have run; those
        // still need a frame. Calling getInstance here also creates a client if there is none, so
        // this must not precede a check that the client is gone.
        while (HttpClient::getInstance()->getUnfinishedRequestCount() > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A fatal assertion leaves only this helper, not the test that called it, so the caller
        // carries on after a time-out.
        ASSERT_EQ(HttpClient::getInstance()->getUnfinishedRequestCount(), 0u) << "worker did not finish in time";
    }

    // For conditions the worker or server brings about. The condition is evaluated once more after
    // the loop, so it must have no side effects and must stay true once reached.
    static void waitFor(const std::function<bool()>& condition) {
        auto deadline = Clock::now() + kWallLimit;
        while (!condition() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(condition()) << "condition not reached in time";
    }

    // Advances the engine by a sixtieth of a second, which is where finished replies are handed to
    // their callbacks.
    void frame() { mHarness.step(1.f / 60.f); }

    /// Finishes every queued request and delivers it in the one frame that follows.
    void finishAndDeliver() {
        waitForWorker();
        frame();
    }

    testsupport::EngineHarness mHarness;
    LoopbackHttpServer mServer;
    std::vector<HttpRequest*> mKept;
    // Taken while the fixture is constructed, on the thread that then runs the test, so callbacks
    // can be checked against it.
    const std::thread::id mMainThread = std::this_thread::get_id();
};

struct StatusCase {
    const char* path;
    long code;
    bool succeed;
};

TEST_F(HttpClientTest, StatusCodesArriveOnceOnTheMainThreadOnlyAfterAFrame) {
    // Success means the 2xx range, up to and including 299. A redirect is delivered as its own
    // status, 301, and counts as a failure.
    const StatusCase cases[] = {
        {"/status/200", 200, true},  {"/status/201", 201, true},  {"/status/299", 299, true},
        {"/status/301", 301, false}, {"/status/404", 404, false}, {"/status/500", 500, false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto outcome = send(HttpRequest::Type::GET, mServer.url(c.path));
        waitForWorker();
        EXPECT_EQ(outcome->calls, 0) << "delivered before the main loop ran";
        frame();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->thread, mMainThread);
        EXPECT_EQ(outcome->code, c.code);
        EXPECT_EQ(outcome->succeed, c.succeed);
        // Error statuses still carry the server's body: the game reads its error documents.
        EXPECT_EQ(outcome->body, "status " + std::to_string(c.code));
        // The error text must be empty exactly when the request succeeded, so an error status such
        // as 404 needs one too, even though the transfer itself went through.
        EXPECT_EQ(outcome->error.empty(), c.succeed) << outcome->error;
        // Extra frames would expose a reply that stayed in the queue and was delivered twice.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(outcome->calls, 1);
    }
}

struct MethodCase {
    HttpRequest::Type type;
    const char* method;
    std::string body;
};

TEST_F(HttpClientTest, EveryMethodSendsItsBodyAndHeaderLines) {
    // The length is given because the bytes include a zero: built from the literal alone, the
    // string would end after the first character instead of holding all 13.
    const std::string binary("a\0b\r\n{\"x\":1}\xff", 13);
    const std::string large(200000, 'z');
    const MethodCase cases[] = {
        {HttpRequest::Type::GET, "GET", ""},       {HttpRequest::Type::POST, "POST", "{\n    \"UserID\": \"42\"\n}"},
        {HttpRequest::Type::POST, "POST", binary}, {HttpRequest::Type::POST, "POST", large},
        {HttpRequest::Type::POST, "POST", ""},     {HttpRequest::Type::PUT, "PUT", "put body"},
        {HttpRequest::Type::DELETE, "DELETE", ""}, {HttpRequest::Type::DELETE, "DELETE", "delete body"},
    };
    // Forward, then backward: each method also follows others on the worker's reused handle,
    // and nothing of the previous exchange (method, body) may carry over.
    std::vector<MethodCase> order(std::begin(cases), std::end(cases));
    // Eight cases give sixteen exchanges. The backward half adds the opposite neighbours, such as
    // a POST without a body right before one with 200000 bytes, and then the reverse.
    order.insert(order.end(), std::rbegin(cases), std::rend(cases));
    for (const MethodCase& c : order) {
        SCOPED_TRACE(std::string(c.method) + " with " + std::to_string(c.body.size()) + " bytes");
        const size_t before = mServer.receivedCount();
        auto outcome =
            send(c.type, mServer.url("/echo"), c.body, {"sr2version:v. 1.0 (7)", "sr2platform:AndroidGoogle"});
        finishAndDeliver();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->succeed) << outcome->error;
        EXPECT_EQ(outcome->echoMethod, c.method);
        EXPECT_EQ(outcome->body, c.body);

        // A local copy, so the reference taken to its last element below stays valid. The size
        // check proves that this element belongs to the current request.
        auto received = mServer.received();
        ASSERT_EQ(received.size(), before + 1);
        const HttpExchange& seen = received.back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, "/echo");
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.header("sr2version"), "v. 1.0 (7)");
        EXPECT_EQ(seen.header("sr2platform"), "AndroidGoogle");
        // A large body must not wait on a "100 Continue" the server never sends.
        EXPECT_FALSE(seen.hasHeader("Expect"));
        // A GET, or a DELETE without a body, may leave the length out. A POST must state it even
        // when empty, so there the header has to read "0".
        if (c.type != HttpRequest::Type::GET && (c.type != HttpRequest::Type::DELETE || !c.body.empty())) {
            EXPECT_EQ(seen.header("Content-Length"), std::to_string(c.body.size()));
        }
    }
}

TEST_F(HttpClientTest, ASilentServerEndsInTheOverallTimeOut) {
    auto* client = HttpClient::getInstance();
    // Given in seconds. The server accepts the request but never replies, so only this limit can
    // end the exchange.
    client->setTimeoutForRead(0.3f);
    auto outcome = send(HttpRequest::Type::GET, mServer.url("/stall"));
    auto deadline = Clock::now() + kWallLimit;
    // Steps frames while waiting, since the time-out is noticed on the worker but reported to the
    // callback only in a frame.
    while (outcome->calls == 0 && Clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->thread, mMainThread);
    EXPECT_FALSE(outcome->succeed);
    // No status line ever arrived, so the code is 0 and the cause is found in the error text
    // alone.
    EXPECT_EQ(outcome->code, 0);
    EXPECT_TRUE(outcome->body.empty());
    EXPECT_FALSE(outcome->error.empty());
    EXPECT_EQ(mServer.receivedCount(), 1u) << "the request reached the server, which never answered";

    // The worker is free again: the next request goes through.
    auto next = send(HttpRequest::Type::GET, mServer.url("/status/200"));
    finishAndDeliver();
    EXPECT_EQ(next->calls, 1);
    EXPECT_TRUE(next->succeed);
}

TEST_F(HttpClientTest, TimeOutsRefuseValuesThatWouldWaitForEver) {
    auto* client = HttpClient::getInstance();
    EXPECT_GT(client->getTimeoutForRead(), 0.f);
    EXPECT_GT(client->getTimeoutForConnect(), 0.f);
    client->setTimeoutForConnect(15.f);
    client->setTimeoutForRead(20.f);
    // NaN is tried separately because it compares false with everything: a check written as "not
    // above zero" catches it, while "zero or below" would let it through.
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
        client->setTimeoutForConnect(bad);
        client->setTimeoutForRead(bad);
    }
    // A refused value leaves the earlier setting in place; it does not fall back to a default.
    EXPECT_EQ(client->getTimeoutForConnect(), 15.f);
    EXPECT_EQ(client->getTimeoutForRead(), 20.f);
}

TEST_F(HttpClientTest, TransportFailuresStillCallBackOnce) {
    // Lives for the whole test, so its URL stays refused until the case that uses it has run.
    RefusingPort closed;
    struct FailureCase {
        const char* what;
        std::string url;
    };
    const FailureCase cases[] = {
        {"refused connection", closed.url("/status/200")},
        {"not a URL", "no scheme at all"},
        {"empty URL", ""},
        // Only HTTP and HTTPS: a URL from outside must never read a local file.
        {"file scheme", "file:///etc/hostname"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A good exchange first, so that the failure must not report any of its status or body.
        auto good = send(HttpRequest::Type::GET, mServer.url("/status/200"));
        finishAndDeliver();
        ASSERT_EQ(good->calls, 1);
        ASSERT_EQ(good->code, 200);
        auto outcome = send(HttpRequest::Type::GET, c.url);
        waitForWorker();
        // Even a URL that cannot be used at all is reported through the worker and the next frame,
        // never from inside send, so callers need only one path for failures.
        EXPECT_EQ(outcome->calls, 0);
        frame();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->thread, mMainThread);
        EXPECT_FALSE(outcome->succeed);
        // The exchange just before ended with 200, so a status left over on the worker would show
        // up here.
        EXPECT_EQ(outcome->code, 0);
        EXPECT_TRUE(outcome->body.empty());
        EXPECT_FALSE(outcome->error.empty());
        frame();
        EXPECT_EQ(outcome->calls, 1);
    }
}

// A bound on the reply body: a body within it arrives whole; one past it, announced or not, is
// refused with one line naming the URL and the size, and fails as a cut connection does, bodiless.
TEST_F(HttpClientTest, AReplyBodyPastTheBoundIsRefusedAndLogged) {
    // Comes to 8388608 bytes, the figure that appears in the expected log lines below.
    constexpr size_t kBound = 8u * 1024u * 1024u;
    // "/size/N": N bytes with their length; "/chunked/N": N bytes without one; "/cut": half a body.
    LoopbackHttpServer server([](const HttpExchange& request) {
        HttpReply reply;
        // Reads the number after the prefix: "/size/8388609" without its first six characters
        // gives 8388609.
        const auto bytes = [&](const char* prefix) {
            return static_cast<size_t>(std::stoull(request.target.substr(std::strlen(prefix))));
        };
        if (request.target.rfind("/size/", 0) == 0) {
            reply.body.assign(bytes("/size/"), 'a');
        } else if (request.target.rfind("/chunked/", 0) == 0) {
            reply.body.assign(bytes("/chunked/"), 'c');
            // Sent in chunks, the reply announces no total, so the client can find it too long
            // only while receiving.
            reply.chunked = true;
        } else {
            reply.body = "half of a body";
            // The body has 14 characters, so the connection is cut halfway through it.
            reply.cutAfter = 7;
        }
        return reply;
    });
    HttpClient* client = HttpClient::getInstance();
    const size_t before = client->getMaxResponseBodySize();
    // Zero stands for no bound, which is also how the bound is lifted again further down.
    EXPECT_EQ(before, 0u) << "the engine bounds nothing unless asked";
    client->setMaxResponseBodySize(kBound);
    // This outcome is the yardstick for the refusals: their status is compared with it rather than
    // with a fixed number.
    auto cut = send(HttpRequest::Type::GET, server.url("/cut"));
    finishAndDeliver();
    ASSERT_EQ(cut->calls, 1);
    ASSERT_FALSE(cut->succeed);

    struct Case {
        std::string path;
        bool accepted;
        const char* line;  // the log line's end, for a refusal
    };
    // The bound is inclusive: 8388608 bytes pass and one more is refused. The chunked refusal
    // names no size, because the total is not known when the client gives up.
    const Case cases[] = {
        {"/size/" + std::to_string(kBound - 1), true, nullptr},
        {"/size/" + std::to_string(kBound), true, nullptr},
        {"/size/" + std::to_string(kBound + 1), false, ": 8388609 bytes, more than the bound of 8388608"},
        {"/chunked/" + std::to_string(kBound - 1), true, nullptr},
        {"/chunked/" + std::to_string(2 * kBound), false, ": more than the bound of 8388608 bytes, without a length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so that a refusal can be held to exactly one log line in all.
        testsupport::LogCapture log;
        auto outcome = send(HttpRequest::Type::GET, server.url(c.path));
        finishAndDeliver();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->succeed, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(outcome->code, 200);
            // The expected size is taken from the path itself, from the text after the last slash.
            EXPECT_EQ(outcome->body.size(), std::stoull(c.path.substr(c.path.rfind('/') + 1)));
            EXPECT_EQ(log.count("refused"), 0u) << log.all();
            continue;
        }
        EXPECT_EQ(outcome->code, cut->code) << "as a cut connection";
        EXPECT_TRUE(outcome->body.empty());
        EXPECT_FALSE(outcome->error.empty());
        ASSERT_EQ(log.lines().size(), 1u) << log.all();
        EXPECT_EQ(log.lines()[0], "reply from " + server.url(c.path) + " refused" + c.line);
    }
    // The bound holds for requests sent after it was set; the client still works after a refusal.
    client->setMaxResponseBodySize(0);
    auto unbounded = send(HttpRequest::Type::GET, server.url("/size/" + std::to_string(kBound + 1)));
    finishAndDeliver();
    EXPECT_TRUE(unbounded->succeed);
    EXPECT_EQ(unbounded->body.size(), kBound + 1);
    client->setMaxResponseBodySize(before);
}

TEST_F(HttpClientTest, RepliesArriveInSendOrderInTheNextFrame) {
    // Puts a failing request between good ones: it may end at a different speed, but must still
    // keep its place in the order.
    RefusingPort closed;
    std::vector<int> order;
    const std::vector<std::string> urls = {mServer.url("/status/200"), closed.url("/"), mServer.url("/status/404"),
                                           mServer.url("/echo")};
    for (size_t i = 0; i < urls.size(); ++i) {
        auto* request = HttpRequest::create();
        request->setUrl(urls[i]);
        // The index is captured by value, because the loop variable is gone by the time the
        // callback runs. The vector is captured by reference and outlives the deliveries made
        // below.
        request->setResponseCallback([&order, i](HttpClient*, HttpResponse*) { order.push_back(static_cast<int>(i)); });
        HttpClient::getInstance()->send(request);
    }
    waitForWorker();
    EXPECT_TRUE(order.empty());
    // A single frame must deliver all four replies, and the frame after it must add nothing.
    frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    frame();
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(HttpClientTest, AnUntrustedCertificateIsRefused) {
    testsupport::LoopbackTlsServer tls;
    ASSERT_TRUE(tls.isListening());
    // Verification holds on the worker's handle after a plain exchange too.
    auto plain = send(HttpRequest::Type::GET, mServer.url("/status/200"));
    finishAndDeliver();
    // Must hold first: otherwise the refusal below could be due to a client that does not work at
    // all.
    ASSERT_TRUE(plain->succeed);
    auto outcome = send(HttpRequest::Type::GET, tls.url("/secret"));
    finishAndDeliver();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->succeed);
    EXPECT_EQ(outcome->code, 0);
    EXPECT_TRUE(outcome->body.empty()) << "nothing may be read from an unverified peer";
    // The text has to name the certificate, which rules out other causes, such as a refused
    // connection, that would also give a failure with code 0.
    EXPECT_NE(outcome->error.find("certificate"), std::string::npos) << outcome->error;
    // One attempt and none completed: the client reached the server, broke off during the
    // handshake and did not try again.
    EXPECT_EQ(tls.attemptedHandshakes(), 1u);
    EXPECT_EQ(tls.completedHandshakes(), 0u);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    std::vector<long> codes;
    auto* first = new HttpRequest();
    first->setUrl(mServer.url("/status/201"));
    const std::string secondUrl = mServer.url("/status/202");
    // The URL is captured by value and the list by reference. The callback sends through the
    // client it is given while that client is still delivering, so delivery has to tolerate new
    // requests arriving.
    first->setResponseCallback([&codes, secondUrl](HttpClient* client, HttpResponse* response) {
        codes.push_back(response->getResponseCode());
        auto* second = new HttpRequest();
        second->setUrl(secondUrl);
        second->setResponseCallback(
            [&codes](HttpClient*, HttpResponse* reply) { codes.push_back(reply->getResponseCode()); });
        client->send(second);
        second->release();
    });
    HttpClient::getInstance()->send(first);
    first->release();
    // The first round delivers 201 and thereby queues the second request, which needs a round of
    // its own to deliver 202.
    finishAndDeliver();
    finishAndDeliver();
    EXPECT_EQ(codes, (std::vector<long>{201, 202}));
}

TEST_F(HttpClientTest, TheExchangeUsesTheRequestAsItWasWhenSent) {
    auto outcome = send(HttpRequest::Type::POST, mServer.url("/echo"), "original", {"X-Which: sent"}, true);
    HttpRequest* request = mKept.back();
    // The worker may or may not have started by now, so the result is the same on every run only
    // if the client took its copy of URL, body and headers during send.
    request->setUrl(mServer.url("/status/500"));
    request->setRequestData("changed", 7);
    request->setHeaders({"X-Which: changed"});
    finishAndDeliver();
    ASSERT_EQ(outcome->calls, 1);
    // The callback still receives the caller's own request object, although its contents have
    // changed since it was sent.
    EXPECT_EQ(outcome->request, request);
    EXPECT_EQ(outcome->body, "original");
    ASSERT_EQ(mServer.receivedCount(), 1u);
    EXPECT_EQ(mServer.received()[0].header("X-Which"), "sent");
}

TEST_F(HttpClientTest, HeaderLinesWithLineBreaksAreDropped) {
    auto outcome = send(HttpRequest::Type::GET, mServer.url("/echo"), {},
                        {"X-Good: yes", "X-Bad: a\r\nX-Injected: 1", "X-Also-Bad: b\nX-Injected: 2"});
    finishAndDeliver();
    ASSERT_EQ(outcome->calls, 1);
    ASSERT_EQ(mServer.receivedCount(), 1u);
    const HttpExchange seen = mServer.received()[0];
    EXPECT_EQ(seen.header("X-Good"), "yes");
    // The whole line is dropped: cutting it at the break would still send X-Bad, and sending it as
    // it stands would add X-Injected as a header of its own.
    EXPECT_FALSE(seen.hasHeader("X-Injected"));
    EXPECT_FALSE(seen.hasHeader("X-Bad"));
}

// Every form of line break drops its line, wherever it stands in the line; the good lines around
// them still go.
TEST_F(HttpClientTest, HeaderLinesWithABreakOfAnyFormAnywhereAreDropped) {
    // Pairs the header name to look for at the server with the raw line handed to the client,
    // since the line may begin with a break or hold several.
    struct Case {
        const char* name;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"X-Crlf", "X-Crlf: a\r\nX-Injected: 1"},
        {"X-Lf", "X-Lf: b\nX-Injected: 2"},
        {"X-Cr", "X-Cr: c\rX-Injected: 3"},
        {"X-Trailing-Cr", "X-Trailing-Cr: d\r"},
        {"X-Trailing-Lf", "X-Trailing-Lf: e\n"},
        {"X-Leading-Cr", "\rX-Leading-Cr: f"},
        {"X-Double-Cr", "X-Double-Cr: g\r\rX-Injected: 4"},
    };
    // Good lines stand first and last, so a client that stops at a bad line, or drops the whole
    // list, fails the test.
    std::vector<std::string> lines = {"X-First: 1"};
    for (const Case& c : cases) lines.push_back(c.line);
    lines.push_back("X-Last: 2");
    auto outcome = send(HttpRequest::Type::GET, mServer.url("/echo"), {}, lines);
    finishAndDeliver();
    ASSERT_EQ(outcome->calls, 1);
    ASSERT_EQ(mServer.receivedCount(), 1u);
    const HttpExchange seen = mServer.received()[0];
    EXPECT_EQ(seen.header("X-First"), "1");
    EXPECT_EQ(seen.header("X-Last"), "2");
    EXPECT_FALSE(seen.hasHeader("X-Injected"));
    for (const Case& c : cases) EXPECT_FALSE(seen.hasHeader(c.name)) << c.name;
}

TEST_F(HttpClientTest, RequestAndResponseLiveUntilTheCallbackHasRun) {
    HttpResponse* kept = nullptr;
    auto* request = new HttpRequest();
    request->setUrl(mServer.url("/status/200"));
    request->setResponseCallback([&kept](HttpClient*, HttpResponse* response) {
        // Takes a reference inside the callback, which is what allows the response to be used
        // after delivery has ended.
        response->retain();
        kept = response;
    });
    HttpClient::getInstance()->send(request);
    request->release();  // the client's reference keeps it alive
    finishAndDeliver();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "the client released its reference after delivery";
    // The test gave up its own reference right after sending, so the request can still be read
    // here only because the response keeps it alive.
    EXPECT_EQ(kept->getHttpRequest()->getUrl(), mServer.url("/status/200"));
    EXPECT_EQ(kept->getResponseCode(), 200);
    kept->release();
}

TEST_F(HttpClientTest, DestroyWithARequestInFlightDropsItsCallback) {
    auto inFlight = send(HttpRequest::Type::GET, mServer.url("/stall"), {}, {}, true);
    auto queued = send(HttpRequest::Type::POST, mServer.url("/echo"), "later", {}, true);
    // Waits until the first request has reached the server, so that a transfer is really under way
    // when the client is destroyed. The second is still queued behind it.
    waitFor([&] { return mServer.receivedCount() == 1; });

    const auto started = Clock::now();
    HttpClient::destroyInstance();
    // Stopping aborts the silent transfer rather than waiting out its time-out.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    // Asks hasInstance, because getInstance would create a new client and hide the result.
    EXPECT_FALSE(HttpClient::hasInstance());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(inFlight->calls, 0);
    EXPECT_EQ(queued->calls, 0);
    // The transfer in progress and the queued request must both be given up, leaving only the
    // references the test keeps.
    for (HttpRequest* r : mKept) EXPECT_EQ(r->getReferenceCount(), 1u) << "client references released";

    // A fresh client works as before.
    auto after = send(HttpRequest::Type::GET, mServer.url("/status/200"));
    finishAndDeliver();
    EXPECT_EQ(after->calls, 1);
    EXPECT_TRUE(after->succeed);
}

TEST_F(HttpClientTest, DestroyBeforeTheFrameDropsFinishedReplies) {
    auto finished = send(HttpRequest::Type::GET, mServer.url("/status/200"), {}, {}, true);
    // The transfer is over but no frame has run, so the reply sits finished in the client, waiting
    // for delivery.
    waitForWorker();
    HttpClient::destroyInstance();
    frame();
    EXPECT_EQ(finished->calls, 0);
    EXPECT_EQ(mKept.back()->getReferenceCount(), 1u);
}

TEST_F(HttpClientTest, ACallbackMayDestroyTheClient) {
    int calls = 0;
    // All three are sent before any frame, so two finished replies are still waiting when the
    // first callback destroys the client.
    for (int i = 0; i < 3; ++i) {
        auto* request = HttpRequest::create();
        request->setUrl(mServer.url("/status/200"));
        request->setResponseCallback([&calls](HttpClient*, HttpResponse*) {
            ++calls;
            // Destroys the client from within its own delivery, so the delivery must not touch the
            // client, or go on to the next reply, once the callback returns.
            HttpClient::destroyInstance();
        });
        HttpClient::getInstance()->send(request);
    }
    waitForWorker();
    frame();
    frame();
    EXPECT_EQ(calls, 1) << "replies of a destroyed client are never delivered";
    EXPECT_FALSE(HttpClient::hasInstance());
}

TEST_F(HttpClientTest, EndingTheDirectorTearsDownTheClientMidTransfer) {
    auto inFlight = send(HttpRequest::Type::GET, mServer.url("/stall"), {}, {}, true);
    // Without this wait the director might end before the transfer began, and the test would no
    // longer cover a transfer in progress.
    waitFor([&] { return mServer.receivedCount() == 1; });
    Director::destroyInstance();
    EXPECT_FALSE(HttpClient::hasInstance());
    EXPECT_EQ(inFlight->calls, 0);
    // The client has let go of the request, so the reference released in TearDown is the last one.
    EXPECT_EQ(mKept.back()->getReferenceCount(), 1u);
}

}  // namespace
