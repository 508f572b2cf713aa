#pragma once
// The animation runtime's node: plays the named sections of an animation file (".sam").
//
// File format (our own), a JSON object:
//
//   {
//     "size": [200, 150],
//     "fps": 24,
//     "frames": 48,
//     "parts": [
//       { "sprite": "house_body_120x80.png" },
//       { "name": "roof", "sprite": "house_roof_130x40.png", "anchor": [0.5, 0], "color": [0, 255, 0] },
//       { "sprite": "spark_20x20.png", "blend": "additive" }
//     ],
//     "tracks": [
//       { "part": "house_body_120x80.png", "keys": [ { "frame": 0, "x": 100, "y": 40 } ] },
//       { "part": "roof", "keys": [ { "frame": 0, "x": 100, "y": 80 },
//                                   { "frame": 23, "rotation": 5 },
//                                   { "frame": 47, "rotation": 0 } ] }
//     ],
//     "sections": [ { "name": "01", "from": 0, "to": 23 }, { "name": "02", "from": 24, "to": 47, "fps": 12 } ]
//   }
//
//   size      the node's content size. Parts are placed in this box: origin at its bottom-left
//             corner, y up, rotation clockwise in degrees.
//   fps       frames per second of every section that names no "fps" of its own (default 24).
//   frames    length of the timeline (default: one past the last frame a section or key names).
//   parts     the pictures, each a sprite frame from an atlas.
//             sprite  the sprite-frame name (required).
//             name    how replaceSprite and draw listeners name the part (default: the sprite name).
//             anchor  the point of the picture, in fractions of its size, that a placement puts at
//                     (x, y) and turns about (default the centre).
//             color   the part's own colour [r, g, b] (default white). A part in pure green
//                     (0, 255, 0) is a roof part and one in pure blue (0, 0, 255) a wall part: they are
//                     drawn in the node's roof or wall colour instead.
//             blend   "normal" (default) or "additive".
//   tracks    what is drawn, in draw order (earlier tracks behind later ones). A track draws one
//             part; several tracks may draw the same part (its instances).
//             keys    frames at which the part's placement is given, "frame" increasing. A key
//                     names only what changes: the other values come from the key before (the first
//                     key starts from x 0, y 0, scale 1, rotation 0, opacity 255, no colour).
//                     Fields: "x", "y", "scale" (both axes), "scaleX", "scaleY" (negative mirrors),
//                     "rotation", "opacity" (0-255), "color" [r, g, b] (replaces the part's own
//                     colour for this placement; keyed parts keep the node's roof or wall colour),
//                     "visible" (false hides the track until a later visible key), "tween" (true
//                     by default: values change evenly frame by frame up to the next key; false
//                     holds them). A track is drawn from its first key to the end of the timeline.
//   sections  named frame ranges ("from" and "to" inclusive) that the game plays.
//
// Every frame of the timeline is resolved into placements once, when the file is first read; the
// definition is cached by path (AnimationDefinitionManager) and shared by all nodes of the file.
// A missing or broken file logs its name and what is wrong (with the line for JSON errors and
// wrong items) and the node is built as an empty animation; items that are wrong are left out.
//
// Timing: a section of n frames at f fps lasts n / f seconds and shows frame floor(t * f) at time
// t. At its end a looped play starts again; a play once stops on its last frame, which stays shown.
// Nothing is drawn until a section has been played. The node advances by the scheduler's dt every
// frame while it is running (entered), or by explicit update(dt) calls. Its per-frame update idles
// in the scheduler while nothing plays or it is paused, but keeps its place in the update order.
//
// End notifications: each time the playing section reaches its end (every loop end of a looped
// play), in this order: the completion given with the play, the section-end callback, and the
// listener's onAnimationSectionEnded(id, section). Each of them may play another section, remove
// or release the node; a new play ends the old one at once. Playing a section the file does not
// have logs it and ends at the next update (notifications run once), so that flows waiting for the
// end go on.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationDefinition.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class AnimationDefinition;
class Sprite;

