/*
 * Turns engine callbacks into strings that a test can compare. A static factory gives a new object
 * the shared log and a name and puts it in the autorelease pool; from then on its overrides append
 * entries under that name. The life-cycle, start and stop overrides also call the engine base
 * class, so real behaviour goes on underneath, while the actions' update just logs. Objects given
 * the same log write into one vector, so order across objects can be checked too.
 */
#pragma once
// Test doubles shared by the engine suites: nodes and scenes that write their life-cycle calls and
// their destruction to a log, and actions that write what the composites do to them.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace probes {

/// Shared, so that nodes freed late (by the harness tearing the director down) still have a log.
using Log = std::shared_ptr<std::vector<std::string>>;
inline Log makeLog() { return std::make_shared<std::vector<std::string>>(); }

// Base is the engine class to observe. Each override records first and calls Base second, so an
// object's own entry precedes whatever Base sets off in that call.
template <typename Base>
class LifeRecorder : public Base {
public:
    void onEnter() override {
        record("onEnter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("onEnterTransitionDidFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("onExitTransitionDidStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        Base::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Base::cleanup();
    }
    // The body runs before the members and Base are destroyed, so mLog and mName can still be
    // used.
    ~LifeRecorder() override { record("~"); }

    void record(const std::string& what) {
        // mLog is null from construction until make sets it; a call in that window is dropped.
        if (mLog) mLog->push_back(mName + ":" + what);
    }

protected:
    LifeRecorder() = default;
    template <typename T>
    static T* make(Log log, const std::string& name) {
        auto* object = new T();
        object->mLog = std::move(log);
        object->mName = name;
        // Log and name are set before init, so a failed init still leaves a "~" entry when the
        // object is deleted.
        if (!object->init()) {
            delete object;
            return nullptr;
        }
        object->autorelease();
        return object;
    }

    Log mLog;
    std::string mName;
};

class LifeNode : public LifeRecorder<engine::Node> {
public:
    static LifeNode* create(Log log, const std::string& name) { return make<LifeNode>(std::move(log), name); }
};

class LifeScene : public LifeRecorder<engine::Scene> {
public:
    static LifeScene* create(Log log, const std::string& name) { return make<LifeScene>(std::move(log), name); }
};

// Four significant digits keep float noise out of expected strings: 1/3 gives "0.3333", 0.5 gives
// "0.5" and 1 gives "1".
inline std::string formatProgress(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(t));
    return text;
}

/// An interval action that logs "name start", "name <t>" for each update and "name stop".
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(Log log, const std::string& name, float duration) {
        auto* action = new ProbeAction();
        action->initWithDuration(duration);
        action->mLog = std::move(log);
        action->mName = name;
        action->autorelease();
        return action;
    }
    // The copy writes to the same log under the same name, so entries do not tell copy and
    // original apart.
    ProbeAction* clone() const override { return create(mLog, mName, mDuration); }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        mLog->push_back(mName + " start");
    }
    void update(float t) override { mLog->push_back(mName + " " + formatProgress(t)); }
    void stop() override {
        mLog->push_back(mName + " stop");
        ActionInterval::stop();
    }

private:
    ProbeAction() = default;
    Log mLog;
    std::string mName;
};

/// An instant action that logs like ProbeAction.
class ProbeInstant : public engine::ActionInstant {
public:
    static ProbeInstant* create(Log log, const std::string& name) {
        auto* action = new ProbeInstant();
        action->mLog = std::move(log);
        action->mName = name;
        action->autorelease();
        return action;
    }
    ProbeInstant* clone() const override { return create(mLog, mName); }
    void startWithTarget(engine::Node* target) override {
        ActionInstant::startWithTarget(target);
        mLog->push_back(mName + " start");
    }
    void update(float t) override { mLog->push_back(mName + " " + formatProgress(t)); }
    void stop() override {
        mLog->push_back(mName + " stop");
        ActionInstant::stop();
    }

private:
    ProbeInstant() = default;
    Log mLog;
    std::string mName;
};

}  // namespace probes
