#include "engine/render/PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Shared by all paint calls. It fills a buffer with one coverage byte per pixel, `w` bytes per
// row, and reports the size of that bitmap; a false result means there is no mark to draw.
PlaceholderArt::MarkDrawer gMarkDrawer = nullptr;

// Serves both as a point and as a vector, with the few operators the distance functions need.
struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }
float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float length(P a) { return std::sqrt(dot(a, a)); }

// Signed distances in the box's own units (x and y from -1 to 1, y up); negative inside.
float circle(P p, P c, float r) { return length(p - c) - r; }

// `q` tells how far the point lies beyond the half size on each axis. Outside, the positive parts
// form a true distance, also round the corners; inside, the larger, negative value is the distance
// to the nearest side. For a box from -1 to 1 the point (0.5, 0) gives q = (-0.5, -1) and so -0.5.
float box(P p, P lo, P hi) {
    const P c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, half{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f};
    const P q{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
    const P outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.f);
}

// Keeps the smallest squared distance to any edge and takes the root once at the end. The sign
// starts as outside and flips for each edge crossed by a horizontal ray from the point, so an odd
// count means inside and the corners may run either way round. Two neighbouring corners must not
// coincide, because each edge is divided by its squared length.
float polygon(P p, const P* v, size_t n) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        // Clamping the projection to 0..1 keeps the nearest point on the edge itself instead of on
        // its endless line.
        const P b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.f, 1.f);
        d = std::min(d, dot(b, b));
        // One comparison includes equality and the other does not, so a corner level with the
        // point is not counted for both its edges, and a horizontal edge never flips the sign.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Takes the corner count from the array type, so a corner added to a table in shapeDistance needs
// no count changed elsewhere.
template <size_t N>
float polygon(P p, const P (&v)[N]) {
    return polygon(p, v, N);
}

float regular(P p, int corners, float outer, float inner, float turn) {
    // A star or regular polygon: corners alternate between the outer and the inner radius.
    P v[12];
    // The total must fit the 12 entries of `v`: up to 6 corners with an inner radius, up to 12
    // without. The star uses 10 and the hexagon 6.
    const int n = inner > 0.f ? corners * 2 : corners;
    for (int i = 0; i < n; ++i) {
        const float a = turn + 3.14159265f * 2.f * static_cast<float>(i) / static_cast<float>(n);
        const float r = inner > 0.f && (i % 2) ? inner : outer;
        // Sine for x and cosine for y start the angle at the top and run clockwise. A turn of 0
        // therefore points the star upwards, while a quarter turn puts the hexagon's first corner
        // at the right and leaves its top and bottom flat.
        v[i] = {r * std::sin(a), r * std::cos(a)};
    }
    return polygon(p, v, static_cast<size_t>(n));
}

