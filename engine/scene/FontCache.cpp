/*
 * Finds font faces by name, loads them through FreeType and caches their glyph metrics and
 * rendered bitmaps. A name is resolved to a file path, and each path is loaded at most once per
 * cache; a name that yields no face gets the "regular" one, and a character a face lacks is looked
 * up in the fallback faces. The configured paths live outside the cache object, so they can be set
 * before it exists. Changing them raises a generation number, which tells the name and fallback
 * lists to rebuild themselves.
 */
#include "engine/scene/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr const char* kTag = "FontCache";
constexpr const char* kRegular = "regular";

FontCache* gFontCache = nullptr;
// Raised on each path change and on destruction of the cache. It outlives the cache object, so a
// new cache continues the count instead of repeating old numbers.
unsigned int gGeneration = 1;

// Labels lay their text out again on their next visit, settled or not.
void bumpGeneration() {
    ++gGeneration;
    Node::unsettleAll();
}

// Kept apart from the configured copy so that destroyInstance can put the defaults back.
const std::map<std::string, std::string>& defaultPaths() {
    static const std::map<std::string, std::string> paths = {
        {"regular", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    };
    return paths;
}

// Starts as a copy of the defaults, built on first use, so it works without a FontCache instance.
std::map<std::string, std::string>& configuredPaths() {
    static std::map<std::string, std::string> paths = defaultPaths();
    return paths;
}

// Han and Hangul for the Chinese and Korean texts (installed by scripts/setup).
const std::vector<std::string>& defaultFallbacks() {
    static const std::vector<std::string> paths = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    return paths;
}

std::vector<std::string>& configuredFallbacks() {
    static std::vector<std::string> paths = defaultFallbacks();
    return paths;
}

/// Characters that draw no ink: never worth a fallback lookup.
bool isBlank(char32_t cp) { return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0x200B || cp == 0xFEFF; }

bool looksLikeFontFile(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes of a non-ASCII name can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

/// 26.6 fixed point of a pixel size; also the size part of glyph cache keys.
long toFixed26(float size) { return std::lround(static_cast<double>(size) * 64.0); }

// Expects one byte of coverage per pixel, as FT_RENDER_MODE_NORMAL produces. Rows are copied one
// by one because FreeType's pitch, the step between rows, can differ from the width, while `out`
// is tightly packed.
void copyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out) {
    out.left = left;
    out.top = top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(out.width), src,
                    static_cast<size_t>(out.width));
    }
}
}  // namespace

// --- FontFace ------------------------------------------------------------------------------

FontFace::FontFace(FT_LibraryRec_* library, FT_FaceRec_* face, std::string path)
    : mLibrary(library),
      mFace(face),
      mPath(std::move(path)),
      mUnitsToPixels(face->units_per_EM > 0 ? 1.f / static_cast<float>(face->units_per_EM) : 0.f),
      mHasKerning(FT_HAS_KERNING(face)) {}

// Must run while the FreeType library is still open; the FontCache destructor sees to that order.
FontFace::~FontFace() { FT_Done_Face(mFace); }

// The font's design units are scaled by size over units per em: 1900 of 2048 units at size 32 give
// 29.6875 pixels.
float FontFace::getAscender(float size) const { return static_cast<float>(mFace->ascender) * mUnitsToPixels * size; }

// FreeType gives the descender as a negative number below the baseline; the sign is flipped so
// that callers get a depth.
float FontFace::getDescender(float size) const { return -static_cast<float>(mFace->descender) * mUnitsToPixels * size; }

float FontFace::getLineHeight(float size) const { return static_cast<float>(mFace->height) * mUnitsToPixels * size; }

float FontFace::getKerning(unsigned int leftGlyph, unsigned int rightGlyph, float size) const {
    // Glyph 0 stands for a missing character, so no pair with it is kerned.
    if (!mHasKerning || leftGlyph == 0 || rightGlyph == 0) return 0.f;
    // Unscaled design units keep kerning linear in the size and need no size selected.
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(mFace, leftGlyph, rightGlyph, FT_KERNING_UNSCALED, &delta) != 0) return 0.f;
    return static_cast<float>(delta.x) * mUnitsToPixels * size;
}

