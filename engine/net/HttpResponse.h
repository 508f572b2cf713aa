#pragma once
// What HttpClient hands back for a request: the status, the body and header bytes, whether the
// exchange succeeded and, when it did not, why.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    /// Retains `request` for the response's lifetime.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return mRequest; }

    /// True only when the transfer completed and the status is 200-299. A reply with an error
    /// status is a failure too, yet its status and body are still delivered, so callers that
    /// read the server's own error document can.
    bool isSucceed() const { return mSucceed; }
    /// The HTTP status; 0 when no reply arrived (refused, time-out, TLS failure...).
    long getResponseCode() const { return mResponseCode; }
    std::vector<char>* getResponseData() { return &mResponseData; }
    const std::vector<char>& getResponseDataRef() const { return mResponseData; }
    /// The raw header block of the reply: the status line and every header line with its CRLF.
    std::vector<char>* getResponseHeader() { return &mResponseHeader; }
    /// Value of the first header `name` (case-insensitive), trimmed; empty when absent.
    std::string getResponseHeaderValue(const std::string& name) const;
    /// Why the request failed; empty on success.
    const char* getErrorBuffer() const { return mErrorBuffer.c_str(); }

    // Filled by the client while the response is still private to its worker.
    void setSucceed(bool succeed) { mSucceed = succeed; }
    void setResponseCode(long code) { mResponseCode = code; }
    void setErrorBuffer(const std::string& text) { mErrorBuffer = text; }

private:
    HttpRequest* mRequest;
    bool mSucceed = false;
    long mResponseCode = 0;
    std::vector<char> mResponseData;
    std::vector<char> mResponseHeader;
    std::string mErrorBuffer;
};

}  // namespace engine