// Builds shapes from simple ones: min joins two areas, max keeps their overlap, and subtracting a
// constant grows an area and rounds its corners. Results need not be exact distances, because
// paint divides by the local slope, but the sign must be right and zero must lie on the outline.
float shapeDistance(PlaceholderArt::Shape shape, P p) {
    using S = PlaceholderArt::Shape;
    switch (shape) {
        case S::Circle:
            return circle(p, {0.f, 0.f}, 0.92f);
        case S::Diamond:
            // The sum of the absolute values grows by √2 per unit walked straight away from a
            // side, so 0.7071 turns it back into a distance.
            return (std::fabs(p.x) + std::fabs(p.y) - 0.94f) * 0.7071f;
        case S::Triangle: {
            static const P v[] = {{0.f, 0.92f}, {0.94f, -0.84f}, {-0.94f, -0.84f}};
            return polygon(p, v);
        }
        case S::Hexagon:
            return regular(p, 6, 0.94f, 0.f, 3.14159265f / 2.f);
        case S::Star:
            return regular(p, 5, 0.96f, 0.42f, 0.f);
        case S::Drop: {
            static const P v[] = {{0.f, 0.95f}, {0.5f, -0.05f}, {-0.5f, -0.05f}};
            return std::min(circle(p, {0.f, -0.34f}, 0.6f), polygon(p, v));
        }
        case S::Leaf: {
            // The overlap of two large circles is a lens with its tips near (0.75, 0.75) and
            // (-0.75, -0.75); the stem joins it at the lower left.
            const float lens = std::max(circle(p, {0.62f, -0.62f}, 1.38f), circle(p, {-0.62f, 0.62f}, 1.38f));
            const float stem = box(p, {-0.9f, -0.94f}, {-0.72f, -0.6f});
            return std::min(lens, stem);
        }
        case S::Shield: {
            static const P v[] = {{-0.86f, 0.92f}, {0.86f, 0.92f},   {0.86f, 0.1f},   {0.7f, -0.42f}, {0.36f, -0.78f},
                                  {0.f, -0.95f},   {-0.36f, -0.78f}, {-0.7f, -0.42f}, {-0.86f, 0.1f}};
            return polygon(p, v);
        }
        case S::Cloud: {
            float d = circle(p, {-0.52f, -0.2f}, 0.42f);
            d = std::min(d, circle(p, {-0.08f, 0.18f}, 0.6f));
            d = std::min(d, circle(p, {0.5f, -0.08f}, 0.46f));
            // Subtracting 0.2 widens the flat base to x from -0.9 to 0.92 and y from -0.82 to 0,
            // with round corners that blend into the three puffs.
            d = std::min(d, box(p, {-0.7f, -0.62f}, {0.72f, -0.2f}) - 0.2f);
            return d;
        }
        case S::House: {
            static const P v[] = {{-0.8f, -0.94f}, {0.8f, -0.94f}, {0.8f, 0.18f}, {0.f, 0.94f}, {-0.8f, 0.18f}};
            return polygon(p, v);
        }
        case S::Tower: {
            float d = box(p, {-0.56f, -0.95f}, {0.56f, 0.62f});
            // The three battlements start at 0.5, below the body's top at 0.62, so the overlap
            // leaves no seam.
            d = std::min(d, box(p, {-0.56f, 0.5f}, {-0.3f, 0.94f}));
            d = std::min(d, box(p, {-0.13f, 0.5f}, {0.13f, 0.94f}));
            d = std::min(d, box(p, {0.3f, 0.5f}, {0.56f, 0.94f}));
            return d;
        }
        case S::Tree:
            return std::min(circle(p, {0.f, 0.24f}, 0.7f), box(p, {-0.17f, -0.95f}, {0.17f, -0.2f}));
        case S::Hourglass: {
            // Two bulbs, one above the other, joined by a narrow neck.
            float d = std::min(circle(p, {0.f, 0.48f}, 0.46f), circle(p, {0.f, -0.48f}, 0.46f));
            // The bulbs end at 0.02 and -0.02, so without the neck a thin gap would part them.
            return std::min(d, box(p, {-0.12f, -0.2f}, {0.12f, 0.2f}));
        }
        case S::Finger: {
            // The raised finger over the fist, only their outline.
            const float finger = box(p, {-0.3f, -0.2f}, {-0.06f, 0.8f}) - 0.12f;
            const float fist = box(p, {-0.6f, -0.82f}, {0.6f, -0.1f}) - 0.12f;
            return std::fabs(std::min(finger, fist)) - 0.09f;
        }
        case S::Rock: {
            static const P v[] = {{-0.92f, -0.86f}, {0.92f, -0.86f}, {0.82f, -0.08f}, {0.44f, 0.56f},
                                  {-0.1f, 0.8f},    {-0.66f, 0.42f}, {-0.94f, -0.2f}};
            return polygon(p, v);
        }
        case S::Wave: {
            // The crest lies between 0.40 and 0.84. This is a height difference and not a distance
            // to the curve, which paint's slope correction evens out.
            const float top = 0.62f + 0.22f * std::sin(p.x * 4.2f);
            return std::max({p.y - top, -0.92f - p.y, std::fabs(p.x) - 0.95f});
        }
        case S::Glow:
        case S::None:
            break;
    }
    // Counts as inside everywhere. paint deals with Glow and None itself and does not ask for
    // their distance.
    return -1.f;
}

