#pragma once
// Text labels measured and laid out with FreeType on real font files, so that the sizes layouts
// are built from are real and deterministic.
//
// Layout is lazy: setters only mark the label dirty, and the next read of its size, glyphs,
// transform or a visit lays it out again. Label space has its origin at the bottom-left of the
// content box, y up, like every node.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// Which glyphs a file font prepares; every glyph is measured on demand, so all behave as DYNAMIC.
enum class GlyphCollection { DYNAMIC, ASCII, CUSTOM };

/// Description of a label font given by file.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.f;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    /// Outline thickness in pixels; 0 means none.
    int outlineSize = 0;

    TTFConfig() = default;
    TTFConfig(const std::string& filePath, float size = 12.f,
              GlyphCollection glyphCollection = GlyphCollection::DYNAMIC, const char* custom = nullptr,
              bool distanceField = false, int outline = 0)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(custom),
          distanceFieldEnabled(distanceField),
          outlineSize(outline) {}
};

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, ALL };

class FontFace;

/// One laid-out glyph.
struct LabelGlyph {
    char32_t codepoint = 0;
    unsigned int glyphIndex = 0;  ///< 0: missing from the font
    FontFace* face = nullptr;     ///< the face that draws it: the label's or a fallback face
    unsigned int line = 0;
    Vec2 origin;  ///< pen position on the baseline
    Rect ink;     ///< ink box (empty for spaces)
};

/// Coverage of the laid-out text: the content box rounded up to whole pixels, rows from the top.
/// The bottom-left pixel sits at the label's origin, so pixel (x, row) covers label space
/// [x, x + 1] x [height - row - 1, height - row].
struct LabelBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

class Label : public Node {
public:
    /// An empty label in the "regular" font at size 12.
    static Label* create();
    /// `font` is "regular", "bold", another name given to FontCache::setFontPath, or a font file.
    /// An unknown name falls back to "regular". `dimensions` of zero size the label to its text.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    /// Null when the config's font file does not load.
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    bool init() override;
    bool initWithSystemFont(const std::string& text, const std::string& font, float size, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment, int maxLineWidth);

    // --- text and font ------------------------------------------------------------------------
    /// UTF-8; "\n" breaks lines; invalid bytes read as U+FFFD.
    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    /// Number of characters (codepoints) of the string.
    size_t getStringLength() const { return mCodepoints.size(); }

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return mFontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return mFontSize; }
    /// Switches to the config's font file, size and outline; false (nothing changed) when the file does not load.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return mTTFConfig; }

    // --- box and alignment --------------------------------------------------------------------
    /// Wraps at spaces beyond this width, and between Han or kana characters (never before closing or
    /// after opening punctuation); a word longer than a line breaks between characters. 0: no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return mMaxLineWidth; }
    /// A fixed box: the content size becomes the box and the text is aligned inside it. A width
    /// wraps the text like a maximum line width; a zero side follows the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return mDimensions; }
    void setWidth(float width) { setDimensions(width, mDimensions.height); }
    float getWidth() const { return mDimensions.width; }
    void setHeight(float height) { setDimensions(mDimensions.width, height); }
    float getHeight() const { return mDimensions.height; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    TextHAlignment getHorizontalAlignment() const { return mHAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextVAlignment getVerticalAlignment() const { return mVAlignment; }

    /// Baseline-to-baseline distance; the font's own until set. A value <= 0 returns to the font's.
    void setLineHeight(float height);
    float getLineHeight() const;
    /// Extra space between lines, added to the line height.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return mLineSpacing; }

    // --- colour and effects --------------------------------------------------------------------
    /// The fill colour of the glyphs; the node's colour and opacity apply on top of it.
    void setTextColor(const Color4B& color) { mTextColor = color; }
    const Color4B& getTextColor() const { return mTextColor; }

    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.f, -2.f), int blurRadius = 0);
    /// Grows the content box by `outlineSize` on every side; a size <= 0 removes the outline.
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void disableEffect() { disableEffect(LabelEffect::ALL); }
    void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const { return mShadowEnabled; }
    const Color4B& getShadowColor() const { return mShadowColor; }
    const Size& getShadowOffset() const { return mShadowOffset; }
    int getShadowBlurRadius() const { return mShadowBlurRadius; }
    bool isOutlineEnabled() const { return mOutlineSize > 0; }
    const Color4B& getOutlineColor() const { return mOutlineColor; }
    int getOutlineSize() const { return mOutlineSize; }

    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    // --- layout results ------------------------------------------------------------------------
    /// The measured text (outline included), or the fixed box when dimensions are set.
    const Size& getContentSize() const override;
    const AffineTransform& nodeToParentTransform() const override;
    unsigned int getStringNumLines() const;
    /// Every glyph placed on a line; spaces a wrap consumed and line breaks are not in it.
    const std::vector<LabelGlyph>& getGlyphs() const;
    /// Width of each line's text.
    const std::vector<float>& getLineWidths() const;

    /// The text's coverage over the content box. With `strokeRadius` > 0 each glyph's ink is grown
    /// by that many pixels: the layer an outline is drawn from. Shadows are the fill layer moved by
    /// the shadow offset. The renderer tints these with the text, outline and shadow colours.
    LabelBitmap rasterize(float strokeRadius = 0.f) const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;
    /// One quad of the label's picture: shadow, outline and fill composited once per change (text,
    /// layout, colours, effects) into a texture, then tinted by the node's colour and opacity.
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    /// The composited picture (null for a label without ink) and the rectangle of label space it
    /// covers; brought up to date by the call.
    Texture2D* getInkTexture(Rect* covered = nullptr);

    ~Label() override;

