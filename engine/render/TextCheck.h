#pragma once
// Finds text a player cannot read in one frame of the software renderer: a label that a node drawn
// after it covers, or whose own pixels stand out too little from what is behind them. What a popup
// or a transition draws over its scene covers it on purpose (Renderer::markCover): what is drawn
// before it is not judged. The bars over a scrolling map (Renderer::beginOverlay) cover the map on
// purpose but not their own labels.
//
// A label's own pixels are those its drawing changed by at least half the most it changed any
// pixel (its letters, or their outline or shadow where that is what stands out). Faint: the WCAG
// contrast ratio of the median relative luminance of those pixels, as drawn, against the median
// of the same pixels just before, is under 3:1. Covered: a later node changes a tenth or more of
// those pixels by 40 or more in a channel. A label that a label of the same text is drawn over is
// that text's shadow: the one on top is judged, against the shadow and what is behind. A node whose box fills nine
// tenths of the frame (a shade under a popup, a fade) hides what is drawn before it on purpose: labels under it are not
// taken as covered.
//
// A label without a letter or a digit (a dotted line, "...") is not judged.
//
// The renderer calls willDraw and didDraw around every command it draws, and finish at the end of
// the frame; boxes are in buffer pixels, x0, y0 inclusive, x1, y1 exclusive, rows bottom-up.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TextCheck {
public:
    struct Finding {
        std::string text;
        bool covered = false;                     ///< covered by a later node; otherwise faint
        float share = 0.f;                        ///< covered: the share of its pixels hidden
        float contrast = 0.f;                     ///< its contrast with what is behind it
        int x = 0, y = 0, width = 0, height = 0;  ///< the label's box in pixels, y from the bottom
        std::string under;  ///< the texture drawn last under the label's middle before it (a hint)
    };
    static constexpr float kMinContrast = 3.f;
    static constexpr float kCoveredShare = 0.1f;

    /// Starts drawing into `width` x `height` pixels; a new frame (`newFrame`) drops the findings
    /// of the last one, a further render of the same frame adds to them.
    void begin(int width, int height, bool newFrame);
    /// `text`: the label's text when the command draws a label, else null. `clipped`: drawn
    /// through a clipping mask (a label clipped away entirely is not a finding).
    void willDraw(const std::vector<uint8_t>& pixels, const int box[4], const std::string* text, bool clipped);
    /// The texture (by name) a command that is no label draws, for the findings' hint.
    void noteTexture(const int box[4], const std::string& name);
    void didDraw(const std::vector<uint8_t>& pixels, const int box[4], const std::string* text, bool clipped);
    void finish();
    /// What follows covers the labels drawn so far on purpose (see Renderer::markCover): they are
    /// not to be read now, so not judged at all.
    void cover();
    /// What is drawn until the matching endOverlay covers the labels drawn before it on purpose,
    /// though not the labels drawn within it (see Renderer::beginOverlay).
    void beginOverlay();
    void endOverlay();
    const std::vector<Finding>& getFindings() const { return mFindings; }

    /// One line for a finding, e.g. for a log.
    static std::string describe(const Finding& finding);
    /// WCAG relative luminance of an sRGB colour, and the contrast ratio of two luminances.
    static float relativeLuminance(uint8_t r, uint8_t g, uint8_t b);
    static float contrastRatio(float luminanceA, float luminanceB);

private:
    struct Record {
        std::string text;
        int box[4] = {0, 0, 0, 0};
        std::vector<uint32_t> own;    ///< indices of its own pixels in the frame
        std::vector<uint8_t> hidden;  ///< per own pixel: covered by a later node
        bool underCover = false;
        bool behindPopup = false;  ///< drawn before a markCover: not to be read now
        int overlayDepth = 0;      ///< the overlays open when it was drawn
        bool shadow = false;       ///< a label of the same text is drawn over it: the pair is one text
        std::string under;
        float contrast = 0.f;
    };
    struct Watch {
        size_t record;
        std::vector<uint32_t> at;  ///< indices into the record's own pixels
        std::vector<uint32_t> before;
    };

    int mWidth = 0, mHeight = 0;
    std::vector<Record> mRecords;
    std::vector<Watch> mWatches;
    int mOverlayDepth = 0;
    std::vector<uint8_t> mBefore;  ///< a label's box before it is drawn
    std::vector<Finding> mFindings;
    struct Drawn {
        int box[4];
        std::string name;
    };
    std::vector<Drawn> mDrawn;  ///< textures drawn so far this frame, for the hint
};

}  // namespace engine
