#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "engine/render/GLProgramState.h"
#include "engine/render/TextCheck.h"
#include "engine/render/Texture2D.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels at a time on processors that have AVX2, chosen when the program runs.
#define SR2_AVX2_SPANS 1
#include <immintrin.h>
#endif

namespace engine {

static_assert(std::endian::native == std::endian::little, "pixels are packed as little-endian RGBA words");

namespace {

// --- packed pixels ----------------------------------------------------------------------------
// A pixel is one 32-bit word r | g << 8 | b << 16 | a << 24, the byte order of the buffers.

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
inline uint32_t pack(const Color4B& c) { return pack(c.r, c.g, c.b, c.a); }

/// Every channel times f / 255, rounded to nearest; two channels per multiplication.
inline uint32_t scale(uint32_t p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

/// Channel-wise a + b, each channel saturating at 255.
inline uint32_t addSaturate(uint32_t a, uint32_t b) {
    uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
    uint32_t ag = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
    rb = (rb | (((rb >> 8) & 0x00010001u) * 0xFFu)) & 0x00FF00FFu;
    ag = (ag | (((ag >> 8) & 0x00010001u) * 0xFFu)) & 0x00FF00FFu;
    return rb | ag << 8;
}

/// Channel-wise product with a colour; exact whenever one side of a channel is 255.
inline uint32_t modulate(uint32_t t, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return pack(((t & 0xFFu) * r + 255u) >> 8, (((t >> 8) & 0xFFu) * g + 255u) >> 8,
                (((t >> 16) & 0xFFu) * b + 255u) >> 8, ((t >> 24) * a + 255u) >> 8);
}

// --- blending ---------------------------------------------------------------------------------

enum class BlendKind { PREMULTIPLIED, STRAIGHT, ADDITIVE, COPY, GENERIC };

BlendKind classify(const BlendFunc& f) {
    if (f.src == blend::ONE && f.dst == blend::ONE_MINUS_SRC_ALPHA) return BlendKind::PREMULTIPLIED;
    if (f.src == blend::SRC_ALPHA && f.dst == blend::ONE_MINUS_SRC_ALPHA) return BlendKind::STRAIGHT;
    if (f.src == blend::SRC_ALPHA && f.dst == blend::ONE) return BlendKind::ADDITIVE;
    if (f.src == blend::ONE && f.dst == blend::ZERO) return BlendKind::COPY;
    return BlendKind::GENERIC;
}

uint32_t channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFFu; }

uint32_t factor(uint32_t f, uint32_t s, uint32_t d, int c) {
    switch (f) {
        case blend::ZERO:
            return 0;
        case blend::ONE:
            return 255;
        case blend::SRC_COLOR:
            return channel(s, c);
        case blend::ONE_MINUS_SRC_COLOR:
            return 255 - channel(s, c);
        case blend::SRC_ALPHA:
            return s >> 24;
        case blend::ONE_MINUS_SRC_ALPHA:
            return 255 - (s >> 24);
        case blend::DST_ALPHA:
            return d >> 24;
        case blend::ONE_MINUS_DST_ALPHA:
            return 255 - (d >> 24);
        case blend::DST_COLOR:
            return channel(d, c);
        case blend::ONE_MINUS_DST_COLOR:
            return 255 - channel(d, c);
        default:
            return 255;
    }
}

uint32_t blendGeneric(uint32_t s, uint32_t d, const BlendFunc& bf) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t sv = channel(s, c) * factor(bf.src, s, d, c);
        uint32_t dv = channel(d, c) * factor(bf.dst, s, d, c);
        uint32_t v = (sv + 127) / 255 + (dv + 127) / 255;
        out |= std::min<uint32_t>(255, v) << (8 * c);
    }
    return out;
}

template <BlendKind K>
inline uint32_t blendPixel(uint32_t s, uint32_t d, const BlendFunc& bf) {
    const uint32_t sa = s >> 24;
    if constexpr (K == BlendKind::PREMULTIPLIED) {
        if (sa == 255) return s;
        if (s == 0) return d;
        return addSaturate(s, scale(d, 255 - sa));
    } else if constexpr (K == BlendKind::STRAIGHT) {
        if (sa == 255) return s;
        if (sa == 0) return d;
        return addSaturate(scale(s, sa), scale(d, 255 - sa));
    } else if constexpr (K == BlendKind::ADDITIVE) {
        if (sa == 0) return d;
        return addSaturate(scale(s, sa), d);
    } else if constexpr (K == BlendKind::COPY) {
        (void)d;
        return s;
    } else {
        return blendGeneric(s, d, bf);
    }
}

// --- spans ------------------------------------------------------------------------------------

/// A value that is affine over the buffer: at the centre of pixel (x, y) it is base + dx*x + dy*y.
struct Gradient {
    float base = 0.f, dx = 0.f, dy = 0.f;
    float at(int x, int y) const { return base + dx * static_cast<float>(x) + dy * static_cast<float>(y); }
};

enum ColorMode { kWhite, kUniform, kVarying };

/// What a shape paints: texture, colour and blend.
struct Paint {
    const uint8_t* texels = nullptr;
    size_t stride = 0;  ///< bytes per texture row
    float maxU = 0.f, maxV = 0.f;
    /// Smooth sampling: the texel columns and rows a sample may reach (whole numbers).
    float sampleMinU = 0.f, sampleMinV = 0.f, sampleMaxU = 0.f, sampleMaxV = 0.f;
    /// Smooth sampling in 16.16 fixed point, when the shape's positions fit 32 bits: pixel (x, y)
    /// samples at fixedU + (x - fixedX) * fixedUdx + (y - fixedY) * fixedUdy (and so for v), in
    /// wrapping sums, so every path gets the same bits however it adds them up.
    bool fixedSamples = false;
    int fixedX = 0, fixedY = 0;
    uint32_t fixedU = 0, fixedUdx = 0, fixedUdy = 0, fixedV = 0, fixedVdx = 0, fixedVdy = 0;
    Gradient u, v;  ///< texel units
    /// The texel walk's steps and limits in 16.16 fixed point, the same for every span.
    int64_t stepU = 0, stepV = 0, lastU = 0, lastV = 0;
    uint32_t color = 0xFFFFFFFFu;
    uint32_t cr = 255, cg = 255, cb = 255, ca = 255;
    Gradient r, g, b, a;  ///< 0..255 when the colour varies
    BlendFunc blend;
    /// Colours carry their alpha in rgb (the blend's source factor is one).
    bool premultiplied = true;
    /// PaintMode::OVERLAY: the overlay colour and its strength, 0..255.
    uint32_t overlayR = 0, overlayG = 0, overlayB = 0, overlayStrength = 0;
    uint32_t coverThreshold = 0;  ///< stencils: alpha above this counts
    bool coverAll = false;        ///< stencils: every covered pixel counts
};

/// The shape programs' texel: white with the texel's alpha, premultiplied when colours are, so the
/// vertex colour modulating it gives the node's colour inside the picture's outline.
inline uint32_t silhouette(uint32_t texel, bool premultiplied) {
    return premultiplied ? (texel >> 24) * 0x01010101u : texel | 0x00FFFFFFu;
}

/// The overlay programs' mix of a colour towards the overlay colour by its strength, alpha kept.
/// A premultiplied colour mixes towards the overlay colour times its alpha, so the outline stays.
inline uint32_t overlaid(uint32_t s, const Paint& p) {
    const uint32_t a = s >> 24, k = p.overlayStrength;
    auto mix = [&](uint32_t c, uint32_t o) {
        if (p.premultiplied) o = (o * a + 127) / 255;
        return (c * (255 - k) + o * k + 127) / 255;
    };
    return pack(mix(s & 0xFFu, p.overlayR), mix((s >> 8) & 0xFFu, p.overlayG), mix((s >> 16) & 0xFFu, p.overlayB), a);
}

inline uint32_t clampChannel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 255.f) + 0.5f); }

inline int64_t floorToInt(float v) {
    const auto i = static_cast<int64_t>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}

/// Walks texels along a span in 16.16 fixed point (64-bit, so no mapping can overflow). Without
/// `Clamped` the caller has checked that the whole span stays inside the texture.
template <bool Clamped>
struct TexelCursor {
    static constexpr bool kClamped = Clamped;
    const uint8_t* texels = nullptr;
    size_t stride = 0;
    int64_t u = 0, v = 0, du = 0, dv = 0, maxU = 0, maxV = 0;

    [[gnu::always_inline]] uint32_t next() {
        int64_t cu = u, cv = v;
        if constexpr (Clamped) cu = std::clamp<int64_t>(cu, 0, maxU), cv = std::clamp<int64_t>(cv, 0, maxV);
        u += du;
        v += dv;
        return load32(texels + static_cast<size_t>(cv >> 16) * stride + static_cast<size_t>(cu >> 16) * 4);
    }
};

inline int64_t toFixed(float value, float limit) { return floorToInt(std::clamp(value, -limit, limit) * 65536.f); }

/// The parts of every span's texel walk that depend on the shape alone.
void prepareWalks(Paint& p) {
    constexpr float kMaxStep = 1.0e7f;
    p.stepU = toFixed(p.u.dx, kMaxStep);
    p.stepV = toFixed(p.v.dx, kMaxStep);
    p.lastU = (static_cast<int64_t>(p.maxU) << 16) | 0xFFFF;
    p.lastV = (static_cast<int64_t>(p.maxV) << 16) | 0xFFFF;
}

/// The texel walk of the span of `n` pixels from (x, y); true when it never leaves the texture.
[[gnu::always_inline]] inline bool startWalk(const Paint& p, int x, int y, int n, TexelCursor<true>* walk) {
    walk->texels = p.texels;
    walk->stride = p.stride;
    walk->u = toFixed(p.u.at(x, y), p.maxU + 2.f);
    walk->v = toFixed(p.v.at(x, y), p.maxV + 2.f);
    walk->du = p.stepU;
    walk->dv = p.stepV;
    walk->maxU = p.lastU;
    walk->maxV = p.lastV;
    const int64_t steps = n > 0 ? n - 1 : 0;
    const int64_t endU = walk->u + walk->du * steps, endV = walk->v + walk->dv * steps;
    // Both ends inside [0, last] (a negative one compares as a huge unsigned value).
    const auto inside = [](int64_t value, int64_t last) {
        return static_cast<uint64_t>(value) <= static_cast<uint64_t>(last);
    };
    return inside(walk->u, walk->maxU) && inside(endU, walk->maxU) && inside(walk->v, walk->maxV) &&
           inside(endV, walk->maxV);
}

template <bool Clamped>
TexelCursor<Clamped> asCursor(const TexelCursor<true>& walk) {
    TexelCursor<Clamped> c;
    c.texels = walk.texels, c.stride = walk.stride, c.u = walk.u, c.v = walk.v, c.du = walk.du, c.dv = walk.dv;
    c.maxU = walk.maxU, c.maxV = walk.maxV;
    return c;
}

/// Colour of the next source pixel before blending.
template <bool Textured, ColorMode C, typename Cursor, PaintMode M = PaintMode::TEXTURED>
struct Source {
    Cursor* cursor = nullptr;
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f, dr = 0.f, dg = 0.f, db = 0.f, da = 0.f;

    Source(const Paint& p, Cursor* texels, int x, int y) : cursor(texels) {
        if constexpr (C == kVarying) {
            r = p.r.at(x, y), g = p.g.at(x, y), b = p.b.at(x, y), a = p.a.at(x, y);
            dr = p.r.dx, dg = p.g.dx, db = p.b.dx, da = p.a.dx;
        } else {
            (void)x, (void)y;
        }
    }
    uint32_t next(const Paint& p) {
        uint32_t s = p.color;
        if constexpr (Textured) {
            s = cursor->next();
            if constexpr (M == PaintMode::SHAPE) s = silhouette(s, p.premultiplied);
            if constexpr (C == kUniform) s = modulate(s, p.cr, p.cg, p.cb, p.ca);
        }
        if constexpr (C == kVarying) {
            const uint32_t cr = clampChannel(r), cg = clampChannel(g), cb = clampChannel(b), ca = clampChannel(a);
            s = Textured ? modulate(s, cr, cg, cb, ca) : pack(cr, cg, cb, ca);
            r += dr, g += dg, b += db, a += da;
        }
        if constexpr (M == PaintMode::OVERLAY) s = overlaid(s, p);
        return s;
    }
};

