/*
 * Joins package and class name without adding a separator, so "org/hostlayer/" plus "AppActivity"
 * gives "org/hostlayer/AppActivity".
 */
#include "platform/JavaHostClasses.h"

namespace {
std::string& package() {
    static std::string path = JavaHostClasses::kPackage;
    return path;
}
}  // namespace

std::string JavaHostClasses::Path(const char* className) { return package() + className; }

void JavaHostClasses::SetPackage(const std::string& path) { package() = path.empty() ? kPackage : path; }