// Mixes a position into repeatable pseudo-random bits, so the same look and size give the same
// pattern each time. The arithmetic is unsigned because it relies on wrapping round.
uint32_t hash2(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

/// Smooth value noise in 0..1 on a grid of `cell` pixels.
float valueNoise(int x, int y, int cell) {
    // Coordinates must not be negative, since division and remainder round towards zero. With a
    // cell of 23, x = 30 falls in cell 1 at fx = 7/23, about 0.30.
    const int cx = x / cell, cy = y / cell;
    const float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
    const float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
    auto at = [](int ix, int iy) { return static_cast<float>(hash2(ix, iy) & 0xFFFF) / 65535.f; };
    // The smoothing curve has zero slope at 0 and 1, so the grid lines do not show as creases;
    // 0.30 becomes about 0.22.
    const float sx = fx * fx * (3.f - 2.f * fx), sy = fy * fy * (3.f - 2.f * fy);
    const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
    const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Channels run from 0 to 255 as floats and may leave that range while being scaled; `channel`
// clamps them when they are stored.
struct Rgb {
    float r, g, b;
};
Rgb scaled(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb mixed(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Works from pixel positions and not box units, so blades, waves and stones keep their size
// whatever the size of the picture.
Rgb patternColor(PlaceholderArt::Pattern pattern, Rgb base, int x, int y) {
    using Pt = PlaceholderArt::Pattern;
    switch (pattern) {
        case Pt::Grass: {
            Rgb c = scaled(base, 0.88f + 0.24f * valueNoise(x, y, 23));
            // One hash per 7 x 12 cell picks the blade's column, its length of 4 to 10 rows and
            // whether it is lighter or darker than the ground.
            const uint32_t h = hash2(x / 7, y / 12);
            const int column = static_cast<int>(h % 7u), reach = 4 + static_cast<int>((h >> 3) % 7u);
            if (std::abs(x % 7 - column) < 1 && y % 12 < reach) c = scaled(c, (h >> 8) & 1u ? 1.22f : 0.7f);
            return c;
        }
        case Pt::Water: {
            Rgb c = scaled(base, 0.92f + 0.14f * valueNoise(x, y, 31));
            // Each band of 18 rows gets its own sideways shift, so the wave lines do not repeat
            // exactly. The shift jumps where a new band begins, but a line only appears 4.4 to
            // 13.6 rows into its band, so the jump never cuts one.
            const float phase = static_cast<float>(y) + 3.f * std::sin(static_cast<float>(x) * 0.13f + (y / 18) * 2.1f);
            const float k = std::fabs(std::fmod(phase, 18.f) - 9.f);
            // The highlight is strongest in the line's middle, at 32 percent white, and fades to
            // nothing 1.6 away from it.
            if (k < 1.6f) c = mixed(c, {255.f, 255.f, 255.f}, 0.32f * (1.6f - k) / 1.6f);
            return c;
        }
        case Pt::Stone: {
            // Odd rows are shifted by half a stone so that the upright joints alternate. At x =
            // 17, y = 30 the row is 1 and the shifted x is 34, whose remainder is 0: a joint.
            const int row = y / 22, offset = row % 2 ? 17 : 0;
            const int column = (x + offset) / 34;
            if (y % 22 < 2 || (x + offset) % 34 < 2) return scaled(base, 0.55f);
            // Hashing the stone's column and row, not the pixel, gives each stone one even
            // brightness between 0.84 and about 1.14 of the base.
            return scaled(base, 0.84f + 0.3f * static_cast<float>(hash2(column, row) % 100u) / 100.f);
        }
        case Pt::Sand: {
            // A value from 0 to 99 per pixel: below 7 makes a dark grain and above 95 a light one,
            // over gentle ripples.
            const uint32_t h = hash2(x, y) % 100u;
            Rgb c = scaled(base, 0.95f + 0.05f * std::sin(static_cast<float>(y) * 0.25f +
                                                          2.f * std::sin(static_cast<float>(x) * 0.05f)));
            if (h < 7u) c = scaled(c, 0.8f);
            if (h > 95u) c = scaled(c, 1.1f);
            return c;
        }
        case Pt::None:
            break;
    }
    return base;
}

Rgb defaultPatternColor(PlaceholderArt::Pattern pattern) {
    using Pt = PlaceholderArt::Pattern;
    switch (pattern) {
        case Pt::Grass:
            return {92.f, 150.f, 64.f};
        case Pt::Water:
            return {58.f, 118.f, 186.f};
        case Pt::Stone:
            return {128.f, 124.f, 118.f};
        case Pt::Sand:
            return {214.f, 188.f, 128.f};
        case Pt::None:
            break;
    }
    return {128.f, 128.f, 128.f};
}

// Undoes the sRGB curve, because luminance has to be summed from linear light and not from stored
// channel values.
float linear(float channel) {
    const float c = channel / 255.f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance from 0 for black to 1 for white, as paintMark's contrast comparison expects.
float luminance(Rgb c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))); }

// Premultiplies while storing: a channel of 200 at alpha 0.5 is stored as 100 with alpha 128.
// `index` counts pixels, not bytes.
void put(std::vector<uint8_t>& pixels, size_t index, Rgb c, float alpha) {
    uint8_t* p = &pixels[index * 4];
    const float a = std::clamp(alpha, 0.f, 1.f);
    p[0] = channel(c.r * a);
    p[1] = channel(c.g * a);
    p[2] = channel(c.b * a);
    p[3] = channel(a * 255.f);
}

/// Source-over of an opaque colour at `coverage` onto a premultiplied pixel.
void blendOver(uint8_t* p, Rgb c, float coverage) {
    // Example: a colour of 20 at coverage 0.5 over a stored 200 gives 110. Alpha takes part too,
    // so a mark also shows where the picture beneath is transparent.
    const float k = std::clamp(coverage, 0.f, 1.f);
    p[0] = channel(c.r * k + p[0] * (1.f - k));
    p[1] = channel(c.g * k + p[1] * (1.f - k));
    p[2] = channel(c.b * k + p[2] * (1.f - k));
    p[3] = channel(255.f * k + p[3] * (1.f - k));
}

// Has the callback draw the mark, measures its inked area, and asks again at a smaller size until
// it fits, because redrawn text is sharper than a scaled bitmap. It must run on finished pixels,
// since it blends over them.
void paintMark(const std::string& mark, Rgb behind, int width, int height, std::vector<uint8_t>& pixels) {
    if (!gMarkDrawer || mark.empty()) return;
    const float side = static_cast<float>(std::min(width, height));
    float size = side * 0.5f;
    std::vector<uint8_t> alpha;
    int w = 0, h = 0;
    // Fit the ink in the middle of the box: about half its height, at most three quarters of its width.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Below 6 the mark is left out, as it is when the callback fails or returns an empty
        // bitmap.
        if (size < 6.f || !gMarkDrawer(mark, size, alpha, &w, &h) || w <= 0 || h <= 0) return;
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha[static_cast<size_t>(y) * w + x] > 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // No pixel had ink, for instance for a mark of blanks, and the sizes below would be
        // meaningless.
        if (x1 < 0) return;
        const float inkW = static_cast<float>(x1 - x0 + 1), inkH = static_cast<float>(y1 - y0 + 1);
        // Readable, not shouting: a large building's mark stays the size of a small icon's.
        const float fit = std::min({static_cast<float>(width) * 0.7f / inkW, std::min(side * 0.46f, 30.f) / inkH, 1.f});
        // A fit within three percent is accepted, and the third try is drawn whatever its fit, so
        // the loop always ends.
        if (fit < 0.97f && attempt < 2) {
            size *= fit;
            continue;
        }
        // Compares the contrast ratio of white on the fill with that of black on the fill. White
        // wins up to a luminance of about 0.18. The base colour stands for the whole fill,
        // whatever pattern or shading lies under the mark.
        const bool white = (1.05f) / (luminance(behind) + 0.05f) >= (luminance(behind) + 0.05f) / 0.05f;
        const Rgb ink = white ? Rgb{255.f, 255.f, 255.f} : Rgb{20.f, 20.f, 20.f};
        const Rgb halo = white ? Rgb{20.f, 20.f, 20.f} : Rgb{255.f, 255.f, 255.f};
        // Centres the ink and not the bitmap. With a width of 100, ink 30 wide and starting at
        // column 4, `left` is 31 and the first inked column lands on 35.
        const int left = (width - static_cast<int>(inkW)) / 2 - x0, top = (height - static_cast<int>(inkH)) / 2 - y0;
        auto coverage = [&](int x, int y) -> float {
            // Reading outside the bitmap gives 0, which lets the halo loops run one pixel past
            // each side.
            if (x < 0 || y < 0 || x >= w || y >= h) return 0.f;
            return static_cast<float>(alpha[static_cast<size_t>(y) * w + x]) / 255.f;
        };
        // A thin halo of the other colour keeps the mark apart from a busy fill.
        for (int pass = 0; pass < 2; ++pass) {
            for (int y = -1; y <= h; ++y) {
                const int ty = top + y;
                if (ty < 0 || ty >= height) continue;
                for (int x = -1; x <= w; ++x) {
                    const int tx = left + x;
                    if (tx < 0 || tx >= width) continue;
                    uint8_t* p = &pixels[(static_cast<size_t>(ty) * width + tx) * 4];
                    if (pass == 0) {
                        float around = 0.f;
                        // Taking the strongest coverage among the nine neighbours widens the mark
                        // by one pixel all round.
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) around = std::max(around, coverage(x + dx, y + dy));
                        if (around > 0.f) blendOver(p, halo, around * 0.55f);
                    } else if (const float k = coverage(x, y); k > 0.f) {
                        blendOver(p, ink, k);
                    }
                }
            }
        }
        return;
    }
}

}  // namespace