/// Told when a node's playing section reaches its end.
class AnimationNodeListener {
public:
    virtual ~AnimationNodeListener() = default;
    virtual void onAnimationSectionEnded(int animationId, const std::string& sectionName) = 0;
};

/// Where one instance of a part was drawn, in the animation node's own space (origin at its
/// bottom-left corner, before the node's own position, scale and rotation).
struct AnimationPartPlacement {
    /// Where the picture's bottom-left, top-left, top-right and bottom-right corners were drawn.
    /// A mirrored placement (negative scale, flip X) moves the picture's corners with it.
    Vec2 corners[4];
    Vec2 position;  ///< corners[0]
    Size size;      ///< corners[2] - corners[0]
    uint8_t opacity = 255;
};

class AnimationNode : public Node {
public:
    using Completion = std::function<void()>;
    using SectionEndCallback = std::function<void(AnimationNode* node, const std::string& sectionName)>;
    /// `placements` holds one entry per drawn instance, in draw order; empty when the part is not
    /// drawn on this frame (not placed, hidden, or nothing playing yet).
    using PartDrawListener =
        std::function<void(const std::string& partName, const std::vector<AnimationPartPlacement>& placements)>;

    /// `path` is a full path or a name found along the search paths. Never null for want of a
    /// file: a missing or broken file gives an empty animation (see isLoaded).
    static AnimationNode* create(const std::string& path, int id = 0, AnimationNodeListener* listener = nullptr);
    ~AnimationNode() override;

    bool init() override;
    bool initWithFile(const std::string& path, int id, AnimationNodeListener* listener);

    int getId() const { return mId; }
    const std::string& getFilePath() const { return mFilePath; }
    /// False when the file was missing or could not be read (the node is an empty animation).
    bool isLoaded() const;
    void setListener(AnimationNodeListener* listener) { mListener = listener; }
    AnimationNodeListener* getListener() const { return mListener; }

    // --- playing -------------------------------------------------------------------------------
    /// Plays `section` from its start, once or looped. Clears a pause and any completion of the
    /// play before; the section-end callback stays.
    void playSection(const std::string& section, bool loop = false);
    /// The same with a completion called at the end of the section (at every end when looped).
    void playSection(const std::string& section, bool loop, Completion completion);
    /// Plays `section` once; at its end, after the notifications, the node removes itself from its
    /// parent with cleanup (unless a notification started another play).
    void playSectionAndRemove(const std::string& section);

    /// Called at every end of the playing section, for every play, until cleared.
    void setSectionEndCallback(SectionEndCallback callback) { mSectionEndCallback = std::move(callback); }
    void clearSectionEndCallback() { mSectionEndCallback = nullptr; }

    /// Pauses the animation (and, as for any node, its actions, schedules and listeners). The
    /// animation stays paused across leaving and re-entering the scene until resume or a play.
    void pause() override;
    void resume() override;
    bool isPaused() const { return mPaused; }

    bool hasSection(const std::string& section) const;
    std::vector<std::string> getSectionNames() const;
    /// The section last played ("" before any play), also after a play once has ended.
    const std::string& getCurrentSectionName() const { return mSectionName; }
    /// Frame of the current section, from 0 (0 before any play).
    int getCurrentFrameIndex() const { return mFrameIndex; }
    /// A section is playing: not ended; true while paused.
    bool isPlaying() const { return mPlaying; }
    bool isLooping() const { return mLooping; }

    /// The next update advances by no time, then the flag clears itself. It waits for an update
    /// that would advance (one while playing and not paused).
    void setIgnoreNextFrameTime(bool ignore) { mIgnoreNextFrameTime = ignore; }
    bool isIgnoringNextFrameTime() const { return mIgnoreNextFrameTime; }

    /// Advances the animation by `dt` seconds. Called every frame while the node is running.
    void update(float dt) override;

    // --- looks ---------------------------------------------------------------------------------
    /// Mirrors the animation about the middle of its content box.
    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    bool isFlippedX() const { return mFlippedX; }

