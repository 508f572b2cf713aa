/*
 * Makes autoreleased requests and keeps a copy of the body bytes.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setRequestData(const char* data, size_t size) {
    // Null or zero size clears an earlier body.
    if (!data || size == 0) {
        mData.clear();
        return;
    }
    mData.assign(data, data + size);
}

}  // namespace engine
