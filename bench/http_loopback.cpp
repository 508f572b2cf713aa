// 200 sequential GETs to a server on 127.0.0.1: through HttpClient (each reply waited for by
// running frames until its callback comes) beside plain libcurl with one reused easy handle.
// The ratio shows what the worker thread and the hand-off to the main thread cost.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "BenchReporter.h"
#include "engine/base/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "harness/LoopbackHttpServer.h"

namespace {

constexpr int kRequests = 200;
// Every wait is bounded: a lost reply ends the run with an error instead of hanging it.
constexpr auto kReplyLimit = std::chrono::seconds(10);

size_t discard(char*, size_t size, size_t count, void* user) {
    *static_cast<size_t*>(user) += size * count;
    return size * count;
}

/// One GET through the client; false when no successful reply came in time.
bool clientGet(engine::HttpClient* client, engine::Director* director, const std::string& url) {
    bool done = false;
    bool ok = false;
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
        done = true;
        ok = response->isSucceed() && response->getResponseData()->size() == 5;
    });
    client->send(request);
    request->release();
    const auto deadline = std::chrono::steady_clock::now() + kReplyLimit;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        director->mainLoop(1.f / 60.f);
        std::this_thread::yield();
    }
    return ok;
}

void BM_HttpClientGets(benchmark::State& state) {
    testsupport::LoopbackHttpServer server;
    if (!server.isListening()) {
        state.SkipWithError("loopback server did not start");
        return;
    }
    auto* director = engine::Director::getInstance();
    auto* client = engine::HttpClient::getInstance();
    const std::string url = server.url("/");
    if (!clientGet(client, director, url)) state.SkipWithError("warm-up request failed");
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            if (!clientGet(client, director, url)) {
                state.SkipWithError("request failed or timed out");
                break;
            }
        }
    }
    state.counters["requests"] = kRequests;
    engine::Director::destroyInstance();
}

void BM_PlainCurlGets(benchmark::State& state) {
    testsupport::LoopbackHttpServer server;
    if (!server.isListening()) {
        state.SkipWithError("loopback server did not start");
        return;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    const std::string url = server.url("/");
    size_t received = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("warm-up request failed");
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            long status = 0;
            if (curl_easy_perform(easy) != CURLE_OK ||
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
                state.SkipWithError("request failed");
                break;
            }
        }
    }
    benchmark::DoNotOptimize(received);
    state.counters["requests"] = kRequests;
    curl_easy_cleanup(easy);
}

// Loopback timings on a shared machine are noisy: the ratio compares medians of repetitions taken in turns.
BENCHMARK(BM_HttpClientGets)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_PlainCurlGets)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double client = reporter.time("BM_HttpClientGets");
    const double plain = reporter.time("BM_PlainCurlGets");
    std::fflush(stdout);
    if (client > 0.0 && plain > 0.0) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "%d GETs: HttpClient %.2f ms, plain libcurl %.2f ms, ratio %.2fx (goal under 1.5x)", kRequests,
                      client, plain, client / plain);
        std::cout << line << std::endl;
    } else {
        std::cout << "ratio not available: a benchmark failed or was filtered out" << std::endl;
    }
    benchmark::Shutdown();
    return 0;
}
