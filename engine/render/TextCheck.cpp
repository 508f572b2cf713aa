/*
 * Judges the readability of labels from pixels alone, by comparing the buffer just before and just
 * after each draw. begin() resets the state, then each draw is bracketed by willDraw() and
 * didDraw() with the same box and buffer, while marks, overlays, letter boxes and texture names
 * arrive between draws in drawing order. A drawn label becomes a record of the pixels it changed;
 * later draws are watched for changes to those pixels. finish() turns the surviving records, the
 * marked figures and the pixels no draw reached into findings, which describe() puts into words.
 */
#include "engine/render/TextCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Channel difference (0 to 255) from which one later draw counts as hiding a label pixel. It is
// measured against the pixel just before that draw, so two draws that shift it by 30 each hide
// nothing.
constexpr int kHiddenChange = 40;
// Serves twice: a label whose strongest change stays below it counts as not visibly drawn, and it
// is the floor of the threshold that picks ink pixels.
constexpr int kLeastInk = 16;
constexpr int kLeastHeight = 8;

// Takes the largest single channel difference, not the sum, and ignores alpha: (10, 20, 30) to
// (10, 70, 25) gives 50.
int change(const uint8_t* a, const uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Reorders the caller's vector. With an even count it gives the upper of the two middle values, so
// 1, 2, 3, 4 yields 3; an empty vector yields 0.
float median(std::vector<float>& values) {
    if (values.empty()) return 0.f;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Boxes are x0, y0, x1, y1 with the far sides exclusive, so boxes that only share an edge, such as
// x 0 to 10 and x 10 to 20, don't overlap.
bool overlaps(const int a[4], const int b[4]) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }

// Whether `inner` stands past `outer` on a side by kEdgeSlack pixels or more.
bool passes(const int inner[4], const int outer[4]) {
    const int slack = TextCheck::kEdgeSlack;
    return inner[0] <= outer[0] - slack || inner[1] <= outer[1] - slack || inner[2] >= outer[2] + slack ||
           inner[3] >= outer[3] + slack;
}

}  // namespace

// Gives 0 for black up to 1 for white, since the three weights sum to 1. The power curve is
// computed once for the 256 channel values, on the first call, because didDraw() needs it twice
// per ink pixel.
float TextCheck::relativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
    static const auto table = [] {
        std::vector<float> t(256);
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.f;
            t[static_cast<size_t>(i)] = c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return 0.2126f * table[r] + 0.7152f * table[g] + 0.0722f * table[b];
}

// The order of the arguments doesn't matter. The added 0.05 keeps the divisor above zero: white on
// black gives 1.05 / 0.05 = 21, equal luminances give 1.
float TextCheck::contrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// One frame may take several renders. Records, boxes and overlays belong to one render and are
// dropped each time, while findings and the map of reached pixels carry over until a new frame, so
// a later render can fill holes an earlier one left.
void TextCheck::begin(int width, int height, bool newFrame) {
    mWidth = width;
    mHeight = height;
    mRecords.clear();
    mWatches.clear();
    mDrawn.clear();
    mOverlays.clear();
    mOverlaysBegun = 0;
    mBoxes.clear();
    mNamelessFigure = -1;
    if (newFrame || mReached.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        // The map needs one byte per pixel of the current size, as willDraw() and finish() index
        // it by mWidth and mHeight.
        mReached.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        mHoleFinding = -1;
    }
    if (newFrame) mFindings.clear();
}

// The box is kept until the next call and copied into the record by didDraw(), so it must be set
// before that label's didDraw().
void TextCheck::noteLetters(const int box[4]) { std::copy(box, box + 4, mLetters); }

void TextCheck::markBox(BoxMark kind, const int box[4]) {
    if (box[0] >= box[2] || box[1] >= box[3]) return;
    Box marked{kind, {box[0], box[1], box[2], box[3]}, false, {}};
    mBoxes.push_back(std::move(marked));
    // The figure waits for the next named texture to supply its name; a newer figure takes over
    // the wait, while a frame marked in between leaves it alone.
    if (kind != BoxMark::FRAME) mNamelessFigure = static_cast<int>(mBoxes.size()) - 1;
}

// Touches just what has been recorded so far. Labels and boxes that come later belong to the popup
// itself and are judged as usual.
void TextCheck::cover() {
    for (Record& record : mRecords) record.behindPopup = true;
    for (Box& box : mBoxes) box.behindPopup = true;
}

// Overlays are numbered from 1 in the order they begin, and a label stores the count at its time.
// With overlay 2 open, a label holding 1 was drawn before it and is exempt from hiding, while one
// holding 2 is still watched.
void TextCheck::beginOverlay() { mOverlays.push_back(++mOverlaysBegun); }

