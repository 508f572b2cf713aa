#pragma once
// Where the bridges find the host layer's Java classes: one package, whose slash path prefixes each
// class name. A host built with other classes (an older one in the tests) points the bridges at
// its own package.

#include <string>

class JavaHostClasses {
public:
    static constexpr const char* kPackage = "org/hostlayer/";
    /// The listener classes' static that returns the listener object.
    static constexpr const char* kGetJniInstance = "getJniInstance";

    /// The class's slash path, as "org/hostlayer/AppActivity".
    static std::string Path(const char* className);
    /// Empty restores kPackage; otherwise a slash path ending in "/".
    static void SetPackage(const std::string& package);
};