// Matches the lower-case name exactly. `out` is left untouched when nothing matches, so a caller's
// default survives.
bool PlaceholderArt::parseShape(const std::string& text, Shape* out) {
    static const struct {
        const char* name;
        Shape shape;
    } kShapes[] = {{"circle", Shape::Circle},       {"diamond", Shape::Diamond}, {"triangle", Shape::Triangle},
                   {"hexagon", Shape::Hexagon},     {"star", Shape::Star},       {"drop", Shape::Drop},
                   {"leaf", Shape::Leaf},           {"shield", Shape::Shield},   {"cloud", Shape::Cloud},
                   {"glow", Shape::Glow},           {"house", Shape::House},     {"tower", Shape::Tower},
                   {"tree", Shape::Tree},           {"rock", Shape::Rock},       {"wave", Shape::Wave},
                   {"hourglass", Shape::Hourglass}, {"finger", Shape::Finger}};
    for (const auto& entry : kShapes) {
        if (text == entry.name) {
            *out = entry.shape;
            return true;
        }
    }
    return false;
}

const char* PlaceholderArt::shapeName(Shape shape) {
    // Indexed by the enum's value, so the order here has to follow the declaration of Shape, and a
    // new shape needs an entry here as well as in kShapes and shapeDistance.
    static const char* const kNames[] = {"none",  "circle", "diamond", "triangle", "hexagon",   "star",
                                         "drop",  "leaf",   "shield",  "cloud",    "glow",      "house",
                                         "tower", "tree",   "rock",    "wave",     "hourglass", "finger"};
    return kNames[static_cast<int>(shape)];
}