    /// Colours of the roof-keyed and wall-keyed parts (white until set: the pictures as drawn).
    void setRoofColor(const Color3B& color) { mRoofColor = color; }
    const Color3B& getRoofColor() const { return mRoofColor; }
    void setWallColor(const Color3B& color) { mWallColor = color; }
    const Color3B& getWallColor() const { return mWallColor; }
    /// Fixed by the file: some part is keyed (0, 255, 0) or (0, 0, 255).
    bool hasRoofParts() const;
    bool hasWallParts() const;

    /// Draws part `partName` with the sprite frame `spriteFrameName` from now on (a placeholder
    /// when no atlas lists it); its anchor, placements and key stay. False for an unknown part.
    bool replaceSprite(const std::string& partName, const std::string& spriteFrameName);
    /// The sprite frame name part `partName` draws ("" for an unknown part).
    std::string getPartSpriteName(const std::string& partName) const;

    /// Called every time the node is drawn (also headless), after its parts are placed.
    void setPartDrawListener(const std::string& partName, PartDrawListener listener);
    void removePartDrawListener(const std::string& partName);
    /// Where the part's instances are drawn on the frame now shown, as a draw listener would be
    /// told (empty when the part is not drawn or nothing was played).
    std::vector<AnimationPartPlacement> getPartPlacements(const std::string& partName) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    AnimationNode() = default;

private:
    void load(const std::string& path);
    void startPlay(const std::string& section, bool loop, Completion completion, bool removeAtEnd);
    /// Runs the end notifications of `section`; false when they started another play.
    bool notifyEnd(const std::string& section, const Completion& completion);
    void finishOnce();
    void showFrameAtTime();
    void applyBlend(size_t part);
    /// The quad of one placement in the node's content space.
    void placeQuad(const AnimationDefinition::Placement& placement, QuadCommand* quad) const;
    /// Where the placement puts its part, in the node's content space.
    AffineTransform partTransform(const AnimationDefinition::Placement& placement) const;
    static AnimationPartPlacement toPartPlacement(const QuadCommand& quad, uint8_t opacity);
    static AnimationPartPlacement toPartPlacement(const Vec2 (&corners)[4], uint8_t opacity);
    void scheduleTicker();
    void unscheduleTicker();
    /// The ticker idles while there is nothing to advance, keeping its place among the updates.
    void refreshTicker();

    std::shared_ptr<const AnimationDefinition> mDefinition;
    std::vector<Sprite*> mPartSprites;  ///< one per part, retained, never in the scene graph
    std::vector<std::string> mPartSpriteNames;
    std::string mFilePath;
    int mId = 0;
    AnimationNodeListener* mListener = nullptr;

    std::string mSectionName;
    int mSectionIndex = -1;   ///< in the definition; -1 for none or a missing section
    int mTimelineFrame = -1;  ///< the frame shown; -1 until something is played
    int mFrameIndex = 0;
    double mTime = 0.0;
    bool mPlaying = false;
    bool mLooping = false;
    bool mPaused = false;
    bool mRemoveAtEnd = false;
    bool mIgnoreNextFrameTime = false;
    unsigned int mPlayGeneration = 0;
    Completion mCompletion;
    SectionEndCallback mSectionEndCallback;
    std::set<std::string> mReportedMissing;

    bool mFlippedX = false;
    Color3B mRoofColor;
    Color3B mWallColor;

    std::map<std::string, std::shared_ptr<PartDrawListener>> mDrawListeners;
    std::string mListenerName;  ///< the name of the listener being called
    std::vector<std::vector<AnimationPartPlacement>> mPlacementScratch;
    /// By part index, whether a listener asks for it; rebuilt when the listeners or the definition change.
    const std::vector<char>& listenedParts();
    std::vector<char> mListenedParts;
    const AnimationDefinition* mListenedPartsDefinition = nullptr;

    /// The scheduler entry of the per-frame advance is keyed by this member, not by the node,
    /// so that pausing the node as a node does not decide whether the animation runs.
    char mTicker = 0;
    bool mTickerScheduled = false;
};

}  // namespace engine
