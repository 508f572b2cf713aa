#pragma once
// A notification for tests: its show ends when the test says so (OnShowFinish), and its hide takes
// a tenth of a second of engine time. It counts both, and may hide at a touch.

#include "core/scene/SRScene.h"
#include "engine/actions/Actions.h"
#include "notifications/Notification.h"
#include "notifications/PNManager.h"

class TestNotification : public Notification {
public:
    static TestNotification* create(NotificationType type = kNotificationTypeDialog) {
        auto* notification = new TestNotification(type);
        if (!notification->init()) {
            delete notification;
            return nullptr;
        }
        notification->autorelease();
        return notification;
    }

    void Show(SRScene* scene) override {
        Notification::Show(scene);
        ++miShows;
    }
    void Hide() override {
        Notification::Hide();
        ++miHides;
        runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                           engine::CallFunc::create([this] { OnHideFinish(); })));
    }

    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        if (mbHidesOnTouch && !IsBusy()) Hide();
        return true;
    }

    int miShows = 0;
    int miHides = 0;
    bool mbHidesOnTouch = false;

private:
    explicit TestNotification(NotificationType type) : Notification(type, "Test notification") {}
};

namespace testsupport {

/// Adds and shows the notification at the scene's bottom-left corner with the queue's tag, as the
/// notification queue shows its banners.
inline void ShowAtOrigin(SRScene* scene, Notification* notification) {
    notification->setAnchorPoint(0.f, 0.f);
    notification->setPosition(0.f, 0.f);
    notification->setTag(PNManager::GetNotificationTag());
    scene->addChild(notification);
    notification->Show(scene);
}

}  // namespace testsupport
