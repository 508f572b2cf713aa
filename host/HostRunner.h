#pragma once
// Plays the Android side: chooses paths and frame size, calls the start hook and the delegate's
// launch, drives the main loop at the animation interval, delivers scripted input, and destroys
// the delegate at the end so that the game's shutdown path runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BoardMode.h"
#include "engine/base/Types.h"
#include "engine/render/TextCheck.h"
#include "host/HostOptions.h"
#include "host/InputScript.h"

namespace engine {
class Application;
class SoftwareRenderer;
}  // namespace engine

namespace host {

class HostRunner {
public:
    explicit HostRunner(HostOptions options);
    ~HostRunner();
    HostRunner(const HostRunner&) = delete;
    HostRunner& operator=(const HostRunner&) = delete;

    /// Runs the whole session; returns the process exit status: 0 every step ran, 1 the run could
    /// not start or a step failed (summed up at the end), 128 + the signal when SIGTERM or SIGINT
    /// ended it (after the game's background handler and a normal shutdown).
    int Run();

    double GetGameTime() const { return mGameTime; }

    /// Where a seeded run's wall clock starts (2026-01-01 00:00 UTC), so that its timed events and
    /// saves repeat; an unseeded run starts from the real time.
    static constexpr int32_t kSeededWallClockStart = 1767225600;
    const std::string& GetWritableDir() const { return mWritableDir; }

private:
    bool Prepare();
    int RunFrames();
    /// Logs what was written and what failed; the exit status of the steps.
    int ReportSummary() const;
    /// --java-host: the VM and our Java classes as the device, before the launch.
    bool StartJavaHost();
    /// Releases the Java host's answers due by now; a request to close ends the run.
    void StepJavaHost();
    /// Copies the pictures our host layer's share sheet was given into the output folder.
    void CopySharedPictures() const;
    void Deliver(const InputEvent& event);
    /// A script line's point in design points: as written, or from the middle of the screen.
    engine::Vec2 ScriptPoint(const InputEvent& event, float x, float y) const;
    /// Touches down at `from`; StepDrag moves the touch to `to` over the event's duration.
    void StartDrag(const InputEvent& event, const engine::Vec2& from, const engine::Vec2& to);
    void StepDrag(float dt);
    /// The content positions of the visible scroll layers (maps) of the running scene.
    std::vector<engine::Vec2> MapPositions() const;
    /// Traces the next of the pending chains once the board waits, and moves the one being traced.
    void StepChain(float dt);
    /// A black fade to the field or the mine board of the event's village.
    void OpenBoard(const InputEvent& event, BoardMode mode);
    /// The entry popup of the board the line names, of its village.
    void OpenEntryPopup(const InputEvent& event);
    void UseToolOnBoard(const InputEvent& event);
    void GiveTool(const InputEvent& event);
    void GiveAlmanacTab(const InputEvent& event);
    void Touch(int phase, const engine::Vec2& designPoint);
    /// A tap at a found point, or a failed step naming what was looked for.
    std::optional<engine::Vec2> FindKingdomSpot(int spot);
    std::optional<engine::Vec2> FindKingdomCaravan();
    std::optional<engine::Vec2> FindKingdomMarker(int number);
    void BuyCastle(const InputEvent& event);
    /// The middle of the N-th (from 1) marked slot's touch rectangle in world space.
    std::optional<engine::Vec2> FindMarker(int index);
    std::optional<engine::Vec2> FindBuilding(int entityId);
    std::optional<engine::Vec2> FindMenuButton(const std::string& button);
    /// The open shop's visible cell showing the id, in a row inside the list; none when hidden.
    std::optional<engine::Vec2> FindShopCell(int id);
    /// The open shop pane's button; `why` says what is wrong when there is none to tap.
    std::optional<engine::Vec2> FindShopButton(const std::string& button, std::string& why);
    void Buy(const InputEvent& event);
    /// The middle of a village map icon, or of the caravan (tag -1), in world space.
    std::optional<engine::Vec2> FindVillageNode(int iconTag);
    /// A tap at a found point; a point off the screen is a failed step.
    void TapFound(const InputEvent& event, const char* what, const std::string& name,
                  const std::optional<engine::Vec2>& point);
    /// An expectation of the script: logged and, when it does not hold, a failed step.
    void Expect(const InputEvent& event);
    /// The type of the notification the running scene shows from the queue, or none.
    void ExpectNotification(const InputEvent& event);
    void ExpectTutorial(const InputEvent& event);
    void FailStep(const InputEvent& event, const std::string& why);
    void FailStep(int line, const std::string& why);
    /// What the run leaves undone at its end: script lines timed after it and chains never traced,
    /// each a failed step.
    void FailLeftovers(size_t nextEvent);
    /// Each chain still owed, a failed step for `why`; none is owed after.
    void FailPendingChains(const std::string& why);
    /// Renders the design-resolution frame as it stands and writes it to the output folder.
    void TakeScreenshot(const std::string& name);
    /// With a game server, until the requests sent so far have their replies queued for delivery.
    void WaitForServerReplies() const;
    void Shutdown();

    HostOptions mOptions;
    std::string mWritableDir;
    bool mOwnsWritableDir = false;
    engine::Application* mApp = nullptr;
    /// Made at the first screenshot; frames are rendered only when one is due.
    std::unique_ptr<engine::SoftwareRenderer> mScreen;
    engine::TextCheck mTextCheck;
    int mTextFindings = 0;  ///< lines --check-text logged
    std::vector<InputEvent> mEvents;
    double mGameTime = 0.0;
    /// When pending chains began to wait for the notifications; -1 while they do not.
    double mNotificationWaitSince = -1.0;
    bool mQuit = false;
    /// The run ended at a quit line (rather than at the game's own end).
    bool mQuitLine = false;
    int mScreenshotsWritten = 0;
    std::vector<std::string> mFailedScreenshots;
    int mSkippedScriptLines = 0;
    std::vector<std::string> mFailedSteps;

    /// A chain asked for and not traced yet, with its script line.
    struct PendingChain {
        int value = 0;  ///< the kind an ordinary chain starts on (0: any), the steps of a ship chain
        int line = 0;
    };
    /// The ordinary chains asked for, in order.
    std::vector<PendingChain> mPendingChains;
    /// The ship chains asked for, in order; traced before the ordinary chains.
    std::vector<PendingChain> mPendingShipChains;
    struct ChainTrace {
        bool active = false;
        std::vector<engine::Vec2> points;
        double elapsed = 0.0;
    } mChain;

    struct Drag {
        bool active = false;
        engine::Vec2 from, to;
        double duration = 0.0;
        double elapsed = 0.0;
        int line = 0;
        /// A drag line's: where the visible maps' contents stood when the finger went down, to
        /// fail a drag that moved none of them.
        std::vector<engine::Vec2> maps;
        bool judged = false;
    } mDrag;
};

}  // namespace host
