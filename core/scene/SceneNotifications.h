#pragma once
// What the base scene asks of the in-game notification queue (notifications/ runs it): whether a
// notification is shown or waits, to show the next one or close the one shown, and to forget a
// scene that goes. The queue registers itself while it exists; with none, none is shown or waits.

class SRScene;

class ISceneNotifications {
public:
    virtual ~ISceneNotifications() = default;

    virtual bool HasNotificationOnScreen() const = 0;
    /// Entries wait, whether or not the current scene takes them.
    virtual bool HasNotificationsInQueue() const = 0;
    /// No entry the current scene would take waits, and it shows no queued notification.
    virtual bool IsNotificationQueueFinished() const = 0;
    virtual void TryToDisplayNotification() = 0;
    /// False when none is shown.
    virtual bool CloseCurrentNotification() = 0;
    /// The queue stops sending to the scene when it is its current one.
    virtual void ForgetScene(const SRScene* scene) = 0;

    /// The registered queue, or null.
    static ISceneNotifications* Get() { return spQueue; }
    static void Set(ISceneNotifications* queue) { spQueue = queue; }

private:
    static inline ISceneNotifications* spQueue = nullptr;
};