// Accepts only these exact names and writes `out` only on success.
bool PlaceholderArt::parsePattern(const std::string& text, Pattern* out) {
    if (text == "grass")
        *out = Pattern::Grass;
    else if (text == "water")
        *out = Pattern::Water;
    else if (text == "stone")
        *out = Pattern::Stone;
    else if (text == "sand")
        *out = Pattern::Sand;
    else
        return false;
    return true;
}

// Accepts "#rgb", "#rrggbb" or three decimal numbers such as "255,128,0", without blanks. The
// result is opaque, and `out` is written only once the whole text has proved valid.
bool PlaceholderArt::parseColor(const std::string& text, Color4B* out) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (!text.empty() && text[0] == '#') {
        int v[6];
        const size_t digits = text.size() - 1;
        if (digits != 3 && digits != 6) return false;
        for (size_t i = 0; i < digits; ++i)
            if ((v[i] = hex(text[i + 1])) < 0) return false;
        if (digits == 3)
            *out = Color4B(static_cast<uint8_t>(v[0] * 17), static_cast<uint8_t>(v[1] * 17),
                           static_cast<uint8_t>(v[2] * 17), 255);
        else
            *out = Color4B(static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                           static_cast<uint8_t>(v[4] * 16 + v[5]), 255);
        return true;
    }
    int v[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find(',', pos) : text.size();
        // Refuses a missing comma, an empty number and more than three digits. That limit also
        // keeps the sum below small before the check against 255.
        if (end == std::string::npos || end == pos || end - pos > 3) return false;
        v[i] = 0;
        for (size_t k = pos; k < end; ++k) {
            if (text[k] < '0' || text[k] > '9') return false;
            v[i] = v[i] * 10 + (text[k] - '0');
        }
        if (v[i] > 255) return false;
        pos = end + 1;
    }
    *out = Color4B(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]), 255);
    return true;
}

// Counts UTF-8 code points, so a two-byte letter counts once. Returns -1 for bytes that do not
// form a proper sequence and 0 for empty text.
int PlaceholderArt::countCharacters(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A continuation byte in this place yields 0 and is refused.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return -1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        i += length;
        ++count;
    }
    return count;
}

// Passing null turns marks off again.
void PlaceholderArt::setMarkDrawer(MarkDrawer drawer) { gMarkDrawer = drawer; }

