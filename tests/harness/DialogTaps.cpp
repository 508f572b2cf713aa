#include "harness/DialogTaps.h"

#include "core/scene/SRScene.h"
#include "harness/EngineHarness.h"
#include "harness/InputHelper.h"
#include "notifications/DialogNotification.h"
#include "notifications/PNManager.h"

namespace testsupport {

int answerDialogs(EngineHarness& harness, SRScene* scene, int most) {
    int tapped = 0;
    while (scene && tapped < most) {
        // A part slides in over 0.4 s and its bubble has grown after 0.5 s.
        harness.runFor(0.6f);
        if (!dynamic_cast<DialogNotification*>(scene->getChildByTag(PNManager::GetNotificationTag()))) break;
        tap(engine::Vec2(1.f, 1.f));
        ++tapped;
        harness.runFor(0.4f);
    }
    return tapped;
}

}  // namespace testsupport
