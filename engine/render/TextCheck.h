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
// Where things stand: a label whose letters pass the screen's edge, or the box of the frame it
// stands on (the last frame marked before it whose box holds the label's middle, Renderer::markBox),
// by kEdgeSlack pixels or more; a figure marked so whose box passes the screen's edge by as much
// (unless marked as sliding in, which also lets the labels on it pass the edge); and pixels of the frame that no draw
// covered (a fade, black or clear, is a draw), one finding for all of them. What a popup covers and what is clipped are
// not judged by these.
//
// The renderer calls willDraw and didDraw around every command it draws, and finish at the end of
// the frame; boxes are in buffer pixels, x0, y0 inclusive, x1, y1 exclusive, rows bottom-up.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TextCheck {
public:
    enum class Kind : uint8_t { FAINT, COVERED, PAST_FRAME, PAST_SCREEN, FIGURE_CUT, HOLE };
    struct Finding {
        Kind kind = Kind::FAINT;
        std::string text;                         ///< a label's; a figure's texture; empty for a hole
        bool covered = false;                     ///< covered by a later node (Kind::COVERED)
        float share = 0.f;                        ///< covered: the share of its pixels hidden
        float contrast = 0.f;                     ///< its contrast with what is behind it
        int x = 0, y = 0, width = 0, height = 0;  ///< the label's (figure's, hole's) box in pixels, y from the bottom
        std::string under;            ///< the texture drawn last under the label's middle before it (a hint)
        int frame[4] = {0, 0, 0, 0};  ///< Kind::PAST_FRAME: the frame's box, x0, y0, x1, y1
        long pixels = 0;              ///< Kind::HOLE: how many pixels no draw covered
    };
    static constexpr float kMinContrast = 3.f;
    static constexpr float kCoveredShare = 0.1f;
    static constexpr int kEdgeSlack = 2;

    /// Starts drawing into `width` x `height` pixels; a new frame (`newFrame`) drops the findings
    /// of the last one, a further render of the same frame adds to them.
    void begin(int width, int height, bool newFrame);
    /// `text`: the label's text when the command draws a label, else null. `clipped`: drawn
    /// through a clipping mask (a label clipped away entirely is not a finding).
    void willDraw(const std::vector<uint8_t>& pixels, const int box[4], const std::string* text, bool clipped);
    /// Before willDraw of a label: the box of its letters, unclipped.
    void noteLetters(const int box[4]);
    /// A frame or figure box (Renderer::markBox), unclipped; a figure's name is the next texture drawn.
    void markBox(BoxMark kind, const int box[4]);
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
        int overlaysBegun = 0;     ///< how many overlays had begun when it was drawn
        bool shadow = false;       ///< a label of the same text is drawn over it: the pair is one text
        std::string under;
        float contrast = 0.f;
        bool clipped = false;
        int letters[4] = {0, 0, 0, 0};
        int frame = -1;       ///< index in mBoxes of the frame it stands on
        bool slides = false;  ///< stands on a figure that slides in from the edge: may pass it
    };
    struct Box {
        BoxMark kind;
        int box[4];
        bool behindPopup = false;
        std::string name;
    };
    struct Watch {
        size_t record;
        std::vector<uint32_t> at;  ///< indices into the record's own pixels
        std::vector<uint32_t> before;
    };

    int mWidth = 0, mHeight = 0;
    std::vector<Record> mRecords;
    std::vector<Watch> mWatches;
    std::vector<int> mOverlays;  ///< the open overlays, each by its number in the frame
    int mOverlaysBegun = 0;
    std::vector<uint8_t> mBefore;  ///< a label's box before it is drawn
    std::vector<Finding> mFindings;
    struct Drawn {
        int box[4];
        std::string name;
    };
    std::vector<Drawn> mDrawn;  ///< textures drawn so far this frame, for the hint
    std::vector<Box> mBoxes;    ///< frames and figures marked this render
    int mNamelessFigure = -1;   ///< a figure waiting for its texture's name
    int mLetters[4] = {0, 0, 0, 0};
    std::vector<uint8_t> mReached;  ///< per pixel of the frame: some draw's box covered it
    int mHoleFinding = -1;          ///< index in mFindings of this frame's hole finding
};

}  // namespace engine