void PlaceholderArt::paint(const Look& look, const Color4B& fallback, int width, int height,
                           std::vector<uint8_t>& pixels) {
    // Starts fully transparent, so pixels outside the shape can simply be skipped.
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    // An explicit colour wins, then the pattern's own colour, and the fallback serves only a look
    // with neither.
    const Rgb base =
        look.hasColor
            ? Rgb{static_cast<float>(look.color.r), static_cast<float>(look.color.g), static_cast<float>(look.color.b)}
        : look.pattern != Pattern::None
            ? defaultPatternColor(look.pattern)
            : Rgb{static_cast<float>(fallback.r), static_cast<float>(fallback.g), static_cast<float>(fallback.b)};
    const Rgb border = scaled(base, 0.36f);
    const float sx = 2.f / static_cast<float>(width), sy = 2.f / static_cast<float>(height);
    // One twenty-fourth of the shorter side, held between 1.5 and 4 pixels: 48 gives 2, and from
    // 96 upwards it stays at 4.
    const float borderWidth = std::clamp(static_cast<float>(std::min(width, height)) / 24.f, 1.5f, 4.f);
    // A look with only a colour (or a mark) is a flat box of it without a border, as panel pieces
    // that are stretched under text need.
    const bool flat = look.shape == Shape::None && look.pattern == Pattern::None;
    const bool shaded = !flat && look.pattern == Pattern::None;
    const Shape shape = look.shape;
    for (int y = 0; y < height; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        // Runs from about 1.14 at the top through 1.0 in the middle to about 0.86 at the bottom,
        // as if lit from above.
        const Rgb row = shaded ? scaled(base, 1.14f - 0.28f * t) : base;
        for (int x = 0; x < width; ++x) {
            const size_t index = static_cast<size_t>(y) * width + x;
            // Samples the pixel's centre and turns y upwards. Both axes span -1 to 1, so shapes
            // stretch with a box that is not square.
            const P p{(static_cast<float>(x) + 0.5f) * sx - 1.f, 1.f - (static_cast<float>(y) + 0.5f) * sy};
            Rgb fill = look.pattern != Pattern::None ? patternColor(look.pattern, base, x, y) : row;
            if (shape == Shape::Glow) {
                const float r = length(p);
                // Squaring makes the glow fade softly towards the rim. In the centre alpha is 1
                // and the colour is halfway to white; the branch then skips edge and border, which
                // a glow does not have.
                const float a = std::pow(std::clamp(1.f - r, 0.f, 1.f), 2.f);
                put(pixels, index, mixed(base, {255.f, 255.f, 255.f}, 0.5f * a * a), a);
                continue;
            }
            float inside = 1e6f;  // pixels from the edge, positive inside
            if (shape != Shape::None) {
                const float f = shapeDistance(shape, p);
                // Distances one pixel to the right and one pixel down show how fast the value
                // changes per pixel. Dividing by that slope gives pixels even in a stretched box:
                // f = -0.05 with a slope of 0.02 is 2.5 pixels inside.
                const float gx = shapeDistance(shape, {p.x + sx, p.y}) - f;
                const float gy = shapeDistance(shape, {p.x, p.y - sy}) - f;
                const float g = std::sqrt(gx * gx + gy * gy);
                // Where the slope vanishes there is nothing to divide by, so the sign alone
                // decides between far inside and far outside.
                inside = g > 1e-6f ? -f / g : (f < 0.f ? 1e6f : -1e6f);
            } else {
                // The outermost pixels get 0.5 and thus full coverage, so a box without a shape is
                // filled right to its edges.
                inside = static_cast<float>(std::min({x, y, width - 1 - x, height - 1 - y})) + 0.5f;
            }
            // Spreads the edge over one pixel: the outline through a pixel's centre gives half
            // coverage.
            const float coverage = std::clamp(inside + 0.5f, 0.f, 1.f);
            if (coverage <= 0.f) continue;
            // Works out to looks with a shape. A pattern alone stays without a border and fills
            // its box from edge to edge.
            if (!flat && (look.pattern == Pattern::None || shape != Shape::None)) {
                // The border, blended into the fill over one pixel.
                fill = mixed(border, fill, std::clamp(inside - borderWidth + 0.5f, 0.f, 1.f));
            }
            put(pixels, index, fill, coverage);
        }
    }
    // Comes after the loop because the mark is blended over the finished fill and border.
    if (!look.mark.empty()) paintMark(look.mark, base, width, height, pixels);
}

}  // namespace engine