using SpanFn = void (*)(uint8_t* dst, int n, int x, int y, const Paint& p);

template <BlendKind K, bool Textured, ColorMode C, PaintMode M, typename Cursor>
void paintSpanScalar(uint8_t* dst, int n, int x, int y, const Paint& p, Cursor cursor) {
    if constexpr (!Textured && C != kVarying) {
        // One colour over the whole span.
        const uint32_t s = p.color;
        if (K == BlendKind::COPY || ((K == BlendKind::PREMULTIPLIED || K == BlendKind::STRAIGHT) && (s >> 24) == 255)) {
            for (int i = 0; i < n; ++i) store32(dst + i * 4, s);
            return;
        }
    }
    Source<Textured, C, Cursor, M> source(p, &cursor, x, y);
    for (int i = 0; i < n; ++i) {
        uint8_t* d = dst + i * 4;
        store32(d, blendPixel<K>(source.next(p), load32(d), p.blend));
    }
}

#if defined(__SSE2__)
// Four pixels at a time, with the same arithmetic (and so the same results) as the scalar code.

inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline __m128i broadcastAlpha(__m128i pixels16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

/// The blend of four source pixels over four destination pixels, as the scalar blend does it.
template <BlendKind K, bool Textured, ColorMode C>
struct Blend4 {
    __m128i zero = _mm_setzero_si128();
    __m128i c255 = _mm_set1_epi16(255);
    __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i color16;
    bool opaqueColor;

    explicit Blend4(const Paint& p) {
        const auto cr = static_cast<short>(p.cr), cg = static_cast<short>(p.cg), cb = static_cast<short>(p.cb),
                   ca = static_cast<short>(p.ca);
        color16 = _mm_set_epi16(ca, cb, cg, cr, ca, cb, cg, cr);
        opaqueColor = C == kWhite || p.ca == 255;
    }

    [[gnu::always_inline]] void operator()(uint8_t* d, __m128i s) const {
        // Nothing to add: transparent texels (premultiplied: all channels 0).
        const __m128i empty = K == BlendKind::PREMULTIPLIED ? _mm_cmpeq_epi32(s, zero)
                                                            : _mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), zero);
        if (_mm_movemask_epi8(empty) == 0xFFFF) return;
        __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
        if constexpr (Textured && C == kUniform) {
            lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, color16), c255), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, color16), c255), 8);
        }
        if (opaqueColor && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xFFFF) {
            // Opaque texels cover what is below.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
            return;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i alo = broadcastAlpha(lo), ahi = broadcastAlpha(hi);
        const __m128i dlo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(c255, alo)));
        const __m128i dhi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(c255, ahi)));
        if constexpr (K == BlendKind::STRAIGHT) {
            lo = div255(_mm_mullo_epi16(lo, alo));
            hi = div255(_mm_mullo_epi16(hi, ahi));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_packus_epi16(_mm_add_epi16(lo, dlo), _mm_add_epi16(hi, dhi)));
    }
};

template <BlendKind K, bool Textured, ColorMode C, typename Cursor>
void paintSpanSimd(uint8_t* dst, int n, int x, int y, const Paint& p, Cursor cursor) {
    static_assert(C != kVarying);
    static_assert(K == BlendKind::PREMULTIPLIED || K == BlendKind::STRAIGHT);
    if constexpr (!Textured) {
        if ((p.color >> 24) == 255) {
            for (int i = 0; i < n; ++i) store32(dst + i * 4, p.color);
            return;
        }
    }
    const Blend4<K, Textured, C> blend4(p);
    int i = 0;
    if constexpr (!Textured) {
        const __m128i constant = _mm_set1_epi32(static_cast<int>(p.color));
        for (; i + 4 <= n; i += 4) blend4(dst + i * 4, constant);
    } else if constexpr (!Cursor::kClamped) {
        // The walk stays inside the texture, so every step's texel can be found without clamping.
        const int64_t u0 = cursor.u, v0 = cursor.v;
        if (cursor.du == 65536 && cursor.dv == 0) {
            // One texel per pixel along a texture row: the texels lie side by side.
            const uint8_t* src =
                cursor.texels + static_cast<size_t>(v0 >> 16) * cursor.stride + static_cast<size_t>(u0 >> 16) * 4;
            for (; i + 4 <= n; i += 4)
                blend4(dst + i * 4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4)));
        } else if (cursor.maxU < (int64_t{32767} << 16) && cursor.maxV < (int64_t{32767} << 16) &&
                   cursor.stride < 32767 * 4) {
            // Texel indices of four steps at once: column | row << 16 as 16-bit pairs, then
            // column + row * width. Every step lies in the texture, so 32 bits hold each position
            // exactly (the steps' sums wrap alike).
            const auto lane = [](int64_t start, int64_t step, int k) {
                return static_cast<int>(static_cast<uint32_t>(start + step * k));
            };
            __m128i u = _mm_set_epi32(lane(u0, cursor.du, 3), lane(u0, cursor.du, 2), lane(u0, cursor.du, 1),
                                      lane(u0, cursor.du, 0));
            __m128i v = _mm_set_epi32(lane(v0, cursor.dv, 3), lane(v0, cursor.dv, 2), lane(v0, cursor.dv, 1),
                                      lane(v0, cursor.dv, 0));
            const __m128i du4 = _mm_set1_epi32(lane(0, cursor.du, 4)), dv4 = _mm_set1_epi32(lane(0, cursor.dv, 4));
            const __m128i rowBits = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
            const __m128i width = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(cursor.stride / 4) << 16 | 1u));
            const auto* texels = reinterpret_cast<const uint32_t*>(cursor.texels);
            for (; i + 4 <= n; i += 4) {
                const __m128i at =
                    _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(u, 16), _mm_and_si128(v, rowBits)), width);
                u = _mm_add_epi32(u, du4);
                v = _mm_add_epi32(v, dv4);
                const auto first = static_cast<uint64_t>(_mm_cvtsi128_si64(at));
                const auto second = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(at, at)));
                uint32_t t0, t1, t2, t3;
                std::memcpy(&t0, texels + static_cast<uint32_t>(first), 4);
                std::memcpy(&t1, texels + (first >> 32), 4);
                std::memcpy(&t2, texels + static_cast<uint32_t>(second), 4);
                std::memcpy(&t3, texels + (second >> 32), 4);
                blend4(dst + i * 4, _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                                                  static_cast<int>(t0)));
            }
        } else {
            for (; i + 4 <= n; i += 4) {
                const uint32_t t0 = cursor.next(), t1 = cursor.next(), t2 = cursor.next(), t3 = cursor.next();
                blend4(dst + i * 4, _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                                                  static_cast<int>(t0)));
            }
        }
        cursor.u = u0 + cursor.du * i;
        cursor.v = v0 + cursor.dv * i;
    } else {
        for (; i + 4 <= n; i += 4) {
            const uint32_t t0 = cursor.next(), t1 = cursor.next(), t2 = cursor.next(), t3 = cursor.next();
            blend4(dst + i * 4, _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                                              static_cast<int>(t0)));
        }
    }
    if (i < n) {
        // The last one to three pixels go through the same four-pixel blend, in a copy.
        const int rest = n - i;
        uint32_t texels[4] = {0, 0, 0, 0}, pixels[4] = {0, 0, 0, 0};
        if constexpr (Textured) {
            for (int k = 0; k < rest; ++k) texels[k] = cursor.next();
        } else {
            for (int k = 0; k < rest; ++k) texels[k] = p.color;
        }
        for (int k = 0; k < rest; ++k) pixels[k] = load32(dst + (i + k) * 4);
        blend4(reinterpret_cast<uint8_t*>(pixels), _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels)));
        for (int k = 0; k < rest; ++k) store32(dst + (i + k) * 4, pixels[k]);
    }
    (void)x, (void)y;
}
#endif

#if defined(SR2_AVX2_SPANS)
// SR2_RENDER_FOUR_PIXEL=1 keeps the four-pixel path on any processor, so that the tests can check
// it gives the same pixels on a machine that has the wider one.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && !std::getenv("SR2_RENDER_FOUR_PIXEL");
    return has;
}

#define SR2_AVX2 gnu::target("avx2"), gnu::always_inline

/// The four-pixel blend eight pixels wide: the same arithmetic, so the same results.
template <BlendKind K, ColorMode C>
struct Blend8 {
    __m256i zero, c255, c128, alphaBits, color16;
    bool opaqueColor;

    [[SR2_AVX2]] explicit Blend8(const Paint& p) {
        zero = _mm256_setzero_si256();
        c255 = _mm256_set1_epi16(255);
        c128 = _mm256_set1_epi16(128);
        alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        const auto cr = static_cast<short>(p.cr), cg = static_cast<short>(p.cg), cb = static_cast<short>(p.cb),
                   ca = static_cast<short>(p.ca);
        color16 = _mm256_set_epi16(ca, cb, cg, cr, ca, cb, cg, cr, ca, cb, cg, cr, ca, cb, cg, cr);
        opaqueColor = C == kWhite || p.ca == 255;
    }
    [[SR2_AVX2]] __m256i div255(__m256i x) const {
        x = _mm256_add_epi16(x, c128);
        return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
    }
    [[SR2_AVX2]] void operator()(uint8_t* d, __m256i s) const {
        // Opaque texels (the common case, so asked first) cover what is below; transparent ones
        // (premultiplied: all channels 0) add nothing.
        const bool opaque =
            opaqueColor && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), alphaBits)) == -1;
        if (!opaque) {
            const __m256i empty = K == BlendKind::PREMULTIPLIED
                                      ? _mm256_cmpeq_epi32(s, zero)
                                      : _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), zero);
            if (_mm256_movemask_epi8(empty) == -1) return;
        }
        __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
        if constexpr (C == kUniform) {
            lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, color16), c255), 8);
            hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, color16), c255), 8);
        }
        if (opaque) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));
            return;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF);
        const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF);
        const __m256i dlo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(c255, alo)));
        const __m256i dhi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(c255, ahi)));
        if constexpr (K == BlendKind::STRAIGHT) {
            lo = div255(_mm256_mullo_epi16(lo, alo));
            hi = div255(_mm256_mullo_epi16(hi, ahi));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                            _mm256_packus_epi16(_mm256_add_epi16(lo, dlo), _mm256_add_epi16(hi, dhi)));
    }
    /// The same for the pixels of `lanes` only (the last one to seven of a span), in a copy.
    [[SR2_AVX2]] void part(uint8_t* d, __m256i lanes, __m256i s) const {
        alignas(32) uint8_t pixels[32];
        _mm256_store_si256(reinterpret_cast<__m256i*>(pixels),
                           _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes));
        (*this)(pixels, s);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes,
                               _mm256_load_si256(reinterpret_cast<const __m256i*>(pixels)));
    }
};

/// The texels at eight indices by plain loads: faster here than the gather instruction.
[[SR2_AVX2]] inline __m256i gatherTexels(const uint32_t* texels, __m256i index) {
    alignas(32) uint32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    return _mm256_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                             static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]),
                             static_cast<int>(texels[at[4]]), static_cast<int>(texels[at[5]]),
                             static_cast<int>(texels[at[6]]), static_cast<int>(texels[at[7]]));
}

/// Texel indices of eight 16.16 positions: column | row << 16 as 16-bit pairs, then column + row
/// * width (`width` holds 1 | width << 16).
[[SR2_AVX2]] inline __m256i texelIndex(__m256i u, __m256i v, __m256i rowBits, __m256i width) {
    return _mm256_madd_epi16(_mm256_or_si256(_mm256_srli_epi32(u, 16), _mm256_and_si256(v, rowBits)), width);
}

/// Paints texel walks that stay inside the texture, eight pixels at a time; what depends on the
/// shape alone is set up once.
template <BlendKind K, ColorMode C>
struct Painter8 {
    static_assert(C != kVarying);
    static_assert(K == BlendKind::PREMULTIPLIED || K == BlendKind::STRAIGHT);
    Blend8<K, C> blend;
    __m256i lanes, stepU, stepV, stepU8, stepV8, rowBits, width;
    const uint32_t* texels;
    size_t stride;
    bool contiguous;  ///< one texel per pixel along a texture row
    bool indexed;     ///< texel coordinates fit 16 bits