bool FontFace::selectSize(float size) {
    long fixed = toFixed26(size);
    if (fixed <= 0) return false;
    if (fixed == mSelectedSize) return true;
    // At 72 dpi one point is one pixel, so size 12.5, which is 800 in 26.6 units, means 12.5
    // pixels per em. The width of 0 means "same as the height".
    if (FT_Set_Char_Size(mFace, 0, fixed, 72, 72) != 0) return false;
    mSelectedSize = fixed;
    return true;
}

// Same lookup as findGlyph, plus a single warning per face. Searches that may still succeed in
// another face use findGlyph, so they neither log nor use up that warning.
const GlyphMetrics& FontFace::getGlyph(char32_t codepoint, float size) {
    const GlyphMetrics& metrics = findGlyph(codepoint, size);
    if (metrics.glyphIndex == 0 && !mLoggedMissingGlyph) {
        mLoggedMissingGlyph = true;
        log(kTag, LogLevel::Warning, "\"%s\" has no glyph for U+%04X; drawn as a missing glyph (not logged again)",
            mPath.c_str(), static_cast<unsigned>(codepoint));
    }
    return metrics;
}

const GlyphMetrics& FontFace::findGlyph(char32_t codepoint, float size) {
    const long fixed = toFixed26(size);
    // Size in the upper 32 bits, character in the lower: "A" at size 16 has the key 0x400 (1024)
    // above 0x41.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(fixed)) << 32) | codepoint;
    auto found = mGlyphs.find(key);
    if (found != mGlyphs.end()) return found->second;

    GlyphMetrics metrics;
    metrics.glyphIndex = FT_Get_Char_Index(mFace, codepoint);
    // Glyph 0 is loaded too, so a missing character gets the measurements of the font's
    // missing-glyph shape. If loading fails, the default metrics are cached and the load is not
    // tried again for this key.
    if (selectSize(size) && FT_Load_Glyph(mFace, metrics.glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        const FT_GlyphSlot slot = mFace->glyph;
        // The linear advance is 16.16 fixed point, hence 65536; the metrics below are 26.6, hence
        // 64.
        metrics.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.f;
        metrics.bearingX = static_cast<float>(slot->metrics.horiBearingX) / 64.f;
        metrics.bearingY = static_cast<float>(slot->metrics.horiBearingY) / 64.f;
        metrics.width = static_cast<float>(slot->metrics.width) / 64.f;
        metrics.height = static_cast<float>(slot->metrics.height) / 64.f;
    }
    return mGlyphs.emplace(key, metrics).first->second;
}

// Rounds the subpixel offsets to steps so that nearby positions share one bitmap. The returned
// pointer refers to the cache's own entry, so it must not be kept across later calls: one that
// finds the cache full empties it.
const GlyphBitmap* FontFace::renderGlyphCached(unsigned int glyphIndex, float size, float fracX, float fracY,
                                               float strokeRadius) {
    auto phase = [](float frac) {
        // The top value is allowed, so a fraction close to 1 rounds up to a whole pixel's shift.
        return std::clamp(static_cast<int>(std::lround(frac * kSubpixelSteps)), 0, kSubpixelSteps);
    };
    const BitmapKey key{glyphIndex, toFixed26(size), strokeRadius > 0.f ? toFixed26(strokeRadius) : 0, phase(fracX),
                        phase(fracY)};
    auto found = mBitmaps.find(key);
    if (found == mBitmaps.end()) {
        if (mBitmaps.size() >= kMaxCachedBitmaps) mBitmaps.clear();
        CachedBitmap entry;
        const float step = 1.f / static_cast<float>(kSubpixelSteps);
        // Renders at the rounded offsets, not the ones passed in, so the bitmap fits every
        // position that shares the key.
        entry.drawn = renderGlyph(glyphIndex, size, static_cast<float>(key.phaseX) * step,
                                  static_cast<float>(key.phaseY) * step, strokeRadius, entry.bitmap);
        found = mBitmaps.emplace(key, std::move(entry)).first;
    }
    // A glyph that could not be rendered is cached as well, and gives null again without another
    // attempt.
    return found->second.drawn ? &found->second.bitmap : nullptr;
}

bool FontFace::renderGlyph(unsigned int glyphIndex, float size, float fracX, float fracY, float strokeRadius,
                           GlyphBitmap& out) {
    // Cleared first, so a failed call leaves an empty bitmap. The render count below includes
    // failed attempts.
    out = GlyphBitmap();
    ++mRenderCount;
    if (!selectSize(size)) return false;
    if (FT_Load_Glyph(mFace, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = mFace->glyph;
    // Shifting and stroking work on outlines, so other glyph formats are refused.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // FreeType's y axis points up, the bitmap's down.
    FT_Outline_Translate(&slot->outline, std::lround(fracX * 64.f), -std::lround(fracY * 64.f));

    if (strokeRadius <= 0.f) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
        return true;
    }

    // The stroker works on a separate glyph object, which this function then owns and has to free.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return false;
    FT_Stroker stroker = nullptr;
    bool ok = FT_Stroker_New(mLibrary, &stroker) == 0;
    if (ok) {
        FT_Stroker_Set(stroker, std::lround(strokeRadius * 64.f), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        // The outer border alone, filled: the glyph's ink grown by the radius.
        ok = FT_Glyph_StrokeBorder(&glyph, stroker, false, true) == 0 &&
             FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
        // Reached whether or not stroking worked, so the stroker is always freed once created.
        FT_Stroker_Done(stroker);
    }
    if (ok) {
        // The cast is valid only after FT_Glyph_To_Bitmap has succeeded, since that call replaces
        // the outline glyph with a bitmap glyph.
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, out);
    }
    // The calls above may have replaced the glyph; the pointer then refers to the new object, so
    // this frees whichever one is current.
    FT_Done_Glyph(glyph);
    return ok;
}

// --- FontCache -----------------------------------------------------------------------------

FontCache* FontCache::getInstance() {
    if (!gFontCache) {
        gFontCache = new FontCache();
        Director::registerPurgeCallback(&FontCache::destroyInstance);
    }
    return gFontCache;
}

bool FontCache::hasInstance() { return gFontCache != nullptr; }

// Deletes the faces along with the cache, so FontFace pointers obtained earlier become invalid. It
// also works without an instance, when it just resets the paths. The generation is raised last,
// once the defaults are back.
void FontCache::destroyInstance() {
    delete gFontCache;
    gFontCache = nullptr;
    configuredPaths() = defaultPaths();
    configuredFallbacks() = defaultFallbacks();
    bumpGeneration();
}

void FontCache::setFallbackFontPaths(const std::vector<std::string>& paths) {
    Director::registerPurgeCallback(&FontCache::destroyInstance);
    // An unchanged list returns early, which spares every label a new layout.
    if (configuredFallbacks() == paths) return;
    configuredFallbacks() = paths;
    bumpGeneration();
}

std::vector<std::string> FontCache::getFallbackFontPaths() { return configuredFallbacks(); }

// Rebuilds the list once per generation. Paths that do not load are left out, and getFaceExact
// keeps "regular" from standing in for them.
const std::vector<FontFace*>& FontCache::fallbackFaces() {
    if (mFallbackGeneration != gGeneration) {
        mFallbackGeneration = gGeneration;
        mFallbacks.clear();
        for (const std::string& path : configuredFallbacks())
            if (FontFace* face = getFaceExact(path)) mFallbacks.push_back(face);
    }
    return mFallbacks;
}

// Tries the given face, then the fallbacks in their configured order, and returns the face to draw
// with plus its metrics. If none has the character, the result is the given face with its
// missing-glyph metrics. `face` must not be null.
FontFace* FontCache::faceForGlyph(FontFace* face, char32_t codepoint, float size, const GlyphMetrics** metrics) {
    const GlyphMetrics* found = &face->findGlyph(codepoint, size);
    if (found->glyphIndex == 0 && !isBlank(codepoint)) {
        for (FontFace* fallback : fallbackFaces()) {
            if (fallback == face) continue;
            const GlyphMetrics& other = fallback->findGlyph(codepoint, size);
            if (other.glyphIndex != 0) {
                *metrics = &other;
                return fallback;
            }
        }
        found = &face->getGlyph(codepoint, size);  // logs the miss
    }
    *metrics = found;
    return face;
}

void FontCache::setFontPath(const std::string& name, const std::string& path) {
    // Registered here too, so a path set before any label still returns to its default on a purge.
    Director::registerPurgeCallback(&FontCache::destroyInstance);
    auto& paths = configuredPaths();
    auto it = paths.find(name);
    if (it != paths.end() && it->second == path) return;
    paths[name] = path;
    // The old file's face stays loaded, because faces are kept by path; only the link from name to
    // face is renewed.
    bumpGeneration();
}

// An unknown name gives an empty string, which resolve relies on to try the name as a file.
std::string FontCache::getFontPath(const std::string& name) {
    const auto& paths = configuredPaths();
    auto it = paths.find(name);
    return it == paths.end() ? std::string() : it->second;
}

unsigned int FontCache::getGeneration() { return gGeneration; }

FontCache::FontCache() {
    // Without the library each load returns null, so getFace returns null too instead of failing
    // later in FreeType.
    if (FT_Init_FreeType(&mLibrary) != 0) {
        mLibrary = nullptr;
        log(kTag, LogLevel::Error, "FreeType could not be initialised; labels measure as empty");
    }
    mNamesGeneration = gGeneration;
}

FontCache::~FontCache() {
    mByName.clear();
    mFiles.clear();  // faces go before their library
    if (mLibrary) FT_Done_FreeType(mLibrary);
}

// Files that failed to load have null entries and are not counted.
size_t FontCache::getFaceCount() const {
    return static_cast<size_t>(
        std::count_if(mFiles.begin(), mFiles.end(), [](const auto& entry) { return entry.second != nullptr; }));
}

// A configured name wins over a file of the same name. A relative path that cannot be found is
// returned as it stands, so the load error can name it; an empty result means the name is unknown.
std::string FontCache::resolve(const std::string& fontName) const {
    std::string path = getFontPath(fontName);
    if (path.empty() && looksLikeFontFile(fontName)) path = fontName;
    if (path.empty()) return path;
    if (!FileUtils::getInstance()->isAbsolutePath(path)) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        if (!full.empty()) path = full;
    }
    return path;
}

// Failures are stored as null entries, so a bad file is opened and logged once in the cache's
// lifetime. Face index 0 picks the first font of a collection.
FontFace* FontCache::loadFile(const std::string& path) {
    auto found = mFiles.find(path);
    if (found != mFiles.end()) return found->second.get();
    std::unique_ptr<FontFace> face;
    FT_Face ftFace = nullptr;
    if (!mLibrary) {
        // Reported once at start-up.
    } else if (FT_New_Face(mLibrary, path.c_str(), 0, &ftFace) != 0 || !ftFace) {
        log(kTag, LogLevel::Error, "cannot load font file \"%s\"", path.c_str());
    } else if (!FT_IS_SCALABLE(ftFace)) {
        log(kTag, LogLevel::Error, "font file \"%s\" is not a scalable font", path.c_str());
        // No FontFace has taken ownership yet, so the face has to be released here.
        FT_Done_Face(ftFace);
    } else {
        face = std::make_unique<FontFace>(mLibrary, ftFace, path);
    }
    // Taken before the move below empties the smart pointer; the entry in mFiles owns the face.
    FontFace* result = face.get();
    mFiles.emplace(path, std::move(face));
    return result;
}

FontFace* FontCache::getFaceExact(const std::string& fontName) {
    std::string path = resolve(fontName);
    if (path.empty()) return nullptr;
    return loadFile(path);
}

// Returns null only when neither the requested font nor "regular" loads.
FontFace* FontCache::getFace(const std::string& fontName) {
    if (mNamesGeneration != gGeneration) {
        // Drops only the links from names to faces; the faces themselves belong to mFiles and stay
        // loaded.
        mByName.clear();
        mNamesGeneration = gGeneration;
    }
    auto cached = mByName.find(fontName);
    if (cached != mByName.end()) return cached->second;

    FontFace* face = getFaceExact(fontName);
    if (!face && fontName != kRegular) {
        // insert reports true just the first time, so a name is warned about once even after
        // mByName has been cleared.
        if (mWarnedNames.insert(fontName).second)
            log(kTag, LogLevel::Warning, "no font \"%s\"; using \"%s\"", fontName.c_str(), kRegular);
        face = getFaceExact(kRegular);
    }
    if (!face && mWarnedNames.insert(kRegular).second)
        log(kTag, LogLevel::Error, "the \"%s\" font does not load; labels measure as empty", kRegular);
    // Substitutes and null results are remembered too, until the generation changes.
    mByName.emplace(fontName, face);
    return face;
}

}  // namespace engine