void TextCheck::endOverlay() {
    if (!mOverlays.empty()) mOverlays.pop_back();
}

// Must run before the draw changes the buffer, as it saves the old values didDraw() compares with.
// When text is given, the box must lie inside the buffer, because its rows are copied without
// clamping.
void TextCheck::willDraw(const std::vector<uint8_t>& pixels, const int box[4], const std::string* text, bool clipped) {
    (void)clipped;
    mWatches.clear();
    if (box[0] >= box[2] || box[1] >= box[3]) return;
    // The whole box counts as reached, whatever the draw paints within it.
    for (int y = std::max(0, box[1]); y < std::min(mHeight, box[3]); ++y) {
        const int x0 = std::max(0, box[0]), x1 = std::min(mWidth, box[2]);
        if (x0 < x1) std::memset(&mReached[static_cast<size_t>(y) * mWidth + x0], 1, static_cast<size_t>(x1 - x0));
    }
    const long area = static_cast<long>(box[2] - box[0]) * (box[3] - box[1]);
    // A draw over at least nine tenths of the screen is taken as a new backdrop: on 100 x 100
    // pixels, a box of 100 x 90 qualifies. It is flagged before the loop below, so this very draw
    // no longer counts as hiding those labels.
    if (area * 10 >= static_cast<long>(mWidth) * mHeight * 9) {
        for (Record& record : mRecords) record.underCover = true;
    }
    for (size_t r = 0; r < mRecords.size(); ++r) {
        Record& record = mRecords[r];
        if (!overlaps(box, record.box)) continue;
        // The same text drawn again over an earlier label makes the earlier one its shadow, which
        // is then exempt from the contrast, covering and edge findings.
        if (text && *text == record.text) {
            record.shadow = true;
            continue;
        }
        if (record.underCover || record.behindPopup) continue;
        // An overlay hides what was drawn before it began on purpose, not its own labels.
        if (!mOverlays.empty() && record.overlaysBegun < mOverlays.back()) continue;
        Watch watch{r, {}, {}};
        for (uint32_t k = 0; k < record.own.size(); ++k) {
            // Hidden pixels stay hidden for the rest of the render, so there is no need to watch
            // them again.
            if (record.hidden[k]) continue;
            const uint32_t index = record.own[k];
            const int x = static_cast<int>(index % static_cast<uint32_t>(mWidth));
            const int y = static_cast<int>(index / static_cast<uint32_t>(mWidth));
            if (x < box[0] || x >= box[2] || y < box[1] || y >= box[3]) continue;
            uint32_t value;
            std::memcpy(&value, &pixels[static_cast<size_t>(index) * 4], 4);
            watch.at.push_back(k);
            watch.before.push_back(value);
        }
        if (!watch.at.empty()) mWatches.push_back(std::move(watch));
    }
    if (text) {
        // Holds just the box, row after row without gaps, so didDraw() must index it by the box
        // width rather than the screen width.
        mBefore.clear();
        for (int y = box[1]; y < box[3]; ++y) {
            const uint8_t* row = &pixels[(static_cast<size_t>(y) * mWidth + box[0]) * 4];
            mBefore.insert(mBefore.end(), row, row + static_cast<size_t>(box[2] - box[0]) * 4);
        }
    }
}

void TextCheck::noteTexture(const int box[4], const std::string& name) {
    if (box[0] >= box[2] || box[1] >= box[3] || name.empty()) return;
    if (mNamelessFigure >= 0) {
        mBoxes[static_cast<size_t>(mNamelessFigure)].name = name;
        mNamelessFigure = -1;
    }
    Drawn drawn;
    std::copy(box, box + 4, drawn.box);
    drawn.name = name;
    mDrawn.push_back(std::move(drawn));
}

