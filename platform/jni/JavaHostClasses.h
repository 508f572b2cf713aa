#pragma once
// Where the bridges find the host layer's Java classes: one package, whose slash path prefixes each
// class name. A host built with other classes (an older one in the tests) points the bridges at
// its own package.
//
// What every bridge over these classes keeps to:
// - A facade uses its Android implementation while the engine holds a Java VM, decided at each call.
//   Without one (or without the listener object or method) an operation answers as an unreachable
//   host: nothing, false, 0 or empty, and a waiting callback false at once. Where a desktop
//   implementation exists it stands in without a VM instead.
// - A native copies its Java arguments on the calling thread and hands the work to the main thread
//   (JniEnvironment::PostToMainThread), where it looks its bridge up again and does nothing when it
//   is gone. A native that returns a value answers on the calling thread from data safe there.

#include <jni.h>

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
    /// The listener object that the static `getter` ("()Ljava/lang/Object;") of the class at
    /// `classPath` returns, as a local reference of `env`'s current frame; null (logged under
    /// `tag`) when the getter is missing, throws or gives none.
    static jobject GetListenerObject(JNIEnv* env, jclass listenerClass, const std::string& classPath,
                                     const char* getter, const char* tag);
};
