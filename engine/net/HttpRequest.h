#pragma once
// One HTTP request for HttpClient: URL, method, body bytes, header lines, a tag and the
// callback that receives the response on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    /// The numbers are part of the interface: game code passes them as plain ints.
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3 };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    /// Owned by the caller (reference count 1); `send` retains it, so release it after sending.
    HttpRequest() = default;
    /// Autoreleased.
    static HttpRequest* create();

    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& getUrl() const { return mUrl; }

    void setRequestType(Type type) { mType = type; }
    Type getRequestType() const { return mType; }

    /// Copies `size` bytes; a body may hold zero bytes and need not be text.
    void setRequestData(const char* data, size_t size);
    const char* getRequestData() const { return mData.data(); }
    size_t getRequestDataSize() const { return mData.size(); }

    /// Whole header lines, "Name: value".
    void setHeaders(std::vector<std::string> headers) { mHeaders = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return mHeaders; }

    void setTag(const std::string& tag) { mTag = tag; }
    const std::string& getTag() const { return mTag; }

    void setResponseCallback(Callback callback) { mCallback = std::move(callback); }
    const Callback& getCallback() const { return mCallback; }

private:
    std::string mUrl;
    Type mType = Type::GET;
    std::vector<char> mData;
    std::vector<std::string> mHeaders;
    std::string mTag;
    Callback mCallback;
};

}  // namespace engine
