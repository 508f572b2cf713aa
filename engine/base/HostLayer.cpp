#include "engine/base/HostLayer.h"

#include "engine/base/JniEnvironment.h"

namespace engine {

namespace {
std::function<void(const std::string&)>& handler() {
    static std::function<void(const std::string&)> h;
    return h;
}
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
}  // namespace

void HostLayer::callStaticVoidMethod(const std::string& method) {
    calls().push_back(method);
    if (JniEnvironment::HasJavaVM())
        JniEnvironment::CallStaticVoidMethod(JniEnvironment::kEngineSupportClass, method.c_str(), "()V");
    if (handler()) handler()(method);
}

void HostLayer::setHandler(std::function<void(const std::string&)> h) { handler() = std::move(h); }

const std::vector<std::string>& HostLayer::getCalls() { return calls(); }

void HostLayer::clearCalls() { calls().clear(); }

}  // namespace engine
