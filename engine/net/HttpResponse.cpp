/*
 * Holds a reference to the request for the response's lifetime, and answers header lookups by
 * scanning the raw header block line by line.
 */
#include "engine/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : mRequest(request) { safeRetain(mRequest); }

HttpResponse::~HttpResponse() { safeRelease(mRequest); }

std::string HttpResponse::getResponseHeaderValue(const std::string& name) const {
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    const std::string block(mResponseHeader.begin(), mResponseHeader.end());
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        std::string line = block.substr(start, end - start);
        start = end + 1;
        size_t colon = line.find(':');
        // The equal length keeps the std::equal below within the line. Lines without a colon, such
        // as "HTTP/1.1 200 OK", are skipped here too.
        if (colon == std::string::npos || colon != name.size()) continue;
        if (!std::equal(name.begin(), name.end(), line.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
            continue;
        size_t first = line.find_first_not_of(" \t", colon + 1);
        if (first == std::string::npos) return {};
        // For "Content-Type: text/html\r" the colon is at 12, first is 14 and last is 22, so the 9
        // characters "text/html" are returned.
        size_t last = line.find_last_not_of(" \t\r");
        return line.substr(first, last - first + 1);
    }
    return {};
}

}  // namespace engine