void TextCheck::didDraw(const std::vector<uint8_t>& pixels, const int box[4], const std::string* text, bool clipped) {
    // Runs for draws without text too, since anything may cover a label. Hidden flags run parallel
    // to record.own, which is why a watch stores positions in that list.
    for (const Watch& watch : mWatches) {
        Record& record = mRecords[watch.record];
        for (size_t i = 0; i < watch.at.size(); ++i) {
            const uint32_t index = record.own[watch.at[i]];
            uint8_t before[4];
            std::memcpy(before, &watch.before[i], 4);
            if (change(before, &pixels[static_cast<size_t>(index) * 4]) >= kHiddenChange)
                record.hidden[watch.at[i]] = 1;
        }
    }
    mWatches.clear();
    // A label under kLeastHeight pixels is growing or shrinking in an animation, not read.
    if (!text || box[0] >= box[2] || box[3] - box[1] < kLeastHeight) return;
    // Dots, dashes and ellipses are decoration or a wait, not words to read; any byte of a
    // multi-byte character counts as a letter.
    if (std::none_of(text->begin(), text->end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x80 || std::isalnum(u);
        }))
        return;
    const int w = box[2] - box[0];
    // Strongest change the label made anywhere in its box; the ink threshold is set relative to
    // it.
    int most = 0;
    for (int y = box[1]; y < box[3]; ++y)
        for (int x = box[0]; x < box[2]; ++x)
            most = std::max(most, change(&mBefore[(static_cast<size_t>(y - box[1]) * w + (x - box[0])) * 4],
                                         &pixels[(static_cast<size_t>(y) * mWidth + x) * 4]));
    Record record;
    record.text = *text;
    record.overlaysBegun = mOverlaysBegun;
    record.clipped = clipped;
    std::copy(box, box + 4, record.box);
    std::copy(mLetters, mLetters + 4, record.letters);
    const int midX = (box[0] + box[2]) / 2, midY = (box[1] + box[3]) / 2;
    {
        const int lx = (mLetters[0] + mLetters[2]) / 2, ly = (mLetters[1] + mLetters[3]) / 2;
        // Walks from the newest box back, so the frame marked last around the centre of the
        // letters wins. The loop goes on after finding it because an older sliding figure may
        // still contain the label.
        for (size_t i = mBoxes.size(); i-- > 0;) {
            const Box& frame = mBoxes[i];
            if (frame.behindPopup || lx < frame.box[0] || lx >= frame.box[2] || ly < frame.box[1] || ly >= frame.box[3])
                continue;
            if (frame.kind == BoxMark::SLIDING_FIGURE) record.slides = true;
            if (frame.kind == BoxMark::FRAME && record.frame < 0) record.frame = static_cast<int>(i);
        }
    }
    for (auto it = mDrawn.rbegin(); it != mDrawn.rend(); ++it) {
        if (midX >= it->box[0] && midX < it->box[2] && midY >= it->box[1] && midY < it->box[3]) {
            record.under = it->name;
            break;
        }
    }
    if (most < kLeastInk) {
        // Nothing drawn: clipped away, or ink in the colour of what is behind it.
        if (clipped) return;
        // The lowest possible ratio, with no own pixels: later draws have nothing to watch, and
        // finish() can report it for contrast alone.
        record.contrast = 1.f;
        mRecords.push_back(std::move(record));
        return;
    }
    // Pixels that changed at least half as much as the strongest one count as ink, which leaves
    // out faint soft edges. A maximum of 200 gives 100; a maximum of 20 gives 16, the floor.
    const int threshold = std::max(kLeastInk, (most + 1) / 2);
    std::vector<float> ink, behind;
    for (int y = box[1]; y < box[3]; ++y) {
        for (int x = box[0]; x < box[2]; ++x) {
            const uint8_t* b = &mBefore[(static_cast<size_t>(y - box[1]) * w + (x - box[0])) * 4];
            const size_t index = static_cast<size_t>(y) * mWidth + x;
            const uint8_t* a = &pixels[index * 4];
            if (change(b, a) < threshold) continue;
            record.own.push_back(static_cast<uint32_t>(index));
            ink.push_back(relativeLuminance(a[0], a[1], a[2]));
            behind.push_back(relativeLuminance(b[0], b[1], b[2]));
        }
    }
    record.hidden.assign(record.own.size(), 0);
    // Medians keep a few odd pixels, such as an outline or a busy background, from swaying the
    // ratio.
    record.contrast = contrastRatio(median(ink), median(behind));
    mRecords.push_back(std::move(record));
}