    [[SR2_AVX2]] explicit Painter8(const Paint& p) : blend(p) {
        lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const auto du = static_cast<int>(static_cast<uint32_t>(p.stepU));
        const auto dv = static_cast<int>(static_cast<uint32_t>(p.stepV));
        stepU = _mm256_mullo_epi32(_mm256_set1_epi32(du), lanes);
        stepV = _mm256_mullo_epi32(_mm256_set1_epi32(dv), lanes);
        stepU8 = _mm256_slli_epi32(_mm256_set1_epi32(du), 3);
        stepV8 = _mm256_slli_epi32(_mm256_set1_epi32(dv), 3);
        rowBits = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
        width = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(p.stride / 4) << 16 | 1u));
        texels = reinterpret_cast<const uint32_t*>(p.texels);
        stride = p.stride;
        contiguous = p.stepU == 65536 && p.stepV == 0;
        indexed = p.lastU < (int64_t{32767} << 16) && p.lastV < (int64_t{32767} << 16) && p.stride < 32767 * 4;
    }

    /// The `n` pixels from `dst` of the walk from (u, v); false (nothing painted) when the texture
    /// is too large for this path.
    [[SR2_AVX2]] bool paint(uint8_t* dst, int n, int64_t u0, int64_t v0) const {
        const int whole = n & ~7, rest = n - whole;
        // The last one to seven pixels go through the same blend, in a copy.
        const __m256i restLanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), lanes);
        if (contiguous) {
            const uint8_t* src = reinterpret_cast<const uint8_t*>(texels) + static_cast<size_t>(v0 >> 16) * stride +
                                 static_cast<size_t>(u0 >> 16) * 4;
            for (int i = 0; i < whole; i += 8)
                blend(dst + i * 4, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4)));
            if (rest > 0)
                blend.part(dst + whole * 4, restLanes,
                           _mm256_maskload_epi32(reinterpret_cast<const int*>(src + whole * 4), restLanes));
            return true;
        }
        if (!indexed) return false;
        // Every step lies in the texture, so 32 bits hold each position exactly (the sums wrap alike).
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(u0))), stepU);
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(v0))), stepV);
        for (int i = 0; i < whole; i += 8) {
            const __m256i index = texelIndex(u, v, rowBits, width);
            u = _mm256_add_epi32(u, stepU8);
            v = _mm256_add_epi32(v, stepV8);
            blend(dst + i * 4, gatherTexels(texels, index));
        }
        if (rest > 0) {
            // Lanes past the span read the first texel instead of stepping out of the texture.
            const __m256i index = _mm256_and_si256(texelIndex(u, v, rowBits, width), restLanes);
            blend.part(dst + whole * 4, restLanes, gatherTexels(texels, index));
        }
        return true;
    }
};
#endif

template <BlendKind K, bool Textured, ColorMode C, PaintMode M, typename Cursor>
void paintSpanWith(uint8_t* dst, int n, int x, int y, const Paint& p, Cursor cursor) {
#if defined(__SSE2__)
    if constexpr (C != kVarying && (K == BlendKind::PREMULTIPLIED || K == BlendKind::STRAIGHT)) {
        paintSpanSimd<K, Textured, C>(dst, n, x, y, p, cursor);
        return;
    }
#endif
    paintSpanScalar<K, Textured, C, M>(dst, n, x, y, p, cursor);
}

template <BlendKind K, bool Textured, ColorMode C, PaintMode M>
void paintSpan(uint8_t* dst, int n, int x, int y, const Paint& p) {
    if constexpr (Textured) {
        TexelCursor<true> walk;
        if (startWalk(p, x, y, n, &walk))
            paintSpanWith<K, Textured, C, M>(dst, n, x, y, p, asCursor<false>(walk));
        else
            paintSpanWith<K, Textured, C, M>(dst, n, x, y, p, walk);
    } else {
        paintSpanWith<K, Textured, C, M>(dst, n, x, y, p, TexelCursor<false>());
    }
}

template <bool Textured, ColorMode C>
void coverSpan(uint8_t* bits, int n, int x, int y, const Paint& p) {
    if (p.coverAll) {
        std::memset(bits, 1, static_cast<size_t>(n));
        return;
    }
    TexelCursor<true> walk;
    if constexpr (Textured) startWalk(p, x, y, n, &walk);
    Source<Textured, C, TexelCursor<true>> source(p, &walk, x, y);
    for (int i = 0; i < n; ++i)
        if ((source.next(p) >> 24) > p.coverThreshold) bits[i] = 1;
}

#if defined(SR2_AVX2_SPANS)
/// A textured span eight pixels at a time; a walk that leaves the texture (or a texture too large)
/// takes the four-pixel path.
template <BlendKind K, ColorMode C>
[[gnu::target("avx2")]] void paintSpanAvx2(uint8_t* dst, int n, int x, int y, const Paint& p) {
    TexelCursor<true> walk;
    if (startWalk(p, x, y, n, &walk) && Painter8<K, C>(p).paint(dst, n, walk.u, walk.v)) return;
    paintSpan<K, true, C, PaintMode::TEXTURED>(dst, n, x, y, p);
}
#endif

template <BlendKind K>
SpanFn pickPaint(bool textured, ColorMode mode, PaintMode paint) {
    constexpr PaintMode kDefault = PaintMode::TEXTURED;
#if defined(SR2_AVX2_SPANS)
    if constexpr (K == BlendKind::PREMULTIPLIED || K == BlendKind::STRAIGHT) {
        if (textured && paint == kDefault && mode != kVarying && hasAvx2())
            return mode == kWhite ? &paintSpanAvx2<K, kWhite> : &paintSpanAvx2<K, kUniform>;
    }
#endif
    // The other paint modes come with varying colours only (and shapes with a texture only).
    if (paint == PaintMode::OVERLAY)
        return textured ? &paintSpan<K, true, kVarying, PaintMode::OVERLAY>
                        : &paintSpan<K, false, kVarying, PaintMode::OVERLAY>;
    if (paint == PaintMode::SHAPE) return &paintSpan<K, true, kVarying, PaintMode::SHAPE>;
    if (textured) {
        if (mode == kWhite) return &paintSpan<K, true, kWhite, kDefault>;
        if (mode == kUniform) return &paintSpan<K, true, kUniform, kDefault>;
        return &paintSpan<K, true, kVarying, kDefault>;
    }
    if (mode == kVarying) return &paintSpan<K, false, kVarying, kDefault>;
    return &paintSpan<K, false, kUniform, kDefault>;
}

/// Stencils ignore the paint mode: no mode changes a pixel's alpha.
SpanFn pickSpan(BlendKind kind, bool textured, ColorMode mode, PaintMode paint, bool coverage) {
    if (coverage) {
        if (textured) {
            if (mode == kWhite) return &coverSpan<true, kWhite>;
            if (mode == kUniform) return &coverSpan<true, kUniform>;
            return &coverSpan<true, kVarying>;
        }
        return mode == kVarying ? &coverSpan<false, kVarying> : &coverSpan<false, kUniform>;
    }
    switch (kind) {
        case BlendKind::PREMULTIPLIED:
            return pickPaint<BlendKind::PREMULTIPLIED>(textured, mode, paint);
        case BlendKind::STRAIGHT:
            return pickPaint<BlendKind::STRAIGHT>(textured, mode, paint);
        case BlendKind::ADDITIVE:
            return pickPaint<BlendKind::ADDITIVE>(textured, mode, paint);
        case BlendKind::COPY:
            return pickPaint<BlendKind::COPY>(textured, mode, paint);
        case BlendKind::GENERIC:
            break;
    }
    return pickPaint<BlendKind::GENERIC>(textured, mode, paint);
}

// --- shapes -----------------------------------------------------------------------------------

/// Gradient of a value given at three points (the corners a, b, c of a non-degenerate triangle).
Gradient gradientOf(const Vec2& pa, const Vec2& pb, const Vec2& pc, float fa, float fb, float fc) {
    const Vec2 e1 = pb - pa, e2 = pc - pa;
    const float det = e1.x * e2.y - e1.y * e2.x;
    Gradient g;
    if (det == 0.f) {
        g.base = fa;
        return g;
    }
    const float d1 = fb - fa, d2 = fc - fa;
    g.dx = (d1 * e2.y - d2 * e1.y) / det;
    g.dy = (d2 * e1.x - d1 * e2.x) / det;
    // Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5).
    g.base = fa + g.dx * (0.5f - pa.x) + g.dy * (0.5f - pa.y);
    return g;
}

/// One edge of a convex shape as a half-plane. The line is computed from its end points in a
/// fixed order, so two shapes sharing an edge see bit-identical lines and split its pixels.
struct Edge {
    float a = 0.f, b = 0.f, c = 0.f;  ///< the line a*x + b*y + c = 0 of the ordered end points
    float slope = 0.f, offset = 0.f;  ///< where a row centre yc crosses it: x index slope * yc + offset
    bool insidePositive = true;       ///< the shape lies where a*x + b*y + c > 0
    bool inclusive = true;            ///< pixel centres exactly on the line belong to the shape
};

Edge makeEdge(Vec2 p, Vec2 q, bool counterClockwise) {
    // Inside a counter-clockwise shape is left of p -> q, where (q - p) x (point - p) > 0.
    bool positive = counterClockwise;
    if (q.x < p.x || (q.x == p.x && q.y < p.y)) {
        std::swap(p, q);
        positive = !positive;
    }
    Edge e;
    e.a = -(q.y - p.y);
    e.b = q.x - p.x;
    e.c = (q.y - p.y) * p.x - (q.x - p.x) * p.y;
    if (e.a != 0.f) {
        const float inverse = 1.f / e.a;
        e.slope = -e.b * inverse;
        e.offset = -e.c * inverse - 0.5f;  // pixel x has its centre at x + 0.5
    }
    e.insidePositive = positive;
    // Exactly one of the two sides of a line owns the centres on it.
    const bool positiveOwns = e.a > 0.f || (e.a == 0.f && e.b > 0.f);
    e.inclusive = positive == positiveOwns;
    return e;
}

constexpr float kFar = 1.0e7f;

inline int floorInt(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}
inline int ceilInt(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

/// The edges of a shape sorted by what they bound on a row, so the row loop has no decisions.
struct RowBounds {
    struct Bound {
        float slope, offset;
        int tie;  ///< 1 when a crossing exactly on a pixel index moves the bound by one
    };
    Bound left[4], right[4];
    Edge flat[4];  ///< edges along a row: a whole row is inside or outside them
    int lefts = 0, rights = 0, flats = 0;
#if defined(__SSE2__)
    /// The left and right bounds four at a time, the unused lanes bounding nothing.
    __m128 leftSlope, leftOffset, rightSlope, rightOffset;
    __m128i leftTie, rightTie;
#endif

    explicit RowBounds(const Edge* edges, int count) {
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[i];
            if (e.a == 0.f) {
                flat[flats++] = e;
            } else if ((e.a > 0.f) == e.insidePositive) {
                // Inside: x >= t (inclusive) or x > t: the bound is floor(t) + 1, less one on an exact tie.
                left[lefts++] = {e.slope, e.offset, e.inclusive ? 1 : 0};
            } else {
                // Inside: x <= t (inclusive) or x < t: the end is floor(t) + 1, less one on an exact tie.
                right[rights++] = {e.slope, e.offset, e.inclusive ? 0 : 1};
            }
        }
#if defined(__SSE2__)
        alignas(16) float slopes[2][4], offsets[2][4];
        alignas(16) int ties[2][4];
        for (int k = 0; k < 4; ++k) {
            // A lane without an edge bounds at -kFar + 1 (left) or kFar + 1 (right): nothing.
            const Bound l = k < lefts ? left[k] : Bound{0.f, -kFar, 0};
            const Bound r = k < rights ? right[k] : Bound{0.f, kFar, 0};
            slopes[0][k] = l.slope, offsets[0][k] = l.offset, ties[0][k] = l.tie;
            slopes[1][k] = r.slope, offsets[1][k] = r.offset, ties[1][k] = r.tie;
        }
        leftSlope = _mm_load_ps(slopes[0]), leftOffset = _mm_load_ps(offsets[0]);
        rightSlope = _mm_load_ps(slopes[1]), rightOffset = _mm_load_ps(offsets[1]);
        leftTie = _mm_load_si128(reinterpret_cast<const __m128i*>(ties[0]));
        rightTie = _mm_load_si128(reinterpret_cast<const __m128i*>(ties[1]));
#endif
    }
    [[gnu::always_inline]] static int bound(const Bound& b, float yc) {
        const float t = std::clamp(b.slope * yc + b.offset, -kFar, kFar);
        const int f = floorInt(t);
        return f + 1 - (static_cast<float>(f) == t ? b.tie : 0);
    }
#if defined(__SSE2__)
    /// bound() of four edges, with the same float operations.
    [[gnu::always_inline]] static __m128i bound4(__m128 slope, __m128 offset, __m128i tie, __m128 yc) {
        // std::clamp's choices, NaN included: max(lo, t) and min(hi, t) keep a NaN t.
        const __m128 t =
            _mm_min_ps(_mm_set1_ps(kFar), _mm_max_ps(_mm_set1_ps(-kFar), _mm_add_ps(_mm_mul_ps(slope, yc), offset)));
        const __m128i i = _mm_cvttps_epi32(t);
        const __m128i f = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), t)));  // floorInt
        const __m128i onTie = _mm_and_si128(_mm_castps_si128(_mm_cmpeq_ps(_mm_cvtepi32_ps(f), t)), tie);
        return _mm_sub_epi32(_mm_add_epi32(f, _mm_set1_epi32(1)), onTie);
    }
    [[gnu::always_inline]] static __m128i max4(__m128i a, __m128i b) {
        const __m128i greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
    }
    [[gnu::always_inline]] static __m128i min4(__m128i a, __m128i b) {
        const __m128i greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
    }
