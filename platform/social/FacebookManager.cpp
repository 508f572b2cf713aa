/*
 * Creates the single facade through a function-local static, so concurrent first calls still build
 * one bridge, and ties support to a Java VM.
 */
#include "platform/social/FacebookManager.h"

#include "engine/base/JniEnvironment.h"
#include "platform/social/FacebookImplementationAndroid.h"

FacebookManager::FacebookManager() : mpImplementation(new FacebookImplementationAndroid()) {}

FacebookManager* FacebookManager::GetInstance() {
    static FacebookManager instance;
    return &instance;
}

bool FacebookManager::IsSupported() { return engine::JniEnvironment::HasJavaVM(); }