protected:
    Label() = default;
    /// Its visit lays the text out first: a settled label visits again. A change of the fonts
    /// makes every node visit again.
    void markLayoutDirty() {
        mLayoutDirty = true;
        unsettle();
    }
    /// Lays the text out again when something changed since the last layout.
    /// Measures the lines and sizes the box; with `placeGlyphs` also places every glyph (only
    /// drawing and getGlyphs need that, and measuring is most of what labels are asked).
    void updateLayout(bool placeGlyphs = false);

private:
    std::string mText;
    std::u32string mCodepoints;
    std::string mFontName = "regular";
    float mFontSize = 12.f;
    TTFConfig mTTFConfig;
    float mMaxLineWidth = 0.f;
    Size mDimensions;
    TextHAlignment mHAlignment = TextHAlignment::LEFT;
    TextVAlignment mVAlignment = TextVAlignment::TOP;
    float mLineHeight = 0.f;  ///< 0: the font's
    float mLineSpacing = 0.f;

    Color4B mTextColor = Color4B::WHITE;
    bool mShadowEnabled = false;
    Color4B mShadowColor = Color4B::BLACK;
    Size mShadowOffset{2.f, -2.f};
    int mShadowBlurRadius = 0;
    Color4B mOutlineColor = Color4B::BLACK;
    int mOutlineSize = 0;
    BlendFunc mBlendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    bool mLayoutDirty = true;
    bool mGlyphsPlaced = false;  ///< mGlyphs belongs to the current layout
    unsigned int mFontGeneration = 0;
    std::vector<LabelGlyph> mGlyphs;
    std::vector<float> mLineWidths;
    float mLayoutLineHeight = 0.f;   ///< the font's line height at the last layout
    unsigned int mLayoutSerial = 0;  ///< counts layouts, so the picture knows when it is stale

    /// What the composited picture was made from.
    struct InkKey {
        unsigned int layout = 0;
        Color4B text, shadowColor, outlineColor;
        bool shadow = false;
        Size shadowOffset;
        int blur = 0;
        int outline = 0;
        bool operator==(const InkKey&) const = default;
    };
    void updateInk();
    InkKey mInkKey;
    bool mInkValid = false;
    Texture2D* mInk = nullptr;
    Rect mInkRect;
};

}  // namespace engine