#endif
    /// Narrows [lo, hi) on row centre yc to the pixels inside every edge. Both shapes on a shared
    /// edge compute the same crossing, so their spans meet exactly.
    [[gnu::always_inline]] void limit(float yc, int& lo, int& hi) const {
        for (int i = 0; i < flats; ++i) {
            const Edge& e = flat[i];
            const float k = e.b * yc + e.c;
            const bool inside =
                e.insidePositive ? (e.inclusive ? k >= 0.f : k > 0.f) : (e.inclusive ? k <= 0.f : k < 0.f);
            if (!inside) hi = lo;
        }
#if defined(__SSE2__)
        const __m128 y = _mm_set1_ps(yc);
        __m128i l = bound4(leftSlope, leftOffset, leftTie, y), r = bound4(rightSlope, rightOffset, rightTie, y);
        l = max4(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(1, 0, 3, 2)));
        r = min4(r, _mm_shuffle_epi32(r, _MM_SHUFFLE(1, 0, 3, 2)));
        l = max4(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(2, 3, 0, 1)));
        r = min4(r, _mm_shuffle_epi32(r, _MM_SHUFFLE(2, 3, 0, 1)));
        lo = std::max(lo, _mm_cvtsi128_si32(l));
        hi = std::min(hi, _mm_cvtsi128_si32(r));
#else
        for (int i = 0; i < lefts; ++i) lo = std::max(lo, bound(left[i], yc));
        for (int i = 0; i < rights; ++i) hi = std::min(hi, bound(right[i], yc));
#endif
    }
};

/// Paints a whole shape: every row of [y0, y1) between its bounds, no mask. Counts the pixels.
using ShapeFn = void (*)(const RowBounds& bounds, int y0, int y1, int xMin, int xMax, uint8_t* target, size_t rowBytes,
                         const Paint& p, uint64_t* pixels);

#if defined(SR2_AVX2_SPANS)
/// The textured shapes of the eight-pixel path, one call a shape rather than one a row.
template <BlendKind K, ColorMode C>
[[gnu::target("avx2")]] void paintShapeAvx2(const RowBounds& bounds, int y0, int y1, int xMin, int xMax,
                                            uint8_t* target, size_t rowBytes, const Paint& p, uint64_t* pixels) {
    const Painter8<K, C> painter(p);
    uint64_t painted = 0;
    for (int y = y0; y < y1; ++y) {
        int lo = xMin, hi = xMax;
        bounds.limit(static_cast<float>(y) + 0.5f, lo, hi);
        if (lo >= hi) continue;
        uint8_t* row = target + rowBytes * static_cast<size_t>(y) + static_cast<size_t>(lo) * 4;
        const int n = hi - lo;
        painted += static_cast<uint64_t>(n);
        TexelCursor<true> walk;
        if (!startWalk(p, lo, y, n, &walk) || !painter.paint(row, n, walk.u, walk.v))
            paintSpan<K, true, C, PaintMode::TEXTURED>(row, n, lo, y, p);
    }
    *pixels += painted;
}
#endif

/// A painter of whole shapes for what the eight-pixel path draws, or null.
ShapeFn pickShape(BlendKind kind, bool textured, ColorMode mode, PaintMode paint) {
#if defined(SR2_AVX2_SPANS)
    if (!textured || paint != PaintMode::TEXTURED || mode == kVarying || !hasAvx2()) return nullptr;
    if (kind == BlendKind::PREMULTIPLIED)
        return mode == kWhite ? &paintShapeAvx2<BlendKind::PREMULTIPLIED, kWhite>
                              : &paintShapeAvx2<BlendKind::PREMULTIPLIED, kUniform>;
    if (kind == BlendKind::STRAIGHT)
        return mode == kWhite ? &paintShapeAvx2<BlendKind::STRAIGHT, kWhite>
                              : &paintShapeAvx2<BlendKind::STRAIGHT, kUniform>;
#else
    (void)kind, (void)textured, (void)mode, (void)paint;
#endif
    return nullptr;
}

/// The paint mode of a command from its program state, with the overlay colour packed into `overlay`.
PaintMode paintOf(const GLProgramState* state, uint32_t* overlay) {
    const GLProgram* program = state ? state->getGLProgram() : nullptr;
    if (!program) return PaintMode::TEXTURED;
    const PaintMode mode = program->getPaintMode();
    if (mode == PaintMode::OVERLAY) {
        Vec4 color;  // an unset uniform reads 0, as in GL: no overlay
        state->getUniformVec4(GLProgram::UNIFORM_NAME_OVERLAY_COLOR, &color);
        auto unit = [](float v) { return static_cast<uint32_t>((v > 0.f ? std::min(v, 1.f) : 0.f) * 255.f + 0.5f); };
        *overlay = pack(unit(color.x), unit(color.y), unit(color.z), unit(color.w));
        // No strength leaves the picture as drawn, so it takes the default path.
        if ((*overlay >> 24) == 0) return PaintMode::TEXTURED;
    }
    return mode;
}

// --- smooth drawing ----------------------------------------------------------------------------
// Textures marked anti-aliased are sampled bilinearly, and the outline of a shape drawn in one
// piece gets coverage-based edges. Drawn unscaled at whole pixels, both give exactly the texels.

/// `value` kept in [lo, hi]; NaN gives lo (as the vector maximum does).
inline float clampSample(float value, float lo, float hi) {
    value = value > lo ? value : lo;
    return value < hi ? value : hi;
}

/// The weight of a sample's second texel from its position's fraction: 15 bits, 32767 standing for
/// all of it (the vector lerp multiplies signed 16-bit values).
inline int lerpWeight(float fraction) { return std::min(32767, static_cast<int>(fraction * 32768.f + 0.5f)); }

/// a + (b - a) * w / 32768, rounded: the vector rounding multiply's steps. Exact at w 0 (a) and
/// 32767 (b, for channels).
inline int lerp(int a, int b, int w) { return a + (((b - a) * w + 16384) >> 15); }

/// The bilinear sample from texel (x0, y0) with weights wx, wy on the next column and row (lerp()
/// weights). Each texel row is interpolated across, then the two rows down, each step rounded to a
/// channel value, as the vector spans do with their rounding multiplies.
inline uint32_t bilinearAt(const Paint& p, int x0, int y0, int wx, int wy) {
    const int x1 = std::min(x0 + 1, static_cast<int>(p.sampleMaxU));
    const int y1 = std::min(y0 + 1, static_cast<int>(p.sampleMaxV));
    const uint8_t* row0 = p.texels + static_cast<size_t>(y0) * p.stride;
    const uint8_t* row1 = p.texels + static_cast<size_t>(y1) * p.stride;
    const uint32_t t00 = load32(row0 + x0 * 4), t10 = load32(row0 + x1 * 4);
    const uint32_t t01 = load32(row1 + x0 * 4), t11 = load32(row1 + x1 * 4);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const auto at = [c](uint32_t t) { return static_cast<int>(channel(t, c)); };
        const int upper = lerp(at(t00), at(t10), wx), lower = lerp(at(t01), at(t11), wx);
        out |= static_cast<uint32_t>(lerp(upper, lower, wy)) << (8 * c);
    }
    return out;
}

/// Bilinear sample at texel coordinates (u, v) of the pixel centre; edges clamp to the sample area.
inline uint32_t bilinear(const Paint& p, float u, float v) {
    const float su = clampSample(u - 0.5f, p.sampleMinU, p.sampleMaxU);
    const float sv = clampSample(v - 0.5f, p.sampleMinV, p.sampleMaxV);
    const int x0 = static_cast<int>(su), y0 = static_cast<int>(sv);
    return bilinearAt(p, x0, y0, lerpWeight(su - static_cast<float>(x0)), lerpWeight(sv - static_cast<float>(y0)));
}

/// A fixed-point sample position minus half a texel (to the texel corner), clamped to [lo, hi].
inline int32_t fixedSample(uint32_t at, int32_t lo, int32_t hi) {
    return std::clamp(static_cast<int32_t>(at - 32768u), lo, hi);
}

/// bilinear() at pixel (x, y) from the fixed-point positions: the fraction's top 15 bits weigh.
inline uint32_t bilinearFixed(const Paint& p, int x, int y) {
    const auto dx = static_cast<uint32_t>(x - p.fixedX), dy = static_cast<uint32_t>(y - p.fixedY);
    const int32_t su = fixedSample(p.fixedU + dx * p.fixedUdx + dy * p.fixedUdy,
                                   static_cast<int32_t>(p.sampleMinU) << 16, static_cast<int32_t>(p.sampleMaxU) << 16);
    const int32_t sv = fixedSample(p.fixedV + dx * p.fixedVdx + dy * p.fixedVdy,
                                   static_cast<int32_t>(p.sampleMinV) << 16, static_cast<int32_t>(p.sampleMaxV) << 16);
    return bilinearAt(p, su >> 16, sv >> 16, (su & 0xFFFF) >> 1, (sv & 0xFFFF) >> 1);
}

/// Sets up the fixed-point sample positions of a smooth shape over the pixels [x0, x1) x [y0, y1),
/// when every position there stays well inside 32 bits.
void prepareFixedSamples(Paint& p, int x0, int y0, int x1, int y1) {
    auto at = [](const Gradient& g, int x, int y) { return double{g.base} + double{g.dx} * x + double{g.dy} * y; };
    constexpr double kLimit = 30000.;  // texels: 16.16 positions below 2^31 with room to spare
    p.fixedSamples = false;
    for (const Gradient* g : {&p.u, &p.v}) {
        if (!(std::fabs(g->dx) < kLimit && std::fabs(g->dy) < kLimit)) return;
        for (int y : {y0, y1})
            for (int x : {x0, x1})
                if (!(std::fabs(at(*g, x, y)) < kLimit)) return;
    }
    auto fixed = [](double value) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536.))); };
    p.fixedSamples = true;
    p.fixedX = x0, p.fixedY = y0;
    p.fixedU = fixed(at(p.u, x0, y0)), p.fixedUdx = fixed(p.u.dx), p.fixedUdy = fixed(p.u.dy);
    p.fixedV = fixed(at(p.v, x0, y0)), p.fixedVdx = fixed(p.v.dx), p.fixedVdy = fixed(p.v.dy);
}

#if defined(SR2_AVX2_SPANS)
/// lerp() on 16-bit lanes.
[[SR2_AVX2]] inline __m256i lerp16(__m256i a, __m256i b, __m256i w) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w));
}

/// bilinear()'s interpolation for the channels of four pixels in 16-bit lanes: texels c00, c10
/// (upper row), c01, c11 (lower row) and the weights of each pixel repeated for its channels.
[[SR2_AVX2]] inline __m256i weightedHalf(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i wx, __m256i wy) {
    return lerp16(lerp16(c00, c10, wx), lerp16(c01, c11, wx), wy);
}

