/*
 * Draws a text label as one textured quad: the string is decoded to codepoints, broken into lines,
 * measured, rasterized on the CPU into coverage bitmaps and composited into a texture. Setters
 * that affect layout only mark it dirty; updateLayout() does the work when a getter, visit() or
 * draw() needs the result. Measuring and placing glyphs are separate levels of that layout, so
 * asking for a size does not build the glyph list. updateInk() compares a key of layout serial,
 * colours and effects with the one it last drew and rebuilds the texture only when they differ.
 * The layout runs in label space with y up, while bitmap rows run from the top, so rasterizing and
 * compositing both flip y.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/FontCache.h"

namespace engine {

namespace {
constexpr const char* kTag = "Label";
constexpr char32_t kReplacement = 0xFFFD;
// Widths within this of the wrap width still fit: float sums must not push a word to the next line.
constexpr float kWrapTolerance = 1e-3f;

/// UTF-8 to codepoints; malformed, overlong and surrogate sequences read as U+FFFD per bad byte.
std::u32string decodeUtf8(const std::string& text) {
    // No branch below emits more codepoints than it consumes bytes, so the reservation is enough.
    // Example: C3 A9 has lead bits 0x03 and tail bits 0x29, giving 0x03 << 6 | 0x29 = 0xE9.
    std::u32string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The length stays 0 for a byte that cannot start a sequence (a stray continuation byte,
        // or 0xF8 and above), which makes it invalid below.
        size_t length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (bytes[i + k] & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte
        // sequence must reach.
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (valid) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(kReplacement);
            // Skipping only the lead byte lets decoding resume inside a broken sequence: E4 41 42
            // gives U+FFFD, then "A" and "B", so no readable character is swallowed.
            ++i;
        }
    }
    return out;
}

// The share of the free width that goes before a line: with 40 pixels free, CENTER starts the line
// at 20 and RIGHT at 40.
float alignFactor(TextHAlignment a) {
    return a == TextHAlignment::CENTER ? 0.5f : (a == TextHAlignment::RIGHT ? 1.f : 0.f);
}
float alignFactor(TextVAlignment a) {
    return a == TextVAlignment::CENTER ? 0.5f : (a == TextVAlignment::BOTTOM ? 1.f : 0.f);
}

// Half-open range of indices into mCodepoints. The "\n" that ends a paragraph lies outside it.
struct LineRange {
    size_t begin;
    size_t end;
};

/// Han, kana and full-width forms: Chinese and Japanese lines may break beside any of them.
bool breaksBesideAnywhere(char32_t cp) {
    return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

/// Punctuation that never starts a line.
bool closesText(char32_t cp) {
    static constexpr std::u32string_view kClosing =
        U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\u300D"
        U"\u300F\u3011\u3009\u300B\u3015\u201D\u2019\u2026\u00B7"
        U"\u30FC.,!?:;)]}%";
    return kClosing.find(cp) != std::u32string_view::npos;
}

/// Punctuation that never ends a line.
bool opensText(char32_t cp) {
    static constexpr std::u32string_view kOpening = U"\uFF08\u300C\u300E\u3010\u3008\u300A\u3014\u201C\u2018([{";
    return kOpening.find(cp) != std::u32string_view::npos;
}

/// Whether a wrapped line may end between `before` and `after` without a space.
bool breaksBetween(char32_t before, char32_t after) {
    // One wide character on either side is enough, so a Han character next to a Latin letter may
    // be split, while two Latin letters may not. The punctuation rules override this: no break
    // falls between U+4E2D and the full stop U+3002 after it.
    return (breaksBesideAnywhere(before) || breaksBesideAnywhere(after)) && !closesText(after) && !opensText(before);
}
}  // namespace

// --- creation ------------------------------------------------------------------------------

Label* Label::create() {
    // A label that fails to initialise is deleted before it reaches the autorelease pool, so the
    // caller gets null and has nothing to release.
    auto* label = new Label();
    if (label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (label->initWithSystemFont(text, font, size, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new Label();
    if (label->initWithTTF(config, text, hAlignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::init() {
    // Labels are placed by their centre unless told otherwise.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& font, float size, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font is not checked here, unlike in initWithTTF(): the layout resolves the name through
    // FontCache::getFace(), which falls back to "regular".
    if (!init()) return false;
    mFontName = font;
    mFontSize = size;
    mDimensions = dimensions;
    mHAlignment = hAlignment;
    mVAlignment = vAlignment;
    setString(text);
    return true;
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment, int maxLineWidth) {
    if (!init() || !setTTFConfig(config)) return false;
    mHAlignment = hAlignment;
    // Zero means no limit, and negative widths are turned into it.
    mMaxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    setString(text);
    return true;
}

// --- setters ---------------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    // Layout reads mCodepoints and not mText, so the two must change together. This is the only
    // place that writes either.
    if (text == mText) return;
    mText = text;
    mCodepoints = decodeUtf8(text);
    // Carriage returns of "\r\n" texts take no room and break nothing.
    std::erase(mCodepoints, U'\r');
    markLayoutDirty();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == mFontName) return;
    mFontName = font;
    markLayoutDirty();
}

void Label::setSystemFontSize(float size) {
    if (size == mFontSize) return;
    mFontSize = size;
    markLayoutDirty();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // getFaceExact() does not fall back to another font, so an unusable file is reported as false
    // and the label keeps its previous font, size and outline.
    if (config.fontFilePath.empty() || !FontCache::getInstance()->getFaceExact(config.fontFilePath)) {
        log(kTag, LogLevel::Error, "cannot use the font file \"%s\"", config.fontFilePath.c_str());
        return false;
    }
    mTTFConfig = config;
    mFontName = config.fontFilePath;
    mFontSize = config.fontSize;
    mOutlineSize = std::max(0, config.outlineSize);
    markLayoutDirty();
    return true;
}

void Label::setMaxLineWidth(float width) {
    // Clamping before the comparison makes repeated negative values equal to the stored 0, so they
    // do not cause a new layout.
    width = std::max(0.f, width);
    if (width == mMaxLineWidth) return;
    mMaxLineWidth = width;
    markLayoutDirty();
}

void Label::setDimensions(float width, float height) {
    // A zero on either axis means that the box takes the text's own extent on that axis.
    Size dimensions(std::max(0.f, width), std::max(0.f, height));
    if (dimensions == mDimensions) return;
    mDimensions = dimensions;
    markLayoutDirty();
}

void Label::setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setHorizontalAlignment(hAlignment);
    setVerticalAlignment(vAlignment);
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    if (hAlignment == mHAlignment) return;
    mHAlignment = hAlignment;
    markLayoutDirty();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    if (vAlignment == mVAlignment) return;
    mVAlignment = vAlignment;
    markLayoutDirty();
}

void Label::setLineHeight(float height) {
    height = std::max(0.f, height);
    if (height == mLineHeight) return;
    mLineHeight = height;
    markLayoutDirty();
}

float Label::getLineHeight() const {
    // An explicit height is answered without a layout. Otherwise the font's own line height comes
    // from the latest layout, which may have to run first.
    if (mLineHeight > 0.f) return mLineHeight;
    const_cast<Label*>(this)->updateLayout();
    return mLayoutLineHeight;
}

void Label::setLineSpacing(float spacing) {
    if (spacing == mLineSpacing) return;
    mLineSpacing = spacing;
    markLayoutDirty();
}

// A shadow changes neither line breaks nor the content size, so the layout is not marked dirty;
// updateInk() notices the change through its key.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    mShadowEnabled = true;
    mShadowColor = color;
    mShadowOffset = offset;
    mShadowBlurRadius = std::max(0, blurRadius);
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    mOutlineColor = color;
    // The colour matters only to the ink key, but the size also pads the box and narrows the wrap
    // width, so only a changed size calls for a new layout.
    outlineSize = std::max(0, outlineSize);
    if (outlineSize == mOutlineSize) return;
    mOutlineSize = outlineSize;
    markLayoutDirty();
}

void Label::disableEffect(LabelEffect effect) {
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL) mShadowEnabled = false;
    if ((effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL) && mOutlineSize > 0) {
        mOutlineSize = 0;
        markLayoutDirty();
    }
}

// --- layout ------------------------------------------------------------------------------------

const Size& Label::getContentSize() const {
    // Setters defer the work, so this const getter may have to run the layout, hence the
    // const_cast. The other layout getters do the same.
    const_cast<Label*>(this)->updateLayout();
    return mContentSize;
}

const AffineTransform& Label::nodeToParentTransform() const {
    // The anchor in points follows the content size, so bring that up to date first.
    const_cast<Label*>(this)->updateLayout();
    return Node::nodeToParentTransform();
}

unsigned int Label::getStringNumLines() const {
    const_cast<Label*>(this)->updateLayout();
    return static_cast<unsigned int>(mLineWidths.size());
}

const std::vector<LabelGlyph>& Label::getGlyphs() const {
    // A layout that was only measured leaves mGlyphs empty, so placement has to be requested. The
    // returned vector is cleared and refilled by the next layout.
    const_cast<Label*>(this)->updateLayout(true);
    return mGlyphs;
}

const std::vector<float>& Label::getLineWidths() const {
    const_cast<Label*>(this)->updateLayout();
    return mLineWidths;
}

void Label::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    updateLayout();
    Node::visit(renderer, parentTransform, parentDirty);
}

// Runs at one of two levels: measuring fills the line widths and the content size, and with
// placeGlyphs it also fills mGlyphs. A request for placement after a mere measurement repeats the
// whole computation, because the working arrays are shared by all labels and do not survive
// between calls.
void Label::updateLayout(bool placeGlyphs) {
    const unsigned int generation = FontCache::getGeneration();
    const bool stale = mLayoutDirty || mFontGeneration != generation;
    // A current layout is enough if its glyphs are placed or the caller does not need them. A new
    // font generation makes it stale even when no setter ran, since the cached faces behind
    // mGlyphs may be gone.
    if (!stale && (mGlyphsPlaced || !placeGlyphs)) return;
    // Placing the glyphs again for a layout already measured changes nothing else.
    if (stale) ++mLayoutSerial;
    // The flags are settled before the work starts, so a getContentSize() call made while the
    // layout runs finds nothing stale and returns instead of recursing.
    mLayoutDirty = false;
    mFontGeneration = generation;
    mGlyphsPlaced = placeGlyphs;
    mGlyphs.clear();
    mLineWidths.clear();

    FontFace* face = FontCache::getInstance()->getFace(mFontName);
    // A zero, negative or NaN size becomes 0, which skips the glyph lookup below and leaves every
    // advance at zero.
    const float size = mFontSize > 0.f ? mFontSize : 0.f;
    const size_t count = mCodepoints.size();

    // Metrics of every character; line breaks take no room. The working arrays keep their
    // capacity from one layout to the next (layouts run on the main thread, one at a time).
    static const GlyphMetrics kNone;
    thread_local std::vector<const GlyphMetrics*> metrics;
    thread_local std::vector<FontFace*> faces;
    thread_local std::vector<float> kernBefore;
    thread_local std::vector<LineRange> lines;
    // Pointing every entry at kNone first means the loops below need no null checks: a "\n", or
    // any character when no face loads, simply has zero advance and no ink.
    metrics.assign(count, &kNone);
    faces.assign(count, face);
    if (face && size > 0.f) {
        FontCache* cache = FontCache::getInstance();
        for (size_t i = 0; i < count; ++i) {
            char32_t cp = mCodepoints[i];
            if (cp == U'\n') continue;
            // A tab is measured and drawn as a single space.
            faces[i] = cache->faceForGlyph(face, cp == U'\t' ? U' ' : cp, size, &metrics[i]);
        }
    }
    // Kerning between each character and the one before it, looked up once per layout; only
    // glyphs of one face kern.
    kernBefore.assign(count, 0.f);
    for (size_t i = 1; i < count; ++i)
        if (faces[i] && faces[i] == faces[i - 1] && faces[i]->hasKerning())
            kernBefore[i] = faces[i]->getKerning(metrics[i - 1]->glyphIndex, metrics[i]->glyphIndex, size);
    auto isSpace = [&](size_t i) { return mCodepoints[i] == U' ' || mCodepoints[i] == U'\t'; };
    // The kerning of a range's first character is left out, because its left neighbour is on
    // another line. The wrap loop and the glyph placement follow the same rule, so their widths
    // agree.
    auto measure = [&](size_t begin, size_t end) {
        float pen = 0.f;
        for (size_t i = begin; i < end; ++i) pen += (i > begin ? kernBefore[i] : 0.f) + metrics[i]->advance;
        return pen;
    };

    // Break into lines: explicit "\n", then greedy wrapping at spaces (and between Chinese characters)
    // when a wrap width is set.
    // A fixed box wraps inside its outline padding; with a maximum line width too, the narrower wins.
    const bool wrap = mDimensions.width > 0.f || mMaxLineWidth > 0.f;
    float wrapWidth = mMaxLineWidth > 0.f ? mMaxLineWidth : mDimensions.width;
    // Example: a box 200 wide with an outline of 3 leaves 194 for text. With a maximum line width
    // of 150 as well, 150 is used.
    if (mDimensions.width > 0.f)
        wrapWidth = std::min(wrapWidth, std::max(0.f, mDimensions.width - 2.f * static_cast<float>(mOutlineSize)));
    lines.clear();
    size_t paragraph = 0;
    // The <= gives a trailing "\n" its empty last line: for "a\n" count is 2, the first pass adds
    // [0,1) and the second, at paragraph 2, adds [2,2). An empty text gets no lines at all.
    while (count > 0 && paragraph <= count) {
        size_t paragraphEnd = paragraph;
        while (paragraphEnd < count && mCodepoints[paragraphEnd] != U'\n') ++paragraphEnd;
        const size_t end = paragraphEnd;
        size_t start = paragraph;
        // Each round looks for one overflow, emits the line before it and starts again at the next
        // one. Without wrapping the loop is skipped and the paragraph becomes a single line.
        while (wrap && start < end) {
            float pen = 0.f;
            size_t lastSpace = SIZE_MAX;
            size_t lastBreak = SIZE_MAX;  ///< the latest place a line may end without a space
            // Spaces before the first visible character are no place to break, since that would
            // produce a line with nothing on it.
            bool inkBeforeSpace = false;
            bool seenInk = false;
            size_t breakAt = SIZE_MAX;
            for (size_t j = start; j < end; ++j) {
                const float step = (j > start ? kernBefore[j] : 0.f) + metrics[j]->advance;
                if (isSpace(j)) {
                    // Spaces hang at the end of a line: they never push a line over the width.
                    lastSpace = j;
                    inkBeforeSpace = seenInk;
                } else {
                    // Tested before the width check, so a break directly in front of the character
                    // that overflows is still found.
                    if (seenInk && breaksBetween(mCodepoints[j - 1], mCodepoints[j])) lastBreak = j;
                    // The first character of a line is accepted whatever its width. Without j >
                    // start a glyph wider than the wrap width would give an empty line and the
                    // loop would never advance.
                    if (j > start && pen + step > wrapWidth + kWrapTolerance) {
                        breakAt = j;
                        break;
                    }
                    seenInk = true;
                }
                pen += step;
            }
            // The rest of the paragraph fits, so it is added as the last line after the loop.
            if (breakAt == SIZE_MAX) break;
            size_t lineEnd = breakAt;
            size_t next = breakAt;
            const bool atSpace = lastSpace != SIZE_MAX && inkBeforeSpace;
            // The later of the two candidates wins, to fill the line as far as possible. In "hello
            // world" overflowing at index 8, the space at 5 ends the line and the next starts at
            // 6, dropping the space. With no candidate the word itself is cut at the overflowing
            // character.
            if (atSpace && (lastBreak == SIZE_MAX || lastSpace >= lastBreak)) {
                lineEnd = lastSpace;
                next = lastSpace + 1;
            } else if (lastBreak != SIZE_MAX) {
                lineEnd = lastBreak;
                next = lastBreak;
            }
            lines.push_back({start, lineEnd});
            start = next;
        }
        // Adds the remainder of a wrapped paragraph, the whole of an unwrapped one, or an empty
        // line for two "\n" in a row.
        lines.push_back({start, end});
        paragraph = paragraphEnd + 1;
    }
    // Unwrapped lines keep their trailing spaces, so these still count towards the width and shift
    // centred or right-aligned text.
    if (wrap) {
        // Spaces at a wrapped line's end are not part of its width.
        for (auto& line : lines)
            while (line.end > line.begin && isSpace(line.end - 1)) --line.end;
    }

    // Vertical metrics: lines stacked by the line height, the glyphs' ascent-to-descent band
    // centred in each line.
    const float fontLineHeight = face ? face->getLineHeight(size) : 0.f;
    const float ascender = face ? face->getAscender(size) : 0.f;
    const float descender = face ? face->getDescender(size) : 0.f;
    mLayoutLineHeight = fontLineHeight;
    const float lineHeight = mLineHeight > 0.f ? mLineHeight : fontLineHeight;
    const float lineStep = lineHeight + mLineSpacing;
    const size_t lineCount = lines.size();

    float textWidth = 0.f;
    for (const auto& line : lines) {
        // Measured after the trimming above, so alignment uses the visible width.
        mLineWidths.push_back(measure(line.begin, line.end));
        textWidth = std::max(textWidth, mLineWidths.back());
    }
    // Spacing applies only between lines: 3 lines of 20 with a spacing of 4 take 60 + 8 = 68.
    // Strongly negative spacing is held at 0, and the lineCount test keeps the unsigned lineCount
    // - 1 from wrapping around.
    const float textHeight = lineCount > 0 ? std::max(0.f, static_cast<float>(lineCount) * lineHeight +
                                                               static_cast<float>(lineCount - 1) * mLineSpacing)
                                           : 0.f;

    // An outline grows the ink on every side, so the box gets that much room around the text. A
    // label without lines gets no padding and stays empty.
    const float pad = lineCount > 0 ? static_cast<float>(mOutlineSize) : 0.f;
    Size box(mDimensions.width > 0.f ? mDimensions.width : textWidth + 2.f * pad,
             mDimensions.height > 0.f ? mDimensions.height : textHeight + 2.f * pad);
    const float innerWidth = box.width - 2.f * pad;
    const float innerHeight = box.height - 2.f * pad;
    const float hFactor = alignFactor(mHAlignment);
    // y of the top of the text block, measured upwards. With a box height of 100, pad 2 and text
    // height 40, CENTER gives 100 - 2 - 28 = 70. Text taller than the box makes the free space
    // negative, so centred text sticks out equally at the top and bottom.
    const float blockTop = box.height - pad - (innerHeight - textHeight) * alignFactor(mVAlignment);
    // Example: a line height of 30 with ascender 18 and descender 6 leaves 6 spare, 3 of it above
    // the band, so the baseline is 3 + 18 = 21 below the line's top.
    const float baselineBelowTop = (lineHeight - (ascender + descender)) * 0.5f + ascender;

    // Set before the early return, so that a measuring pass is enough to bring the content size up
    // to date.
    Node::setContentSize(box);
    if (!placeGlyphs) return;
    mGlyphs.reserve(count);
    for (size_t l = 0; l < lineCount; ++l) {
        const float baseline = blockTop - static_cast<float>(l) * lineStep - baselineBelowTop;
        float pen = pad + (innerWidth - mLineWidths[l]) * hFactor;
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            // Same sum as measure(), so the pen ends exactly at the width the line was aligned by.
            if (i > lines[l].begin) pen += kernBefore[i];
            const GlyphMetrics& m = *metrics[i];
            LabelGlyph glyph;
            glyph.codepoint = mCodepoints[i];
            glyph.glyphIndex = m.glyphIndex;
            glyph.face = faces[i];
            glyph.line = static_cast<unsigned int>(l);
            glyph.origin = Vec2(pen, baseline);
            // The rectangle starts at its lower left corner: bearingY reaches up to the top of the
            // ink and the height leads back down.
            glyph.ink = Rect(pen + m.bearingX, baseline + m.bearingY - m.height, m.width, m.height);
            mGlyphs.push_back(glyph);
            pen += m.advance;
        }
    }
}

// Draws the placed glyphs as 8-bit coverage into a bitmap the size of the content box. Colour is
// applied later, so the same code serves the fill (radius 0) and the outline (radius above 0).
LabelBitmap Label::rasterize(float strokeRadius) const {
    const_cast<Label*>(this)->updateLayout(true);
    const Size& size = getContentSize();
    LabelBitmap bitmap;
    // Rounded up, so a fractional last column or row still has pixels to hold its ink.
    bitmap.width = static_cast<int>(std::ceil(size.width));
    bitmap.height = static_cast<int>(std::ceil(size.height));
    if (bitmap.width <= 0 || bitmap.height <= 0) return LabelBitmap();
    bitmap.alpha.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
    FontFace* face = FontCache::getInstance()->getFace(mFontName);
    if (!face || mFontSize <= 0.f) return bitmap;

    for (const LabelGlyph& placed : mGlyphs) {
        // Spaces and other glyphs without ink have nothing to render.
        if (placed.ink.size.width <= 0.f) continue;
        FontFace* glyphFace = placed.face ? placed.face : face;
        // Bitmap rows run downwards from the top of the content box.
        const float x = placed.origin.x;
        const float y = static_cast<float>(bitmap.height) - placed.origin.y;
        // The pen is split into a whole pixel and a fraction. A baseline at 5.25 in a bitmap 20
        // high gives y = 14.75: row 14, with 0.75 passed to the renderer as the sub-pixel phase.
        const float baseX = std::floor(x);
        const float baseY = std::floor(y);
        // The pointer lasts only until the next call, so the glyph is copied into the bitmap
        // within this iteration.
        const GlyphBitmap* glyph =
            glyphFace->renderGlyphCached(placed.glyphIndex, mFontSize, x - baseX, y - baseY, strokeRadius);
        if (!glyph) continue;
        const int originX = static_cast<int>(baseX) + glyph->left;
        const int originY = static_cast<int>(baseY) - glyph->top;
        for (int row = 0; row < glyph->height; ++row) {
            const int by = originY + row;
            // Ink outside the content box is cut off here and in the column test below, which
            // happens when the text is larger than a fixed box.
            if (by < 0 || by >= bitmap.height) continue;
            const uint8_t* src = &glyph->pixels[static_cast<size_t>(row) * static_cast<size_t>(glyph->width)];
            uint8_t* line = &bitmap.alpha[static_cast<size_t>(by) * static_cast<size_t>(bitmap.width)];
            for (int col = 0; col < glyph->width; ++col) {
                const int bx = originX + col;
                if (bx < 0 || bx >= bitmap.width) continue;
                // Overlapping glyphs (kerned pairs) keep the stronger coverage rather than adding up.
                line[bx] = std::max(line[bx], src[col]);
            }
        }
    }
    return bitmap;
}

// --- drawing -----------------------------------------------------------------------------------

namespace {

/// Coverage on a grid placed in label space: pixel (x, row) covers x0 + x .. x0 + x + 1 across and
/// ends y0 + height - row at its top.
struct AlphaMap {
    // The pixels are borrowed: the buffer behind alpha must outlive the map. x0 and y0 may be
    // negative, as for a shadow that reaches left of or below the label.
    int x0 = 0, y0 = 0, width = 0, height = 0;
    const uint8_t* alpha = nullptr;
};

/// A box blur of `radius` run twice in each direction (close to a Gaussian), on a grid grown by
/// twice the radius on every side (how far two passes spread).
std::vector<uint8_t> blurred(const LabelBitmap& source, int radius, int* width, int* height) {
    // Both sides of each axis grow, so a radius of 1 makes the grid 4 pixels wider and 4 higher.
    const int pad = 2 * radius;
    const int w = source.width + 2 * pad, h = source.height + 2 * pad;
    std::vector<uint32_t> a(static_cast<size_t>(w) * h, 0), b(a.size(), 0);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) a[static_cast<size_t>(y + pad) * w + x + pad] = source.at(x, y);
    const uint32_t window = static_cast<uint32_t>(2 * radius + 1);
    // Averages each pixel with its neighbours through a running sum, so the cost does not depend
    // on the radius. With radius 1 the row 0 0 90 0 0 becomes 0 30 30 30 0, and a second pass
    // gives 10 20 30 20 10.
    auto pass = [&](std::vector<uint32_t>& from, std::vector<uint32_t>& to, bool horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> uint32_t& {
                return horizontal ? from[static_cast<size_t>(l) * w + i] : from[static_cast<size_t>(i) * w + l];
            };
            uint32_t sum = 0;
            // Positions beyond the edge count as zero but the divisor remains the full window, so
            // coverage fades out towards the border.
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? at(i) : 0;
            for (int i = 0; i < length; ++i) {
                (horizontal ? to[static_cast<size_t>(l) * w + i] : to[static_cast<size_t>(i) * w + l]) = sum / window;
                // Moves the window one step: the pixel that falls off its left end is subtracted
                // and the one that enters on the right is added.
                const int out = i - radius, in = i + radius + 1;
                if (out >= 0) sum -= at(out);
                if (in < length) sum += at(in);
            }
        }
    };
    // Each round goes from a to b across and back from b to a down, so the result ends up in a.
    for (int round = 0; round < 2; ++round) {
        pass(a, b, true);
        pass(b, a, false);
    }
    *width = w;
    *height = h;
    std::vector<uint8_t> out(a.size());
    for (size_t i = 0; i < a.size(); ++i) out[i] = static_cast<uint8_t>(std::min<uint32_t>(255, a[i]));
    return out;
}

}  // namespace

Label::~Label() { safeRelease(mInk); }

// The label keeps ownership, and a later rebuild releases this texture. It is null, with an empty
// rectangle, when there is nothing to draw or the texture could not be made. The rectangle is in
// label space and can extend past the content box because of the shadow.
Texture2D* Label::getInkTexture(Rect* covered) {
    updateInk();
    if (covered) *covered = mInkRect;
    return mInk;
}

void Label::updateInk() {
    updateLayout();
    // Settings of an effect that is off stay at the key's defaults, so changing the colour of an
    // outline of size 0 does not rebuild the texture.
    InkKey key;
    key.layout = mLayoutSerial;
    key.text = mTextColor;
    key.shadow = mShadowEnabled;
    if (mShadowEnabled) {
        key.shadowColor = mShadowColor;
        key.shadowOffset = mShadowOffset;
        key.blur = mShadowBlurRadius;
    }
    key.outline = mOutlineSize;
    if (mOutlineSize > 0) key.outlineColor = mOutlineColor;
    if (mInkValid && key == mInkKey) return;
    mInkKey = key;
    // Marked valid before the work, so that an empty text or a failed texture is not tried again
    // on every frame, only when the key changes.
    mInkValid = true;
    safeRelease(mInk);
    mInkRect = Rect::ZERO;

    // rasterize() also places the glyphs, so mGlyphs can be tested only after this call.
    const LabelBitmap fill = rasterize(0.f);
    if (fill.width <= 0 || fill.height <= 0 || mGlyphs.empty()) return;
    const LabelBitmap outline = mOutlineSize > 0 ? rasterize(static_cast<float>(mOutlineSize)) : LabelBitmap();
    const LabelBitmap& body = outline.width > 0 ? outline : fill;  // what casts the shadow
    const int w = fill.width, h = fill.height;

    std::vector<uint8_t> shadowAlpha;
    AlphaMap shadow;
    if (mShadowEnabled && mShadowColor.a > 0) {
        // The limit bounds memory and time: at 64 the blurred grid is already 256 pixels wider and
        // higher than the text.
        const int blur = std::min(mShadowBlurRadius, 64);
        shadowAlpha = blur > 0 ? blurred(body, blur, &shadow.width, &shadow.height) : body.alpha;
        if (blur == 0) shadow.width = body.width, shadow.height = body.height;
        // The offset is rounded to whole pixels, then moved back by the margin that blurred()
        // adds. Offset (3, -4) with a blur of 2 puts the grid's corner at (-1, -8).
        shadow.x0 = static_cast<int>(std::lround(mShadowOffset.width)) - 2 * blur;
        shadow.y0 = static_cast<int>(std::lround(mShadowOffset.height)) - 2 * blur;
        shadow.alpha = shadowAlpha.data();
    }
    // The canvas holds the content box and the shadow.
    int minX = 0, minY = 0, maxX = w, maxY = h;
    // Example: a 100 x 30 label with that shadow, whose grid is 108 x 38, needs x from -1 to 107
    // and y from -8 to 30, a canvas of 108 x 38.
    if (shadow.alpha) {
        minX = std::min(minX, shadow.x0), minY = std::min(minY, shadow.y0);
        maxX = std::max(maxX, shadow.x0 + shadow.width), maxY = std::max(maxY, shadow.y0 + shadow.height);
    }
    const int cw = maxX - minX, ch = maxY - minY;
    std::vector<uint8_t> canvas(static_cast<size_t>(cw) * ch * 4, 0);
    // Blends one layer over what the canvas already holds. The map must lie inside the canvas,
    // which the bounds above ensure, as no clipping is done here.
    auto composite = [&](const AlphaMap& map, const Color4B& color) {
        // The premultiplied colour at each coverage, worked out once per layer.
        uint32_t source[256];
        for (uint32_t k = 0; k < 256; ++k) {
            // Coverage scales the alpha first and the colour is then multiplied by the result, so
            // no channel exceeds its alpha: white with alpha 128 at full coverage packs to
            // 0x80808080.
            const uint32_t sa = (color.a * k + 127) / 255;
            source[k] = ((color.r * sa + 127) / 255) | ((color.g * sa + 127) / 255) << 8 |
                        ((color.b * sa + 127) / 255) << 16 | sa << 24;
        }
        // Every channel of a packed pixel times f / 255, rounded, two channels per multiplication.
        auto scaled = [](uint32_t p, uint32_t f) {
            // Each channel sits in its own 16-bit lane and cannot spill over: 255 * 255 + 128 plus
            // the later correction is at most 65407. Adding the high byte back before the shift
            // replaces a division by 255: 200 * 128 + 128 = 25728, plus 100 is 25828, and >> 8
            // gives 100.
            uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
            // Alpha and green belong in the upper byte of each lane, so the final shift of the
            // other pair is left out and only the mask remains.
            ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
            return rb | ag;
        };
        for (int row = 0; row < map.height; ++row) {
            // Turns a map row into a canvas row, both counted from the top. With maxY at 30, a map
            // with y0 = -8 and height 38 has its first row at 30 - 30 = 0.
            const int canvasRow = maxY - (map.y0 + map.height - row);
            const uint8_t* coverage = map.alpha + static_cast<size_t>(row) * map.width;
            uint8_t* line = &canvas[(static_cast<size_t>(canvasRow) * cw + (map.x0 - minX)) * 4];
            for (int x = 0; x < map.width; ++x) {
                const uint32_t k = coverage[x];
                if (k == 0) continue;
                const uint32_t src = source[k];
                uint8_t* d = line + static_cast<size_t>(x) * 4;
                uint32_t out = src;
                // An opaque source pixel replaces what is below, so the canvas is read only when
                // something shows through.
                if (const uint32_t inverse = 255u - (src >> 24); inverse != 0) {
                    uint32_t below;
                    std::memcpy(&below, d, 4);
                    // Premultiplied source-over cannot pass 255 in any channel.
                    out = src + scaled(below, inverse);
                }
                std::memcpy(d, &out, 4);
            }
        }
    };
    // Layers go from back to front: shadow, outline, then the text. The outline bitmap also covers
    // the inside of the glyphs, so drawing it after the text would hide the fill.
    if (shadow.alpha) composite(shadow, mShadowColor);
    if (outline.width > 0)
        composite(AlphaMap{0, 0, outline.width, outline.height, outline.alpha.data()}, mOutlineColor);
    composite(AlphaMap{0, 0, w, h, fill.alpha.data()}, mTextColor);

    mInk = new Texture2D();
    if (!mInk->initWithData(canvas.data(), cw, ch, true)) {
        safeRelease(mInk);
        return;
    }
    mInk->setName("<label " + mText.substr(0, 32) + ">");
    // Set only once the texture exists; after a failure the rectangle stays empty, matching the
    // null texture.
    mInkRect = Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(cw), static_cast<float>(ch));
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    // A fully transparent label returns before updateInk(), so it does not pay for building a
    // texture nobody would see.
    if (idleWithoutRenderer(renderer) || mDisplayedOpacity == 0) return;
    updateInk();
    if (!mInk) return;
    QuadCommand quad;
    quad.texture = mInk;
    const float x1 = mInkRect.getMinX(), y1 = mInkRect.getMinY(), x2 = mInkRect.getMaxX(), y2 = mInkRect.getMaxY();
    const Vec2 local[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    // v is 1 at the bottom corners and 0 at the top ones, because the first canvas row is the top
    // of the image while label y grows upwards.
    const float uv[4][2] = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
    const uint32_t a = mDisplayedOpacity;
    // The text colour is already in the texture, so this is only the node's tint and opacity. It
    // is multiplied by the opacity to match the premultiplied pixels: a channel of 200 at opacity
    // 128 becomes 100.
    const Color4B color(static_cast<uint8_t>(mDisplayedColor.r * a / 255),
                        static_cast<uint8_t>(mDisplayedColor.g * a / 255),
                        static_cast<uint8_t>(mDisplayedColor.b * a / 255), static_cast<uint8_t>(a));
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = transform.apply(local[i]);
        quad.corners[i].color = color;
        quad.corners[i].u = uv[i][0];
        quad.corners[i].v = uv[i][1];
    }
    quad.blend = mBlendFunc;
    quad.globalZOrder = mGlobalZOrder;
    quad.programState = mGLProgramState;
    // Passes the address of the label's own string, not a copy.
    quad.text = &mText;
    renderer->drawQuad(quad);
}

}  // namespace engine
