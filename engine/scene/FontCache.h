#pragma once
// FreeType faces behind label fonts. Faces are cached per file and glyph metrics per (face, pixel
// size, codepoint), so measuring a label costs a few hash lookups once its glyphs have been seen.
// Font sizes are pixel sizes in design units (a point at 72 dpi is one pixel).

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
    const GlyphMetrics& getGlyph(char32_t codepoint, float size);

    /// Renders one glyph whose pen position lies `fracX`, `fracY` (0..1, y down) past an integer
    /// pixel. With `strokeRadius` > 0 the ink is grown outwards by that many pixels (outlines).
    bool renderGlyph(unsigned int glyphIndex, float size, float fracX, float fracY, float strokeRadius,
                     GlyphBitmap& out);

    size_t getCachedGlyphCount() const { return mGlyphs.size(); }

private:
    bool selectSize(float size);

    FT_LibraryRec_* mLibrary;
    FT_FaceRec_* mFace;
    std::string mPath;
    float mUnitsToPixels;  ///< multiply by the pixel size
    bool mHasKerning;
    long mSelectedSize = -1;  ///< 26.6 pixel size the FreeType face is set to
    std::unordered_map<uint64_t, GlyphMetrics> mGlyphs;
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
};

}  // namespace engine