/// What bilinear8 reads of a paint, broadcast once per row: the painted pixels' stores could alias
/// the paint, so reading it inside the loop would load every field again at each step.
struct Sampler8 {
    __m256i minU, maxU, minV, maxV, last, lastRow, width;
    const uint32_t* texels;

    [[SR2_AVX2]] explicit Sampler8(const Paint& p) {
        minU = _mm256_set1_epi32(static_cast<int32_t>(p.sampleMinU) << 16);
        maxU = _mm256_set1_epi32(static_cast<int32_t>(p.sampleMaxU) << 16);
        minV = _mm256_set1_epi32(static_cast<int32_t>(p.sampleMinV) << 16);
        maxV = _mm256_set1_epi32(static_cast<int32_t>(p.sampleMaxV) << 16);
        last = _mm256_set1_epi32(static_cast<int>(p.sampleMaxU));
        lastRow = _mm256_set1_epi32(static_cast<int>(p.sampleMaxV));
        width = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(p.stride / 4) << 16 | 1u));
        texels = reinterpret_cast<const uint32_t*>(p.texels);
    }
};

/// bilinearFixed() of eight pixels from their fixed-point positions u, v. With `Modulate`, times
/// the colour as Blend8<K, kUniform> does ((c * colour + 255) >> 8 per channel), on the sample's
/// 16-bit halves before they are packed: each is at most 255, so packing them and unpacking them
/// again, as a separate modulation would, changes nothing.
template <bool Modulate = false>
[[SR2_AVX2]] inline __m256i bilinear8(const Sampler8& p, __m256i u, __m256i v, __m256i color16 = __m256i{}) {
    const __m256i halfTexel = _mm256_set1_epi32(32768), fraction = _mm256_set1_epi32(0xFFFF);
    const __m256i most = _mm256_set1_epi32(32767);
    // fixedSample(): max(lo) then min(hi), as std::clamp does with lo <= hi.
    const __m256i su = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(u, halfTexel), p.minU), p.maxU);
    const __m256i sv = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(v, halfTexel), p.minV), p.maxV);
    const __m256i x0 = _mm256_srli_epi32(su, 16), y0 = _mm256_srli_epi32(sv, 16);
    __m256i fx = _mm256_srli_epi32(_mm256_and_si256(su, fraction), 1);
    const __m256i fy = _mm256_srli_epi32(_mm256_and_si256(sv, fraction), 1);
    // Each row's two neighbours are read as one pair of texels from x0. A sample clamped to the
    // last column has all its weight on x0 (fx is 0): the pair then starts a column earlier, with
    // all the weight on its second texel, so no read passes the row's end (the sample area ends
    // past the first column on this path).
    const __m256i atEnd = _mm256_cmpeq_epi32(x0, p.last);
    const __m256i start = _mm256_add_epi32(x0, atEnd);
    fx = _mm256_blendv_epi8(fx, most, atEnd);
    const __m256i y1 = _mm256_min_epi32(_mm256_add_epi32(y0, _mm256_set1_epi32(1)), p.lastRow);
    // Texel indices start + row * width from 16-bit pairs (the texture is under 32768 texels each way
    // on this path).
    alignas(32) uint32_t at0[8], at1[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at0),
                       _mm256_madd_epi16(_mm256_or_si256(start, _mm256_andnot_si256(fraction, sv)), p.width));
    _mm256_store_si256(reinterpret_cast<__m256i*>(at1),
                       _mm256_madd_epi16(_mm256_or_si256(start, _mm256_slli_epi32(y1, 16)), p.width));
    // The indices are read back from memory: moving each out of the register costs more.
    asm("" : "+m"(at0), "+m"(at1));
    const uint32_t* texels = p.texels;
    // Two pairs of texels in one half: the pairs at `first` and `second`.
    auto pairs = [texels](uint32_t first, uint32_t second) {
        const __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + first)));
        return _mm_castpd_ps(_mm_loadh_pd(low, reinterpret_cast<const double*>(texels + second)));
    };
    // Pixels 0, 1, 4, 5 in one register and 2, 3, 6, 7 in the other, so that taking every first
    // and every second texel gives them in order.
    const __m256 row0a = _mm256_insertf128_ps(_mm256_castps128_ps256(pairs(at0[0], at0[1])), pairs(at0[4], at0[5]), 1);
    const __m256 row0b = _mm256_insertf128_ps(_mm256_castps128_ps256(pairs(at0[2], at0[3])), pairs(at0[6], at0[7]), 1);
    const __m256 row1a = _mm256_insertf128_ps(_mm256_castps128_ps256(pairs(at1[0], at1[1])), pairs(at1[4], at1[5]), 1);
    const __m256 row1b = _mm256_insertf128_ps(_mm256_castps128_ps256(pairs(at1[2], at1[3])), pairs(at1[6], at1[7]), 1);
    const __m256i t00 = _mm256_castps_si256(_mm256_shuffle_ps(row0a, row0b, 0x88));
    const __m256i t10 = _mm256_castps_si256(_mm256_shuffle_ps(row0a, row0b, 0xDD));
    const __m256i t01 = _mm256_castps_si256(_mm256_shuffle_ps(row1a, row1b, 0x88));
    const __m256i t11 = _mm256_castps_si256(_mm256_shuffle_ps(row1a, row1b, 0xDD));
    // Clear texels all round (a picture's transparent margin) sample as clear.
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t00, t10), _mm256_or_si256(t01, t11));
    if (_mm256_testz_si256(any, any)) return any;
    // Each pixel's weights in the four 16-bit lanes of its channels, for the pixels of the unpacked
    // low and high halves.
    const __m256i lowPixels = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1,
                                               4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i highPixels = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8,
                                                9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = weightedHalf(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t10, zero),
                              _mm256_unpacklo_epi8(t01, zero), _mm256_unpacklo_epi8(t11, zero),
                              _mm256_shuffle_epi8(fx, lowPixels), _mm256_shuffle_epi8(fy, lowPixels));
    __m256i hi = weightedHalf(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t10, zero),
                              _mm256_unpackhi_epi8(t01, zero), _mm256_unpackhi_epi8(t11, zero),
                              _mm256_shuffle_epi8(fx, highPixels), _mm256_shuffle_epi8(fy, highPixels));
    if constexpr (Modulate) {
        const __m256i c255 = _mm256_set1_epi16(255);
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, color16), c255), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, color16), c255), 8);
    }
    return _mm256_packus_epi16(lo, hi);
}

#endif

uint32_t blendAny(BlendKind kind, uint32_t s, uint32_t d, const BlendFunc& bf) {
    switch (kind) {
        case BlendKind::PREMULTIPLIED:
            return blendPixel<BlendKind::PREMULTIPLIED>(s, d, bf);
        case BlendKind::STRAIGHT:
            return blendPixel<BlendKind::STRAIGHT>(s, d, bf);
        case BlendKind::ADDITIVE:
            return blendPixel<BlendKind::ADDITIVE>(s, d, bf);
        case BlendKind::COPY:
            return blendPixel<BlendKind::COPY>(s, d, bf);
        case BlendKind::GENERIC:
            break;
    }
    return blendPixel<BlendKind::GENERIC>(s, d, bf);
}

/// The colour of pixel (x, y) before blending, sampled smoothly.
uint32_t smoothSource(const Paint& p, ColorMode mode, PaintMode paintMode, int x, int y) {
    uint32_t s = p.fixedSamples ? bilinearFixed(p, x, y) : bilinear(p, p.u.at(x, y), p.v.at(x, y));
    if (paintMode == PaintMode::SHAPE) s = silhouette(s, p.premultiplied);
    if (mode == kUniform) {
        s = modulate(s, p.cr, p.cg, p.cb, p.ca);
    } else if (mode == kVarying) {
        s = modulate(s, clampChannel(p.r.at(x, y)), clampChannel(p.g.at(x, y)), clampChannel(p.b.at(x, y)),
                     clampChannel(p.a.at(x, y)));
    }
    if (paintMode == PaintMode::OVERLAY) s = overlaid(s, p);
    return s;
}

/// An edge as a distance: positive inside, in pixels, at the centre of pixel (x, y).
struct EdgeDistance {
    float a = 0.f, b = 0.f, c = 0.f;
    /// Where a row centre yc crosses the distances -0.5 (the coverage reaches 0) and 0.5 + 1/64
    /// (whole, by a margin far above the float error of at()): x index slope * yc + offset. Lines
    /// in double rather than a division per row; NaN when the edge is.
    double zeroSlope = 0., zeroOffset = 0., wholeSlope = 0., wholeOffset = 0.;
    float at(int x, int y) const { return a * (static_cast<float>(x) + 0.5f) + b * (static_cast<float>(y) + 0.5f) + c; }
    [[gnu::always_inline]] double zeroAt(float yc) const { return zeroSlope * yc + zeroOffset; }
    [[gnu::always_inline]] double wholeAt(float yc) const { return wholeSlope * yc + wholeOffset; }
};

/// For each soft edge of a shape on one row, the pixels [from, to) whose coverage by it is whole.
struct WholeSpans {
    static constexpr int kAll = 1 << 29;  ///< beyond any pixel index
    int from[4], to[4];
};

