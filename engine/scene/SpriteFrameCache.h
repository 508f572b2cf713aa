#pragma once
// Sprite frames by name, loaded from atlas files.
//
// Atlas format (our own; the game names its atlases "Atlases/<name>.plist"). Plain text, one
// entry a line; blank lines and lines starting with '#' are ignored; fields are separated by
// blanks, so frame names contain none.
//
//   image <file>
//       The picture (PNG or JPEG) the following frames are cut from, looked up next to the atlas
//       first, then along the search paths; absolute paths and ".." are refused. A later `image`
//       line starts a new page; `image -` ends it, so the frames after it have no picture.
//   frame <name> <width> <height> [rect=<x>,<y>,<w>,<h>] [offset=<x>,<y>] [rotated] [image=<file>] [light]
//         [shape=<shape>] [pattern=<pattern>] [colour=<colour>] [mark=<text>]
//       <width> <height>  the untrimmed size, which is the content size of a sprite on the
//                         frame (1 to 8192 each, fractions allowed).
//       rect              the drawn pixels in the picture, origin at its top-left corner, at most
//                         the untrimmed size. Default 0,0,<width>,<height>. Without a picture only
//                         <w>,<h> count: the size of the placeholder that is drawn.
//       offset            centre of the drawn part minus centre of the untrimmed box, y up.
//       rotated           the drawn part is stored turned 90 degrees clockwise, covering <h> x <w>
//                         pixels of the picture from the rect's origin.
//       image             this frame's own picture instead of the page's.
//       light             without a picture, the placeholder is a pale box without a border (the
//                         inside of a panel that text is drawn on).
//       shape, pattern, colour, mark
//                         without a picture, how the placeholder looks (see PlaceholderArt): a
//                         shape (circle, diamond, triangle, hexagon, star, drop, leaf, shield, cloud,
//                         glow, house, tower, tree, rock, wave), a pattern for large fills (grass,
//                         water, stone, sand), a colour (#rgb, #rrggbb or r,g,b) and a mark of one to
//                         three characters drawn in the middle. A frame without them is a framed box.
//                         An unknown shape or pattern, a colour that does not parse or a longer mark
//                         is logged with the line, and the frame keeps the framed box.
//
// Example:
//   image gui_page0.png
//   frame button_green.png 200 80 rect=0,0,200,80
//   frame icon_coin.png 64 64 rect=200,0,50,56 offset=1,-2
//   image -
//   frame popup_01.png 120 120
//
// A frame without a picture, or whose picture cannot be loaded or does not hold its rect, is
// drawn as a placeholder box of its drawn size (Texture2D::initAsPlaceholder). A line that cannot
// be read is logged with the file and line number and skipped, and the rest of the file loads; a
// bad option is logged and ignored while the frame keeps its size. A name listed twice keeps the
// later line; an atlas loaded later shows its frame for a name another loaded atlas lists too, and
// the name stays as long as any loaded atlas lists it: unloading one gives the name back to the
// latest loaded atlas that still lists it. The pictures are held by their frames, so a picture two
// atlases share stays while either is loaded.
//
// A name that no atlas lists logs one line naming it (once per name). getSpriteFrameByName then
// answers null, so callers can tell "no such sprite" (a sprite created from the name is null);
// getSpriteFrameOrPlaceholder answers a placeholder frame of kMissingFrameSize x kMissingFrameSize
// for drawers that must draw something (animation parts). Such a name answers false to
// hasSpriteFrame. A frame that an atlas lists without a picture is a real frame: it is returned
// and drawn as its placeholder box.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    static constexpr float kMissingFrameSize = 32.f;
    static constexpr float kMaxFrameSide = 8192.f;

    static SpriteFrameCache* getInstance();
    /// Drops every frame; the next getInstance starts empty. Also run when the director ends.
    static void destroyInstance();

    /// Loads an atlas file found along the search paths; false when it cannot be read. A file
    /// that is already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& atlasFile);
    /// Loads atlas text; `atlasName` names it in log lines and for removeSpriteFramesFromFile.
    /// Pictures are looked up next to `atlasName` first, then along the search paths.
    bool addSpriteFramesWithString(const std::string& content, const std::string& atlasName);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasFile) const;
    /// Removes this atlas's frames; a name that another loaded atlas lists shows that one's frame.
    void removeSpriteFramesFromFile(const std::string& atlasFile);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    /// Drops frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();

    /// The frame, or null (logged once per name) for a name that no atlas lists.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    /// The frame, or for a name that no atlas lists a logged placeholder (see above); never null.
    SpriteFrame* getSpriteFrameOrPlaceholder(const std::string& name);
    /// The frame, or null without a log line.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return findSpriteFrame(name) != nullptr; }
    bool isSpriteFrameInCache(const std::string& name) const { return hasSpriteFrame(name); }
    size_t getSpriteFrameCount() const { return mFrames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    struct Layer {
        SpriteFrame* frame = nullptr;
        std::string source;  ///< key of the atlas that added it; empty for addSpriteFrame
    };
    struct Entry {
        SpriteFrame* frame = nullptr;  ///< the latest layer's, the one drawn
        std::vector<Layer> layers;     ///< one for each source listing the name, in load order
    };
    void insertFrame(const std::string& name, SpriteFrame* frame, const std::string& source);
    void releaseLayers(Entry& entry);
    bool parseAtlas(const std::string& content, const std::string& logName, const std::string& key,
                    const std::string& atlasDir);

    std::map<std::string, Entry> mFrames;
    /// Names that no atlas lists, logged once each; the placeholder is made on first demand.
    std::map<std::string, SpriteFrame*> mMissing;
    void noteMissing(const std::string& name);
    std::set<std::string> mLoadedFiles;
};

}  // namespace engine
