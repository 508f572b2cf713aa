#pragma once
// The tooltips of the top bar. A source registers, per kind, the texts a tooltip shows (asked when it
// is shown), the box in world coordinates a touch opens it in and the places the panel may take,
// most preferred first; one source per kind, a second registration of a kind is ignored.
//
// The manager sees every touch first through its own swallowing listener: a touch on a source opens
// its panel next to the finger (and is claimed), a touch on the part whose panel is open only closes
// it (claimed too), and a touch anywhere else closes the panel and goes on to the scene. At most one
// panel is current; the manager holds it until it is hidden or replaced, so a scene change never
// leaves it pointing at a freed panel.

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventDispatcher;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

class SRScale9Node;

enum TooltipSourceType : int32_t {
    kTooltipSourceInfluence = 1,
    kTooltipSourceWorkers = 2,
    kTooltipSourceExperience = 3,
};

/// Where the panel's arrow sits; the panel lies on the other side of the touch point.
enum TooltipPositioning : int32_t {
    kTooltipPositioningBottom = 0,  ///< panel above the point
    kTooltipPositioningLeft = 1,    ///< panel right of the point
    kTooltipPositioningTop = 2,     ///< panel below the point
    kTooltipPositioningRight = 3,   ///< panel left of the point
};

class TooltipsManager {
public:
    static constexpr int kListenerPriority = INT_MIN + 5;
    static constexpr int kTooltipZOrder = INT_MAX;

    using Text = std::function<std::string()>;
    struct TooltipSourceData {
        Text header, line1, line2;
        engine::Rect rect;
        std::vector<TooltipPositioning> preferences;
    };
    using Source = TooltipSourceData;

    /// The panel: a header over two lines on a light box, with an arrow towards the touch point.
    class TooltipNode : public engine::Node {
    public:
        static constexpr float kMaxTextWidth = 470.f;
        static constexpr float kMargin = 12.f;
        static constexpr float kLineGap = 8.f;

        static TooltipNode* create(TooltipSourceType type, std::string header, std::string line1, std::string line2);
        void SetArrow(TooltipPositioning positioning);
        /// Pops in from 0.5; ignored while popping in.
        void Show();
        /// Shrinks to 0.5 and leaves its parent; ignored while closing.
        void Hide();

        TooltipSourceType GetSourceType() const { return meType; }
        bool IsOpening() const { return mbOpening; }
        bool IsClosing() const { return mbClosing; }
        SRScale9Node* GetBackground() const { return mpBackground; }
        engine::Sprite* GetArrow() const { return mpArrow; }
        engine::Node* GetHeaderLabel() const { return mpHeader; }
        engine::Node* GetLine1Label() const { return mpLine1; }
        engine::Node* GetLine2Label() const { return mpLine2; }

    private:
        TooltipNode() = default;
        bool init(TooltipSourceType type, const std::string& header, const std::string& line1,
                  const std::string& line2);

        TooltipSourceType meType = kTooltipSourceInfluence;
        SRScale9Node* mpBackground = nullptr;
        engine::Sprite* mpArrow = nullptr;
        engine::Node* mpHeader = nullptr;
        engine::Node* mpLine1 = nullptr;
        engine::Node* mpLine2 = nullptr;
        bool mbOpening = false;
        bool mbClosing = false;
    };

    /// Created on first use, with its touch listener on the director's dispatcher.
    static TooltipsManager* GetInstance();
    /// Back to no manager and no listener (tests leave process-wide state as they found it).
    static void Cleanup();

    void AddTooltip(TooltipSourceType type, Text header, Text line1, Text line2, const engine::Rect& rect,
                    std::vector<TooltipPositioning> preferences);
    void RemoveTooltip(TooltipSourceType type);
    bool IsTooltipAdded(TooltipSourceType type) const;
    /// The registered source of the kind, or null.
    const Source* GetTooltip(TooltipSourceType type) const;
    /// Every source goes (tests start from none).
    void RemoveAll() { mmSources.clear(); }

    /// The kind's panel added to the running scene next to `point`, or null (no such source, its panel
    /// already current, no game scene running).
    TooltipNode* ShowTooltip(TooltipSourceType type, const engine::Vec2& point);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    TooltipNode* GetCurrentTooltip() const { return mpCurrent.get(); }

    /// The centre of a `size` panel next to `point` on a `screen`: the first preference that fits, else
    /// the one needing the shortest shift back onto the screen (the earlier on a tie), shifted. An
    /// empty list counts as the panel above the point.
    static engine::Vec2 ChooseCentre(const engine::Vec2& point, const engine::Size& size, const engine::Size& screen,
                                     const std::vector<TooltipPositioning>& preferences, TooltipPositioning* chosen);

private:
    TooltipsManager();
    ~TooltipsManager();

    std::map<TooltipSourceType, Source> mmSources;
    engine::RefPtr<TooltipNode> mpCurrent;
    engine::RefPtr<engine::EventDispatcher> mpDispatcher;
    engine::EventListenerTouchOneByOne* mpListener = nullptr;
};