#if defined(SR2_AVX2_SPANS)
/// Pixels of a row of a smooth shape, eight at a time: the coverage of the soft edges, the sample
/// scaled by it and the blend, as the scalar path does each. Returns the pixels painted (those with
/// any coverage). The `room` pixels from `dst` (n or more) lie in the frame: a last step that fits
/// in them blends nothing into its pixels past the span and writes them back as they were, which
/// is cheaper than the masked copy.
template <BlendKind K, ColorMode C>
[[gnu::target("avx2")]] uint64_t smoothRowAvx2(uint8_t* dst, int n, int room, int x, int y, const Paint& p,
                                               const EdgeDistance* soft, int softCount, const WholeSpans& whole) {
    const Blend8<K, kWhite> blend(p);  // the colour is applied before the coverage, as in smoothSource
    const auto cr = static_cast<short>(p.cr), cg = static_cast<short>(p.cg), cb = static_cast<short>(p.cb),
               ca = static_cast<short>(p.ca);
    const __m256i color16 = _mm256_set_epi16(ca, cb, cg, cr, ca, cb, cg, cr, ca, cb, cg, cr, ca, cb, cg, cr);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 half = _mm256_set1_ps(0.5f), zeroF = _mm256_setzero_ps(), oneF = _mm256_set1_ps(1.f);
    const float yc = static_cast<float>(y) + 0.5f;
    const Sampler8 sampler(p);
    // The fixed-point positions of pixels x .. x + 7, and their step to the next eight.
    const auto dx = static_cast<uint32_t>(x - p.fixedX), dy = static_cast<uint32_t>(y - p.fixedY);
    const __m256i lanesU = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(p.fixedUdx)), lanes);
    const __m256i lanesV = _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(p.fixedVdx)), lanes);
    const __m256i rowU =
        _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p.fixedU + dx * p.fixedUdx + dy * p.fixedUdy)), lanesU);
    const __m256i rowV =
        _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p.fixedV + dx * p.fixedVdx + dy * p.fixedVdy)), lanesV);
    const __m256i stepU = _mm256_set1_epi32(static_cast<int>(p.fixedUdx * 8u));
    const __m256i stepV = _mm256_set1_epi32(static_cast<int>(p.fixedVdx * 8u));
    const uint32_t udx = p.fixedUdx, vdx = p.fixedVdx;
    // The pixels [inFrom, inTo) of the row (from x) inside every soft edge by the margin: their
    // coverage is whole, so their steps skip the edges. An edge the whole row lies inside of is
    // left out of the other steps too (its factor is 1 there, and the product does not change).
    __m256 edgeA[4], edgeB[4], edgeC[4];
    int inFrom = 0, inTo = n, active = 0;
    for (int e = 0; e < softCount; ++e) {
        const int from = whole.from[e] - x, to = whole.to[e] - x;
        inFrom = std::max(inFrom, from), inTo = std::min(inTo, to);
        if (from <= 0 && to >= n) continue;
        edgeA[active] = _mm256_set1_ps(soft[e].a), edgeB[active] = _mm256_set1_ps(soft[e].b * yc),
        edgeC[active] = _mm256_set1_ps(soft[e].c);
        ++active;
    }
    uint64_t painted = 0;
    for (int i = 0; i < n; i += 8) {
        const __m256i u = _mm256_add_epi32(rowU, _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(i) * udx)));
        const __m256i v = _mm256_add_epi32(rowV, _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(i) * vdx)));
        if (i >= inFrom && i + 16 <= inTo) {
            // Two steps at once: their samples' long chains of dependent work overlap.
            const __m256i src = bilinear8<C == kUniform>(sampler, u, v, color16);
            const __m256i next =
                bilinear8<C == kUniform>(sampler, _mm256_add_epi32(u, stepU), _mm256_add_epi32(v, stepV), color16);
            blend(dst + i * 4, src);
            blend(dst + i * 4 + 32, next);
            painted += 16;
            i += 8;
            continue;
        }
        if (i >= inFrom && i + 8 <= inTo) {
            const __m256i src = bilinear8<C == kUniform>(sampler, u, v, color16);
            blend(dst + i * 4, src);
            painted += 8;
            continue;
        }
        const __m256i inSpan = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
        // EdgeDistance::at(x, y) + 0.5, clamped to [0, 1], multiplied up from 1.
        __m256 k = oneF;
        const __m256 xc = _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x + i), lanes)), half);
        for (int e = 0; e < active; ++e) {
            const __m256 at = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(edgeA[e], xc), edgeB[e]), edgeC[e]);
            k = _mm256_mul_ps(k, _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(at, half), zeroF), oneF));
        }
        const __m256i cover = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(k, _mm256_set1_ps(256.f)), half));
        const __m256i live = _mm256_andnot_si256(_mm256_cmpeq_epi32(cover, _mm256_setzero_si256()), inSpan);
        const int liveBits = _mm256_movemask_ps(_mm256_castsi256_ps(live));
        if (liveBits == 0) continue;
        painted += static_cast<uint64_t>(__builtin_popcount(static_cast<unsigned>(liveBits)));
        __m256i src = bilinear8<C == kUniform>(sampler, u, v, color16);
        const __m256i whole = _mm256_cmpeq_epi32(cover, _mm256_set1_epi32(256));
        if (_mm256_movemask_ps(_mm256_castsi256_ps(whole)) == 0xFF) {
            // Inside every edge: the sample as it is.
            if (liveBits == 0xFF)
                blend(dst + i * 4, src);
            else if (i + 8 <= room)
                blend(dst + i * 4, _mm256_and_si256(src, live));
            else
                blend.part(dst + i * 4, inSpan, src);
            continue;
        }
        // f = (cover * 255 + 128) >> 8; 255 (no change) where the cover is whole.
        const __m256i f = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(cover, _mm256_set1_epi32(255)), _mm256_set1_epi32(128)), 8);
        if constexpr (K == BlendKind::PREMULTIPLIED) {
            // scale(): every channel times f / 255, rounded.
            const __m256i zero = _mm256_setzero_si256();
            const __m256i f2 = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
            const __m256i flo = _mm256_unpacklo_epi32(f2, f2), fhi = _mm256_unpackhi_epi32(f2, f2);
            __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), flo);
            __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), fhi);
            lo = _mm256_add_epi16(lo, _mm256_set1_epi16(128));
            hi = _mm256_add_epi16(hi, _mm256_set1_epi16(128));
            lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
            hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
            src = _mm256_packus_epi16(lo, hi);
        } else {
            // The alpha alone: (a * f + 127) / 255, exactly.
            const __m256i q =
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(src, 24), f), _mm256_set1_epi32(127));
            const __m256i a = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_add_epi32(q, _mm256_set1_epi32(1)), _mm256_srli_epi32(q, 8)), 8);
            src = _mm256_or_si256(_mm256_and_si256(src, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(a, 24));
        }
        // Pixels without coverage blend nothing in: a clear source leaves them as they are.
        src = _mm256_and_si256(src, live);
        if (i + 8 <= room)
            blend(dst + i * 4, src);
        else
            blend.part(dst + i * 4, inSpan, src);
    }
    return painted;
}
#endif

using SmoothRowFn = uint64_t (*)(uint8_t* dst, int n, int room, int x, int y, const Paint& p, const EdgeDistance* soft,
                                 int softCount, const WholeSpans& whole);

bool gVectorSmoothSpans = true;

/// The vector painter of smooth rows for this paint, or null (the scalar path). The sample area
/// must end past the first column (each row's neighbours are read as a pair, one column back at
/// its end) and the texture be under 32768 texels each way.
SmoothRowFn pickSmoothRow(BlendKind kind, ColorMode mode, PaintMode paint, float maxU, float maxV) {
#if defined(SR2_AVX2_SPANS)
    if (!gVectorSmoothSpans || !hasAvx2() || paint != PaintMode::TEXTURED || mode == kVarying || maxU < 1.f ||
        maxU >= 32767.f || maxV >= 32767.f)
        return nullptr;
    if (kind == BlendKind::PREMULTIPLIED)
        return mode == kWhite ? &smoothRowAvx2<BlendKind::PREMULTIPLIED, kWhite>
                              : &smoothRowAvx2<BlendKind::PREMULTIPLIED, kUniform>;
    if (kind == BlendKind::STRAIGHT)
        return mode == kWhite ? &smoothRowAvx2<BlendKind::STRAIGHT, kWhite>
                              : &smoothRowAvx2<BlendKind::STRAIGHT, kUniform>;
#else
    (void)kind, (void)mode, (void)paint, (void)maxU, (void)maxV;
#endif
    return nullptr;
}

EdgeDistance distanceOf(const Edge& e) {
    const float length = std::sqrt(e.a * e.a + e.b * e.b);
    const float k = (e.insidePositive ? 1.f : -1.f) / (length > 0.f ? length : 1.f);
    EdgeDistance d{e.a * k, e.b * k, e.c * k};
    if (d.a != 0.f) {
        // a * (x + 0.5) + b * yc + c = distance, solved for x.
        const double a = d.a, b = d.b, c = d.c;
        d.zeroSlope = d.wholeSlope = -b / a;
        d.zeroOffset = (-0.5 - c) / a - 0.5;
        d.wholeOffset = (0.5 + 1. / 64. - c) / a - 0.5;
    }
    return d;
}

bool isParallelogram(const Vec2& bl, const Vec2& tl, const Vec2& tr, const Vec2& br, float tolerance) {
    const Vec2 d = bl + tr - tl - br;
    return std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance;
}

}  // namespace

// --- SoftwareRenderer -------------------------------------------------------------------------

SoftwareRenderer::SoftwareRenderer(int width, int height) : SoftwareRenderer(width, height, nullptr) {}

SoftwareRenderer::SoftwareRenderer(int width, int height, std::vector<uint8_t>* target)
    : mWidth(std::max(1, width)), mHeight(std::max(1, height)), mTarget(target ? target : &mOwnPixels) {
    mTarget->resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4, 0);
}

Renderer* SoftwareRenderer::forwardTarget() {
    Renderer* target = getActiveTarget();
    return target && target != this ? target : nullptr;
}

void SoftwareRenderer::enqueue(Command command) {
    if (mBuildingStencil >= 0) {
        Mask& mask = mMasks[static_cast<size_t>(mBuildingStencil)];
        command.mask = mask.parent;
        mask.stencil.push_back(command);
        return;
    }
    command.mask = mMaskStack.empty() ? -1 : mMaskStack.back();
    mQueue.push_back(command);
}

void SoftwareRenderer::drawQuad(const QuadCommand& quad) {
    if (Renderer* target = forwardTarget()) {
        target->drawQuad(quad);
        return;
    }
    const AffineTransform toPixels = mView * quad.transform;
    Command command;
    command.texture = quad.texture;
    command.blend = quad.blend;
    command.globalZOrder = quad.globalZOrder;
    command.paint = paintOf(quad.programState, &command.overlay);
    command.first = static_cast<uint32_t>(mVertices.size());
    command.count = 4;
    command.isQuad = true;
    command.hardEdges = quad.hardEdges;
    std::copy(std::begin(quad.sampleRect), std::end(quad.sampleRect), std::begin(command.sampleRect));
    // A label faded out entirely is not shown, so not judged.
    if (mTextCheck && quad.text && !quad.text->empty() &&
        std::any_of(std::begin(quad.corners), std::end(quad.corners), [](const Vertex& v) { return v.color.a > 0; })) {
        command.text = static_cast<int32_t>(mTexts.size());
        mTexts.push_back(*quad.text);
    }
    for (const Vertex& corner : quad.corners) {
        Vertex v = corner;
        v.position = toPixels.apply(corner.position);
        mVertices.push_back(v);
    }
    enqueue(command);
}

void SoftwareRenderer::enqueueMark(Command::Mark mark, float globalZOrder) {
    // Only a text check reads marks, and a stencil has no labels to cover.
    if (!mTextCheck || mBuildingStencil >= 0) return;
    Command command;
    command.globalZOrder = globalZOrder;
    command.mark = mark;
    enqueue(command);
}

void SoftwareRenderer::markCover(float globalZOrder) {
    if (Renderer* target = forwardTarget()) {
        target->markCover(globalZOrder);
        return;
    }
    enqueueMark(Command::Mark::COVER, globalZOrder);
}

void SoftwareRenderer::markBox(BoxMark kind, float globalZOrder, const AffineTransform& transform, const Size& size) {
    if (Renderer* target = forwardTarget()) {
        target->markBox(kind, globalZOrder, transform, size);
        return;
    }
    if (!mTextCheck || mBuildingStencil >= 0) return;
    const AffineTransform toPixels = mView * transform;
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (const Vec2& corner :
         {Vec2(0.f, 0.f), Vec2(size.width, 0.f), Vec2(0.f, size.height), Vec2(size.width, size.height)}) {
        const Vec2 p = toPixels.apply(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!(minX < maxX) || !(minY < maxY)) return;
    MarkedBox marked{kind,
                     {floorInt(std::max(minX, -kFar)), floorInt(std::max(minY, -kFar)), ceilInt(std::min(maxX, kFar)),
                      ceilInt(std::min(maxY, kFar))}};
    Command command;
    command.globalZOrder = globalZOrder;
    command.mark = Command::Mark::BOX;
    command.first = static_cast<uint32_t>(mMarkBoxes.size());
    mMarkBoxes.push_back(marked);
    enqueue(command);
}

void SoftwareRenderer::beginOverlay(float globalZOrder) {
    if (Renderer* target = forwardTarget()) {
        target->beginOverlay(globalZOrder);
        return;
    }
    enqueueMark(Command::Mark::OVERLAY_BEGIN, globalZOrder);
}

void SoftwareRenderer::endOverlay(float globalZOrder) {
    if (Renderer* target = forwardTarget()) {
        target->endOverlay(globalZOrder);
        return;
    }
    enqueueMark(Command::Mark::OVERLAY_END, globalZOrder);
}

void SoftwareRenderer::drawTriangles(const TrianglesCommand& triangles) {
    if (Renderer* target = forwardTarget()) {
        target->drawTriangles(triangles);
        return;
    }
    const size_t count = triangles.vertices ? triangles.vertexCount / 3 * 3 : 0;
    if (count == 0) return;
    const AffineTransform toPixels = mView * triangles.transform;
    Command command;
    command.texture = triangles.texture;
    command.blend = triangles.blend;
    command.globalZOrder = triangles.globalZOrder;
    command.paint = paintOf(triangles.programState, &command.overlay);
    command.first = static_cast<uint32_t>(mVertices.size());
    command.count = static_cast<uint32_t>(count);
    for (size_t i = 0; i < count; ++i) {
        Vertex v = triangles.vertices[i];
        v.position = toPixels.apply(v.position);
        mVertices.push_back(v);
    }
    enqueue(command);
}

void SoftwareRenderer::beginStencil() {
    if (Renderer* target = forwardTarget()) {
        target->beginStencil();
        return;
    }
    if (mBuildingStencil >= 0) {
        // A clipping node inside a stencil: its shapes simply add to the outer stencil.
        ++mIgnoredStencilDepth;
        return;
    }
    Mask mask;
    mask.parent = mMaskStack.empty() ? -1 : mMaskStack.back();
    mMasks.push_back(std::move(mask));
    mBuildingStencil = static_cast<int>(mMasks.size()) - 1;
}

void SoftwareRenderer::endStencil(float alphaThreshold, bool inverted) {
    if (Renderer* target = forwardTarget()) {
        target->endStencil(alphaThreshold, inverted);
        return;
    }
    if (mIgnoredStencilDepth > 0) {
        --mIgnoredStencilDepth;
        ++mIgnoredPops;
        return;
    }
    if (mBuildingStencil < 0) return;
    Mask& mask = mMasks[static_cast<size_t>(mBuildingStencil)];
    mask.alphaThreshold = alphaThreshold;
    mask.inverted = inverted;
    mMaskStack.push_back(mBuildingStencil);
    mBuildingStencil = -1;
}

void SoftwareRenderer::popStencil() {
    if (Renderer* target = forwardTarget()) {
        target->popStencil();
        return;
    }
    if (mIgnoredPops > 0) {
        --mIgnoredPops;
        return;
    }
    if (!mMaskStack.empty()) mMaskStack.pop_back();
}

void SoftwareRenderer::clear(const Color4B& color) {
    uint8_t* p = mTarget->data();
    const uint32_t value = pack(color);
    const size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    // Stores only: copying rows would read the buffer as well.
    if ((value & 0xFFu) * 0x01010101u == value) {
        std::memset(p, static_cast<int>(value & 0xFFu), count * 4);
    } else {
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
        for (; i + 16 <= count; i += 16) {
            auto* at = reinterpret_cast<__m128i*>(p + i * 4);
            _mm_storeu_si128(at, four), _mm_storeu_si128(at + 1, four);
            _mm_storeu_si128(at + 2, four), _mm_storeu_si128(at + 3, four);
        }
        for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), four);
#endif
        for (; i < count; ++i) store32(p + i * 4, value);
    }
    mQueue.clear();
    mTexts.clear();
    mMarkBoxes.clear();
    if (mTextCheck) mTextCheck->begin(mWidth, mHeight, true);
    if (mMaskStack.empty() && mBuildingStencil < 0) {
        dropMasks();
        mVertices.clear();
    }
}

