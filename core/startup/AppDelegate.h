#pragma once

#include <optional>
// The game's application delegate: launch, background, foreground and shutdown. It keeps no
// state of its own; everything lives in singletons and in the loading flags.

#include "engine/base/Application.h"
#include "engine/base/Types.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    /// Runs the shutdown Cleanup.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The design resolution for a frame size: height 768 below the aspect ratio 1.4165, else
    /// 640; width the ratio times the height, kept within 960..1138 and rounded up.
    static engine::Size ComputeDesignResolution(const engine::Size& frameSize);

    /// When set (the desktop host's repeatable runs), the shared generator starts from it instead
    /// of the clock.
    static inline std::optional<long> soRandomSeed;
    /// False outside the supported aspect ratios [1.333, 1.7778].
    static bool IsAspectRatioSupported(float aspectRatio);

private:
    void Cleanup();
};
