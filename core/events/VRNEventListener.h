#pragma once
// Receivers of bus events. VRNEventListener is mixed into nodes, scenes, popups and managers;
// VRNEventListenerFunctional wraps a function object, for one-shot and ad-hoc subscriptions.

#include <functional>

class VRNEvent;

class VRNEventListener {
public:
    VRNEventListener() = default;
    /// Leaves every subscription, and drops out of any delivery that is still running.
    virtual ~VRNEventListener();

    VRNEventListener(const VRNEventListener&) = delete;
    VRNEventListener& operator=(const VRNEventListener&) = delete;

    /// True claims the event and ends its delivery.
    virtual bool HandleEvent(const VRNEvent* event) = 0;
    /// Subscribes to the kinds this listener wants, with registerListener.
    virtual void RegisterEvents() = 0;
    /// Owners call it once the object is fully built.
    virtual void InitListener();
};

class VRNEventListenerFunctional : public VRNEventListener {
public:
    using Function = std::function<bool(VRNEventListenerFunctional*, const VRNEvent*)>;

    explicit VRNEventListenerFunctional(Function function);
    ~VRNEventListenerFunctional() override;

    /// The function's answer; an empty function claims nothing.
    bool HandleEvent(const VRNEvent* event) override;
    /// The creator subscribes this listener itself.
    void RegisterEvents() override {}

private:
    Function mFunction;
};