Color4B SoftwareRenderer::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color4B::TRANSPARENT;
    const uint8_t* p = mTarget->data() + (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> SoftwareRenderer::copyPixelsTopDown() const {
    const size_t rowBytes = static_cast<size_t>(mWidth) * 4;
    std::vector<uint8_t> out(rowBytes * static_cast<size_t>(mHeight));
    for (int y = 0; y < mHeight; ++y)
        std::memcpy(out.data() + rowBytes * static_cast<size_t>(mHeight - 1 - y),
                    mTarget->data() + rowBytes * static_cast<size_t>(y), rowBytes);
    return out;
}

void SoftwareRenderer::dropMasks() {
    // Keep mask buffers for the next frame's clipping nodes.
    for (Mask& mask : mMasks)
        if (!mask.bits.empty() && mSpareMaskBits.size() < 64) mSpareMaskBits.push_back(std::move(mask.bits));
    mMasks.clear();
}

SoftwareRenderer::Clip SoftwareRenderer::boundsOf(const std::vector<Command>& commands, const Clip& clip) const {
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (const Command& command : commands) {
        const Vertex* v = mVertices.data() + command.first;
        for (uint32_t i = 0; i < command.count; ++i) {
            const Vec2& p = v[i].position;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    if (!(minX <= maxX) || !(minY <= maxY)) return Clip{0, 0, 0, 0};
    // One pixel of slack each way, as the rasteriser's own bounds have.
    Clip box{
        std::max(clip.x0, floorInt(std::max(minX, -kFar)) - 1), std::max(clip.y0, floorInt(std::max(minY, -kFar)) - 1),
        std::min(clip.x1, ceilInt(std::min(maxX, kFar)) + 2), std::min(clip.y1, ceilInt(std::min(maxY, kFar)) + 2)};
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return Clip{0, 0, 0, 0};
    return box;
}

void SoftwareRenderer::buildMask(size_t index) {
    Mask& mask = mMasks[index];
    const Mask* parent = mask.parent >= 0 ? &mMasks[static_cast<size_t>(mask.parent)] : nullptr;
    const Clip full{0, 0, mWidth, mHeight};
    const Clip clip = parent ? Clip{parent->box[0], parent->box[1], parent->box[2], parent->box[3]} : full;
    // An inverted mask passes everywhere in its clip outside the stencil; a plain one only where
    // the stencil can reach.
    const Clip area = mask.inverted ? clip : boundsOf(mask.stencil, clip);
    mask.x0 = area.x0, mask.y0 = area.y0;
    mask.stride = std::max(0, area.x1 - area.x0), mask.rows = std::max(0, area.y1 - area.y0);
    if (mask.bits.empty() && !mSpareMaskBits.empty()) {
        mask.bits.swap(mSpareMaskBits.back());
        mSpareMaskBits.pop_back();
    }
    mask.bits.assign(static_cast<size_t>(mask.stride) * static_cast<size_t>(mask.rows), 0);
    // The box grows with every covered span.
    mask.box[0] = mWidth, mask.box[1] = mHeight, mask.box[2] = 0, mask.box[3] = 0;
    if (mask.stride > 0 && mask.rows > 0)
        for (const Command& command : mask.stencil)
            drawCommand(command, nullptr, Clip{area.x0, area.y0, area.x1, area.y1}, &mask);
    if (mask.box[0] >= mask.box[2] || mask.box[1] >= mask.box[3])
        mask.box[0] = mask.box[1] = mask.box[2] = mask.box[3] = 0;
    if (mask.inverted) {
        for (auto& b : mask.bits) b ^= 1;
        mask.box[0] = clip.x0, mask.box[1] = clip.y0, mask.box[2] = clip.x1, mask.box[3] = clip.y1;
    }
    if (parent) {
        // The box lies inside the parent's, and so inside the parent's area.
        for (int y = mask.box[1]; y < mask.box[3]; ++y) {
            uint8_t* row = mask.bits.data() + static_cast<size_t>(y - mask.y0) * static_cast<size_t>(mask.stride);
            const uint8_t* above =
                parent->bits.data() + static_cast<size_t>(y - parent->y0) * static_cast<size_t>(parent->stride);
            for (int x = mask.box[0]; x < mask.box[2]; ++x) row[x - mask.x0] &= above[x - parent->x0];
        }
    }
}

void SoftwareRenderer::render() {
    // Masks are built in creation order, so a parent is ready before its children.
    for (size_t i = 0; i < mMasks.size(); ++i) buildMask(i);
    const bool anyZ = std::any_of(mQueue.begin(), mQueue.end(), [](const Command& c) { return c.globalZOrder != 0.f; });
    if (anyZ) {
        std::stable_sort(mQueue.begin(), mQueue.end(),
                         [](const Command& a, const Command& b) { return a.globalZOrder < b.globalZOrder; });
    }
    const Clip full{0, 0, mWidth, mHeight};
    if (mTextCheck) mTextCheck->begin(mWidth, mHeight, false);
    std::vector<Command> one(1);
    for (const Command& command : mQueue) {
        if (command.mark != Command::Mark::NONE) {
            if (!mTextCheck) continue;
            if (command.mark == Command::Mark::COVER) mTextCheck->cover();
            if (command.mark == Command::Mark::OVERLAY_BEGIN) mTextCheck->beginOverlay();
            if (command.mark == Command::Mark::OVERLAY_END) mTextCheck->endOverlay();
            if (command.mark == Command::Mark::BOX) {
                const MarkedBox& marked = mMarkBoxes[command.first];
                mTextCheck->markBox(marked.kind, marked.box);
            }
            continue;
        }
        const Mask* mask = command.mask >= 0 ? &mMasks[static_cast<size_t>(command.mask)] : nullptr;
        const Clip clip = mask ? Clip{mask->box[0], mask->box[1], mask->box[2], mask->box[3]} : full;
        int box[4] = {0, 0, 0, 0};
        const std::string* text = nullptr;
        if (mTextCheck) {
            one[0] = command;
            const Clip bounds = boundsOf(one, clip);
            box[0] = bounds.x0, box[1] = bounds.y0, box[2] = bounds.x1, box[3] = bounds.y1;
            if (command.text >= 0) {
                text = &mTexts[static_cast<size_t>(command.text)];
                // A label's quad is its letters' box: where they stand, past the screen or not.
                const Clip far{-1 << 20, -1 << 20, 1 << 20, 1 << 20};
                const Clip letters = boundsOf(one, far);
                const int drawn[4] = {letters.x0 + 1, letters.y0 + 1, letters.x1 - 2, letters.y1 - 2};
                mTextCheck->noteLetters(drawn);
            }
            mTextCheck->willDraw(*mTarget, box, text, mask != nullptr);
        }
        if (mask) {
            const MaskView view{mask->bits.data(), mask->x0, mask->y0, mask->stride};
            drawCommand(command, &view, clip, nullptr);
        } else {
            drawCommand(command, nullptr, full, nullptr);
        }
        if (mTextCheck) {
            mTextCheck->didDraw(*mTarget, box, text, mask != nullptr);
            if (!text && command.texture) mTextCheck->noteTexture(box, command.texture->getName());
        }
    }
    if (mTextCheck) mTextCheck->finish();
    mTexts.clear();
    mMarkBoxes.clear();
    mQueue.clear();
    // Masks still pushed (a render in the middle of a clipped visit) stay for what follows.
    if (mMaskStack.empty() && mBuildingStencil < 0) {
        dropMasks();
        mVertices.clear();
    }
}

void SoftwareRenderer::drawCommand(const Command& command, const MaskView* mask, const Clip& clip, Mask* coverage) {
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    const Vertex* v = mVertices.data() + command.first;
    if (command.isQuad) {
        const Vertex &bl = v[0], &tl = v[1], &tr = v[2], &br = v[3];
        const bool uniform = bl.color == tl.color && bl.color == tr.color && bl.color == br.color;
        const bool flat = isParallelogram(bl.position, tl.position, tr.position, br.position, 1e-3f) &&
                          std::fabs(bl.u + tr.u - tl.u - br.u) < 1e-5f && std::fabs(bl.v + tr.v - tl.v - br.v) < 1e-5f;
        if (uniform && flat) {
            // One affine mapping covers the whole quad: draw it as one shape.
            const Vertex* corners[4] = {&bl, &tl, &tr, &br};
            rasterConvex(corners, 4, bl, tl, br, command, mask, clip, coverage);
            return;
        }
        const Vertex* first[3] = {&bl, &tl, &tr};
        const Vertex* second[3] = {&bl, &tr, &br};
        rasterConvex(first, 3, bl, tl, tr, command, mask, clip, coverage);
        rasterConvex(second, 3, bl, tr, br, command, mask, clip, coverage);
        return;
    }
    for (uint32_t i = 0; i + 2 < command.count; i += 3) {
        const Vertex* tri[3] = {&v[i], &v[i + 1], &v[i + 2]};
        rasterConvex(tri, 3, v[i], v[i + 1], v[i + 2], command, mask, clip, coverage);
    }
}

void SoftwareRenderer::rasterConvex(const Vertex* const* corners, int cornerCount, const Vertex& a, const Vertex& b,
                                    const Vertex& c, const Command& command, const MaskView* mask, const Clip& clip,
                                    Mask* coverage) {
    const Texture2D* texture = command.texture;
    const BlendFunc& blendFunc = command.blend;
    // Orientation and size from the shoelace sum.
    float area2 = 0.f;
    float minX = kFar, maxX = -kFar, minY = kFar, maxY = -kFar;
    for (int i = 0; i < cornerCount; ++i) {
        const Vec2& p = corners[i]->position;
        const Vec2& q = corners[(i + 1) % cornerCount]->position;
        area2 += p.x * q.y - q.x * p.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!(std::fabs(area2) > 1e-9f)) return;  // also rejects NaN
    const int y0 = std::max(clip.y0, floorInt(std::max(minY, -kFar)));
    const int y1 = std::min(clip.y1, ceilInt(std::min(maxY, kFar)) + 1);
    const int xMin = std::max(clip.x0, floorInt(std::max(minX, -kFar)));
    const int xMax = std::min(clip.x1, ceilInt(std::min(maxX, kFar)) + 1);
    if (y0 >= y1 || xMin >= xMax) return;

    Edge edges[4];
    const bool ccw = area2 > 0.f;
    for (int i = 0; i < cornerCount; ++i)
        edges[i] = makeEdge(corners[i]->position, corners[(i + 1) % cornerCount]->position, ccw);
    const RowBounds bounds(edges, cornerCount);

    Paint paint;
    paint.blend = blendFunc;
    paint.premultiplied = blendFunc.src == blend::ONE;
    bool textured = false;
    if (texture) {
        const std::vector<uint8_t>& data = texture->getPixelData();
        const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
        if (tw > 0 && th > 0 && data.size() >= static_cast<size_t>(tw) * static_cast<size_t>(th) * 4) {
            textured = true;
            paint.texels = data.data();
            paint.stride = static_cast<size_t>(tw) * 4;
            paint.maxU = static_cast<float>(tw) - 1.f;
            paint.maxV = static_cast<float>(th) - 1.f;
            const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
            paint.u = gradientOf(a.position, b.position, c.position, a.u * fw, b.u * fw, c.u * fw);
            paint.v = gradientOf(a.position, b.position, c.position, a.v * fh, b.v * fh, c.v * fh);
            prepareWalks(paint);
        }
    }
    PaintMode paintMode = command.paint;
    if (paintMode == PaintMode::SHAPE && !textured) paintMode = PaintMode::TEXTURED;  // no picture: the vertex colour
    ColorMode mode = kUniform;
    bool sameColor = true;
    for (int i = 1; i < cornerCount; ++i) sameColor = sameColor && corners[i]->color == corners[0]->color;
    if (sameColor && paintMode == PaintMode::TEXTURED) {
        const Color4B& col = corners[0]->color;
        paint.color = pack(col);
        paint.cr = col.r, paint.cg = col.g, paint.cb = col.b, paint.ca = col.a;
        if (textured && col == Color4B::WHITE) mode = kWhite;
    } else {
        // The programs' own maths take only this colour path, which keeps the default paths lean.
        mode = kVarying;
        paint.r = gradientOf(a.position, b.position, c.position, a.color.r, b.color.r, c.color.r);
        paint.g = gradientOf(a.position, b.position, c.position, a.color.g, b.color.g, c.color.g);
        paint.b = gradientOf(a.position, b.position, c.position, a.color.b, b.color.b, c.color.b);
        paint.a = gradientOf(a.position, b.position, c.position, a.color.a, b.color.a, c.color.a);
    }
    if (paintMode == PaintMode::OVERLAY) {
        const uint32_t o = command.overlay;
        paint.overlayR = o & 0xFFu, paint.overlayG = (o >> 8) & 0xFFu, paint.overlayB = (o >> 16) & 0xFFu;
        paint.overlayStrength = o >> 24;
    }
    if (coverage) {
        paint.coverAll = coverage->alphaThreshold >= 1.f;
        paint.coverThreshold = static_cast<uint32_t>(std::clamp(coverage->alphaThreshold, 0.f, 1.f) * 255.f);
    } else if (!textured && mode == kUniform && paint.ca == 0) {
        // A clear colour adds nothing under the usual blends (premultiplied: only when all of it is 0).
        const BlendKind kind = classify(blendFunc);
        if (kind == BlendKind::STRAIGHT || kind == BlendKind::ADDITIVE ||
            (kind == BlendKind::PREMULTIPLIED && paint.color == 0))
            return;
    }
    // A picture drawn texel for pixel on whole pixels looks the same either way: the fast path.
    auto alignedOnPixels = [&] {
        auto whole = [](float f) { return f == std::floor(f); };
        auto texelCentre = [](float f) { return f - std::floor(f) == 0.5f; };
        for (int i = 0; i < cornerCount; ++i)
            if (!whole(corners[i]->position.x) || !whole(corners[i]->position.y)) return false;
        return std::fabs(paint.u.dx) == 1.f && paint.u.dy == 0.f && paint.v.dx == 0.f && std::fabs(paint.v.dy) == 1.f &&
               texelCentre(paint.u.base) && texelCentre(paint.v.base);
    };
    if (textured && !coverage && texture->isAntialiased() && !alignedOnPixels()) {
        const BlendKind kind = classify(blendFunc);
        // Only a shape drawn in one piece has all its outline on the outside: the halves of a split
        // quad keep hard edges, or their shared diagonal would show; so do the edges a quad shares
        // with its neighbouring pieces. Hard edges split pixels by their centres, as unsmoothed
        // shapes do, so pieces meet exactly.
        const bool smoothEdges = cornerCount == 4;
        EdgeDistance soft[4];
        Edge hard[4];
        int softCount = 0, hardCount = 0;
        for (int i = 0; i < cornerCount; ++i) {
            if (smoothEdges && !((command.hardEdges >> i) & 1u))
                soft[softCount++] = distanceOf(edges[i]);
            else
                hard[hardCount++] = edges[i];
        }
        const RowBounds hardBounds(hard, hardCount);
        // Samples stay inside the texture, or inside the command's part of it.
        paint.sampleMinU = 0.f, paint.sampleMinV = 0.f, paint.sampleMaxU = paint.maxU, paint.sampleMaxV = paint.maxV;
        const float* rect = command.sampleRect;
        if (command.isQuad && rect[2] > rect[0] && rect[3] > rect[1]) {
            const float fw = paint.maxU + 1.f, fh = paint.maxV + 1.f;
            auto first = [](float edge, float last) { return std::clamp(std::floor(edge + 1e-3f), 0.f, last); };
            auto final = [](float edge, float from, float last) {
                return std::clamp(std::ceil(edge - 1e-3f) - 1.f, from, last);
            };
            paint.sampleMinU = first(rect[0] * fw, paint.maxU);
            paint.sampleMaxU = final(rect[2] * fw, paint.sampleMinU, paint.maxU);
            paint.sampleMinV = first(rect[1] * fh, paint.maxV);
            paint.sampleMaxV = final(rect[3] * fh, paint.sampleMinV, paint.maxV);
        }
        const int grow = softCount > 0 ? 1 : 0;
        const int ys = std::max(clip.y0, y0 - grow), ye = std::min(clip.y1, y1 + grow);
        const int xs = std::max(clip.x0, xMin - grow), xe = std::min(clip.x1, xMax + grow);
        prepareFixedSamples(paint, xs, ys, xe, ye);
        const SmoothRowFn vectorRow =
            paint.fixedSamples ? pickSmoothRow(kind, mode, paintMode, paint.sampleMaxU, paint.maxV) : nullptr;
        for (int y = ys; y < ye; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            int lo = xs, hi = xe;
            if (hardCount > 0) hardBounds.limit(yc, lo, hi);
            // Pixels a half pixel or more outside a soft edge get nothing: narrow the row by each.
            // Those inside every one by the margin skip the edges on the vector path.
            WholeSpans whole;
            for (int i = 0; i < softCount; ++i) {
                const EdgeDistance& d = soft[i];
                constexpr int kAll = WholeSpans::kAll;
                if (d.a == 0.f) {
                    const float distance = d.b * yc + d.c;
                    if (distance + 0.5f <= 0.f) hi = lo;  // coverage > 0: distance > -0.5
                    const bool inside = 0.5f + 1.f / 64.f - distance <= 0.f;
                    whole.from[i] = inside ? -kAll : kAll, whole.to[i] = kAll;
                    continue;
                }
                // The x index where the coverage reaches 0; NaN narrows nothing, as before.
                const float cross = static_cast<float>(std::clamp(d.zeroAt(yc), double{-kFar}, double{kFar}));
                // Where it becomes whole; NaN: nowhere.
                const double from = d.wholeAt(yc);
                const double t = std::clamp(from, -1e6, 1e6);
                if (d.a > 0.f) {
                    lo = std::max(lo, floorInt(cross));
                    whole.from[i] = std::isnan(from) ? kAll : static_cast<int>(std::ceil(t)), whole.to[i] = kAll;
                } else {
                    hi = std::min(hi, ceilInt(cross) + 1);
                    whole.from[i] = std::isnan(from) ? kAll : -kAll, whole.to[i] = static_cast<int>(std::floor(t)) + 1;
                }
            }
            if (lo >= hi) continue;
            uint8_t* row = mTarget->data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth) * 4;
            const uint8_t* maskRow =
                mask ? mask->bits + static_cast<size_t>(y - mask->y0) * static_cast<size_t>(mask->stride) : nullptr;

            // Each pixel on its own: coverage from the soft edges, then the sample and the blend.
            auto scalarPixels = [&](int from, int to) {
                for (int x = from; x < to; ++x) {
                    if (maskRow && !maskRow[x - mask->x0]) continue;
                    uint32_t cover = 256;
                    if (softCount > 0) {
                        float k = 1.f;
                        for (int i = 0; i < softCount; ++i) k *= std::clamp(soft[i].at(x, y) + 0.5f, 0.f, 1.f);
                        cover = static_cast<uint32_t>(k * 256.f + 0.5f);
                        if (cover == 0) continue;
                    }
                    uint32_t src = smoothSource(paint, mode, paintMode, x, y);
                    if (cover < 256) {
                        const uint32_t f = (cover * 255u + 128u) >> 8;
                        src = paint.premultiplied ? scale(src, f)
                                                  : (src & 0x00FFFFFFu) | (((src >> 24) * f + 127u) / 255u) << 24;
                    }
                    uint8_t* d = row + static_cast<size_t>(x) * 4;
                    store32(d, blendAny(kind, src, load32(d), blendFunc));
                    ++mPixelsWritten;
                }
            };
            if (!vectorRow) {
                scalarPixels(lo, hi);
                continue;
            }
            // Eight pixels at a time, each as the scalar path paints it; under a mask, run by run.
            if (!maskRow) {
                mPixelsWritten += vectorRow(row + static_cast<size_t>(lo) * 4, hi - lo, mWidth - lo, lo, y, paint, soft,
                                            softCount, whole);
                continue;
            }
            int x = lo;
            while (x < hi) {
                while (x < hi && !maskRow[x - mask->x0]) ++x;
                const int start = x;
                while (x < hi && maskRow[x - mask->x0]) ++x;
                if (x > start)
                    mPixelsWritten += vectorRow(row + static_cast<size_t>(start) * 4, x - start, mWidth - start, start,
                                                y, paint, soft, softCount, whole);
            }
        }
        return;
    }
    if (!mask && !coverage) {
        if (const ShapeFn shape = pickShape(classify(blendFunc), textured, mode, paintMode)) {
            shape(bounds, y0, y1, xMin, xMax, mTarget->data(), static_cast<size_t>(mWidth) * 4, paint, &mPixelsWritten);
            return;
        }
    }
    const SpanFn span = pickSpan(classify(blendFunc), textured, mode, paintMode, coverage != nullptr);

    // A mask being built is written in its own area; the picture in buffer pixels.
    uint8_t* target = coverage ? coverage->bits.data() : mTarget->data();
    const size_t pixelBytes = coverage ? 1 : 4;
    const int originX = coverage ? coverage->x0 : 0, originY = coverage ? coverage->y0 : 0;
    const size_t rowBytes = static_cast<size_t>(coverage ? coverage->stride : mWidth) * pixelBytes;
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        int lo = xMin, hi = xMax;
        bounds.limit(yc, lo, hi);
        if (lo >= hi) continue;
        uint8_t* row = target + rowBytes * static_cast<size_t>(y - originY);
        if (coverage) {
            coverage->box[0] = std::min(coverage->box[0], lo), coverage->box[2] = std::max(coverage->box[2], hi);
            coverage->box[1] = std::min(coverage->box[1], y), coverage->box[3] = std::max(coverage->box[3], y + 1);
        }
        if (!mask) {
            span(row + static_cast<size_t>(lo - originX) * pixelBytes, hi - lo, lo, y, paint);
            if (!coverage) mPixelsWritten += static_cast<uint64_t>(hi - lo);
            continue;
        }
        // The clip keeps spans inside the mask's area.
        const uint8_t* maskRow = mask->bits + static_cast<size_t>(y - mask->y0) * static_cast<size_t>(mask->stride);
        int x = lo;
        while (x < hi) {
            while (x < hi && !maskRow[x - mask->x0]) ++x;
            const int start = x;
            while (x < hi && maskRow[x - mask->x0]) ++x;
            if (x > start) {
                span(row + static_cast<size_t>(start - originX) * pixelBytes, x - start, start, y, paint);
                if (!coverage) mPixelsWritten += static_cast<uint64_t>(x - start);
            }
        }
    }
}

void SoftwareRenderer::setVectorSmoothSpans(bool enabled) { gVectorSmoothSpans = enabled; }

bool SoftwareRenderer::hasVectorSmoothSpans() {
    return pickSmoothRow(BlendKind::PREMULTIPLIED, kWhite, PaintMode::TEXTURED, 1.f, 1.f) != nullptr;
}

}  // namespace engine