// Each label yields at most one finding, tested in the order contrast, covering, screen edge,
// frame edge.
void TextCheck::finish() {
    mWatches.clear();
    const int screen[4] = {0, 0, mWidth, mHeight};
    for (const Record& record : mRecords) {
        if (record.behindPopup) continue;
        Finding finding;
        finding.text = record.text;
        finding.contrast = record.contrast;
        finding.x = record.box[0];
        finding.y = record.box[1];
        finding.width = record.box[2] - record.box[0];
        finding.height = record.box[3] - record.box[1];
        finding.under = record.under;
        if (record.contrast < kMinContrast && !record.shadow) {
            mFindings.push_back(finding);
            continue;
        }
        // Labels with no own pixels must leave here, as the share below divides by their number.
        if (record.underCover || record.own.empty()) continue;
        if (!record.shadow) {
            const auto hidden = static_cast<size_t>(std::count(record.hidden.begin(), record.hidden.end(), 1));
            finding.share = static_cast<float>(hidden) / static_cast<float>(record.own.size());
            if (finding.share >= kCoveredShare) {
                finding.kind = Kind::COVERED;
                finding.covered = true;
                mFindings.push_back(finding);
                continue;
            }
        }
        // A shadow stands where its label does: the label on top is judged.
        if (record.clipped || record.shadow) continue;
        // The letters' box is used because it can reach outside the buffer, unlike the drawn box
        // that pixels are read from.
        const int* l = record.letters;
        // A label on a sliding figure may cross the screen's edge, but it is still held to its
        // frame.
        if (!record.slides && passes(l, screen)) {
            finding.kind = Kind::PAST_SCREEN;
            mFindings.push_back(finding);
        } else if (record.frame >= 0 && passes(l, mBoxes[static_cast<size_t>(record.frame)].box)) {
            finding.kind = Kind::PAST_FRAME;
            std::copy(mBoxes[static_cast<size_t>(record.frame)].box, mBoxes[static_cast<size_t>(record.frame)].box + 4,
                      finding.frame);
            mFindings.push_back(finding);
        }
    }
    mRecords.clear();
    for (const Box& figure : mBoxes) {
        // Sliding figures and frames are never reported as cut. A figure that no named texture
        // followed is reported with an empty name.
        if (figure.kind != BoxMark::FIGURE || figure.behindPopup || !passes(figure.box, screen)) continue;
        Finding finding;
        finding.kind = Kind::FIGURE_CUT;
        finding.text = figure.name;
        finding.x = figure.box[0];
        finding.y = figure.box[1];
        finding.width = figure.box[2] - figure.box[0];
        finding.height = figure.box[3] - figure.box[1];
        mFindings.push_back(finding);
    }
    mBoxes.clear();
    // Holes: the last render of the frame has the final word.
    if (mHoleFinding >= 0) {
        // The old hole entry goes before a new one is appended, so a frame holds one at most and
        // the stored index stays right.
        mFindings.erase(mFindings.begin() + mHoleFinding);
        mHoleFinding = -1;
    }
    Finding hole;
    hole.kind = Kind::HOLE;
    // Starts inside out so that the first hole pixel sets all four sides: a lone pixel at (5, 7)
    // gives x 5 to 6 and y 7 to 8, a 1 x 1 box.
    int x0 = mWidth, y0 = mHeight, x1 = 0, y1 = 0;
    for (int y = 0; y < mHeight; ++y) {
        const uint8_t* row = &mReached[static_cast<size_t>(y) * mWidth];
        for (int x = 0; x < mWidth; ++x) {
            if (row[x]) continue;
            ++hole.pixels;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    if (hole.pixels > 0) {
        hole.x = x0, hole.y = y0, hole.width = x1 - x0, hole.height = y1 - y0;
        mHoleFinding = static_cast<int>(mFindings.size());
        mFindings.push_back(hole);
    }
}

// Label, figure and texture names are joined as strings, so their length is free; the fixed
// buffers take just numbers and set phrases.
std::string TextCheck::describe(const Finding& finding) {
    char where[96];
    std::snprintf(where, sizeof where, "at %d,%d (%dx%d)", finding.x, finding.y, finding.width, finding.height);
    char what[160];
    if (finding.kind == Kind::HOLE) {
        std::snprintf(what, sizeof what, "%ld pixels no draw covered, within %d,%d (%dx%d)", finding.pixels, finding.x,
                      finding.y, finding.width, finding.height);
        return what;
    }
    if (finding.kind == Kind::FIGURE_CUT)
        return "figure \"" + finding.text + "\" " + where + " is cut by the screen's edge";
    if (finding.kind == Kind::PAST_SCREEN)
        std::snprintf(what, sizeof what, "passes the screen's edge");
    else if (finding.kind == Kind::PAST_FRAME)
        std::snprintf(what, sizeof what, "passes the edge of the frame it stands on, at %d,%d (%dx%d)",
                      finding.frame[0], finding.frame[1], finding.frame[2] - finding.frame[0],
                      finding.frame[3] - finding.frame[1]);
    else if (finding.covered)
        std::snprintf(what, sizeof what, "is covered by a node drawn after it (%.0f%% of its pixels)",
                      finding.share * 100.f);
    else
        std::snprintf(what, sizeof what, "has contrast %.2f:1 with what is behind it (under 3:1)", finding.contrast);
    return "label \"" + finding.text + "\" " + where + " " + what +
           (finding.under.empty() ? std::string() : " (drawn on " + finding.under + ")");
}

}  // namespace engine
