#pragma once
// FreeType faces behind label fonts. Faces are cached per file and glyph metrics per (face, pixel
// size, codepoint), so measuring a label costs a few hash lookups once its glyphs have been seen.
// Rendered glyph bitmaps are cached per (face, size, effect, sub-pixel phase), so a label whose text
// changes is drawn again without asking FreeType for glyphs it has drawn before.
// Font sizes are pixel sizes in design units (a point at 72 dpi is one pixel).
//
// Fallback: a character the label's face has no glyph for is taken, glyph by glyph, from the first
// face of the fallback chain that has it (by default a CJK face from the system's fonts, for the
// Korean and Chinese texts); line metrics stay those of the label's own face.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

/// One glyph at one pixel size, in pixels; y grows upwards from the baseline.
struct GlyphMetrics {
    unsigned int glyphIndex = 0;  ///< 0: the font has no glyph for the codepoint (its missing-glyph box)
    float advance = 0.f;          ///< unhinted, so text widths scale linearly with the size
    float bearingX = 0.f;         ///< left edge of the ink from the pen position
    float bearingY = 0.f;         ///< top edge of the ink above the baseline
    float width = 0.f;            ///< ink width
    float height = 0.f;           ///< ink height
};

/// A rendered glyph: 8-bit coverage, rows from the top. (left, top) is the top-left pixel relative
/// to the integer pen position, y growing downwards.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class FontFace {
public:
    FontFace(FT_LibraryRec_* library, FT_FaceRec_* face, std::string path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getPath() const { return mPath; }

    // Line metrics from the face's design metrics, scaled to `size` pixels.
    float getAscender(float size) const;
    /// Depth below the baseline, positive.
    float getDescender(float size) const;
    /// Baseline-to-baseline distance the font designer chose.
    float getLineHeight(float size) const;

    bool hasKerning() const { return mHasKerning; }
    /// Pen adjustment between two glyph indices (negative pulls them together).
    float getKerning(unsigned int leftGlyph, unsigned int rightGlyph, float size) const;

    /// Metrics of `codepoint` at `size`; the reference stays valid until the cache is purged.
    /// A codepoint the face has no glyph for is logged (once per face).
    const GlyphMetrics& getGlyph(char32_t codepoint, float size);
    /// As getGlyph, without the log line: for trying faces of a fallback chain.
    const GlyphMetrics& findGlyph(char32_t codepoint, float size);

    /// Renders one glyph whose pen position lies `fracX`, `fracY` (0..1, y down) past an integer
    /// pixel. With `strokeRadius` > 0 the ink is grown outwards by that many pixels (outlines).
    bool renderGlyph(unsigned int glyphIndex, float size, float fracX, float fracY, float strokeRadius,
                     GlyphBitmap& out);
    /// As renderGlyph, from the bitmap cache: the pen phase is rounded to kSubpixelSteps per pixel.
    /// Null when the glyph cannot be drawn. Valid until the next call.
    const GlyphBitmap* renderGlyphCached(unsigned int glyphIndex, float size, float fracX, float fracY,
                                         float strokeRadius);
    static constexpr int kSubpixelSteps = 4;
    /// Past this many bitmaps the cache starts again (a bound on memory, not a working-set size).
    static constexpr size_t kMaxCachedBitmaps = 8192;

    size_t getCachedGlyphCount() const { return mGlyphs.size(); }
    size_t getCachedBitmapCount() const { return mBitmaps.size(); }
    /// Glyphs rendered by FreeType so far (cache misses included, hits not).
    size_t getRenderCount() const { return mRenderCount; }

private:
    bool selectSize(float size);

    FT_LibraryRec_* mLibrary;
    FT_FaceRec_* mFace;
    std::string mPath;
    float mUnitsToPixels;  ///< multiply by the pixel size
    bool mHasKerning;
    long mSelectedSize = -1;  ///< 26.6 pixel size the FreeType face is set to
    std::unordered_map<uint64_t, GlyphMetrics> mGlyphs;
    struct BitmapKey {
        unsigned int glyphIndex;
        long size;    ///< 26.6
        long stroke;  ///< 26.6
        int phaseX, phaseY;
        bool operator==(const BitmapKey&) const = default;
    };
    struct BitmapKeyHash {
        size_t operator()(const BitmapKey& k) const {
            uint64_t h = k.glyphIndex;
            h = h * 1000003u ^ static_cast<uint64_t>(k.size);
            h = h * 1000003u ^ static_cast<uint64_t>(k.stroke);
            h = h * 1000003u ^ static_cast<uint64_t>(k.phaseX * 64 + k.phaseY);
            return static_cast<size_t>(h);
        }
    };
    /// A null-width entry with drawn == false marks a glyph that cannot be drawn.
    struct CachedBitmap {
        bool drawn = false;
        GlyphBitmap bitmap;
    };
    std::unordered_map<BitmapKey, CachedBitmap, BitmapKeyHash> mBitmaps;
    size_t mRenderCount = 0;
    bool mLoggedMissingGlyph = false;
};

class FontCache {
public:
    /// The cache, created on demand; Director::destroyInstance() purges it.
    static FontCache* getInstance();
    static bool hasInstance();
    /// Releases every face and glyph and restores the default font paths.
    static void destroyInstance();

    /// Maps a font name to a font file ("regular" and "bold" have DejaVu Sans defaults). A relative
    /// path is looked up along the FileUtils search paths.
    static void setFontPath(const std::string& name, const std::string& path);
    /// The file configured for `name`, or "" when the name is not configured.
    static std::string getFontPath(const std::string& name);
    /// Changes whenever the face behind a name may have changed (a path set, a purge), so that
    /// labels know to lay themselves out again.
    static unsigned int getGeneration();

    /// The face for a font name: a configured name, or a file name ending in ".ttf"/".otf"/".ttc".
    /// Anything else, and a file that does not load, falls back to "regular" (logged once).
    /// Null only when not even "regular" loads.
    FontFace* getFace(const std::string& fontName);
    /// The face of exactly this font file or configured name, without fallback; null when it does not load.
    FontFace* getFaceExact(const std::string& fontName);

    /// Font files asked, in order, for characters a label's face has no glyph for. Relative paths
    /// go along the search paths; a file that does not load is logged once and skipped.
    static void setFallbackFontPaths(const std::vector<std::string>& paths);
    static std::vector<std::string> getFallbackFontPaths();
    /// The face that draws `codepoint` for a label set in `face`: `face` itself when it has the
    /// glyph, else the first fallback face that has it, else `face` (its missing-glyph box,
    /// logged once). `metrics` receives the glyph's metrics.
    FontFace* faceForGlyph(FontFace* face, char32_t codepoint, float size, const GlyphMetrics** metrics);

    /// Number of font files loaded.
    size_t getFaceCount() const;

private:
    FontCache();
    ~FontCache();
    FontFace* loadFile(const std::string& path);
    std::string resolve(const std::string& fontName) const;

    FT_LibraryRec_* mLibrary = nullptr;
    /// By resolved path; a file that failed to load keeps a null entry so it is reported once.
    std::unordered_map<std::string, std::unique_ptr<FontFace>> mFiles;
    /// Fast path from a font name to its face (with fallback applied).
    std::unordered_map<std::string, FontFace*> mByName;
    std::unordered_set<std::string> mWarnedNames;
    unsigned int mNamesGeneration = 0;
    /// The loaded fallback faces, for mFallbackGeneration.
    std::vector<FontFace*> mFallbacks;
    unsigned int mFallbackGeneration = 0;
    const std::vector<FontFace*>& fallbackFaces();
};

}  // namespace engine
