/*
 * Checks the path from encoded picture bytes to a shared texture. Small PNG and JPEG pictures are
 * encoded in memory or written under the harness's writable path, decoded by Image, turned into
 * premultiplied pixels by Texture2D and kept by the TextureCache that the Director owns. Failing
 * input must give false or null and leave a log line. The default alpha format and the Director
 * outlive a single call, so the tests that touch them run inside an EngineHarness, while the Image
 * tests that decode from memory need none.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SpriteTestSupport.h"
#include "engine/base/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"

using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::Texture2D;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// A 3x2 picture with a distinct colour per pixel and one half-transparent pixel.
std::vector<uint8_t> patternPixels() {
    // Bytes run R, G, B, A, so pixel (x, y) starts at byte (y * 3 + x) * 4; the half-transparent
    // pixel is (2, 1), at byte 20.
    return {255, 0,   0,   255, 0,  255, 0,  255, 0,   0,   255, 255,   // top row
            255, 255, 255, 255, 10, 20,  30, 255, 200, 100, 50,  128};  // bottom row
}

// Bitwise CRC-32 as PNG chunks use it: start from all ones, take the low bit first, invert at the
// end. Needed to give an edited chunk a matching checksum.
uint32_t crc32(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers most significant byte first: 100000 is 0x000186A0 and is written as 00
// 01 86 A0. Needs four writable bytes at the target.
void putBigEndian(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

}  // namespace

TEST(Image, DecodesPngSizeAndPixels) {
    std::vector<unsigned char> png = spritetest::encodePng(3, 2, patternPixels());
    ASSERT_FALSE(png.empty());
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), "pattern.png"));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getData(), patternPixels());  // straight alpha, top row first
}

TEST(Image, DecodesJpegSize) {
    // One flat colour keeps the lossy compression close to its input, so the small tolerance below
    // is enough.
    std::vector<unsigned char> jpeg = spritetest::encodeJpeg(7, 5, spritetest::solidPixels(7, 5, {200, 40, 90}));
    ASSERT_FALSE(jpeg.empty());
    Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size(), "solid.jpg"));
    EXPECT_EQ(image.getWidth(), 7);
    EXPECT_EQ(image.getHeight(), 5);
    EXPECT_EQ(image.getFileType(), Image::Format::JPG);
    EXPECT_FALSE(image.hasAlpha());
    // JPEG has no alpha, yet the decoded data still has four bytes per pixel: 7 * 5 * 4 = 140.
    // This must hold before the pointer below is used.
    ASSERT_EQ(image.getDataLen(), 7u * 5u * 4u);
    // Row 2, column 3: (2 * 7 + 3) * 4 = byte 68.
    const uint8_t* p = image.getData().data() + (2 * 7 + 3) * 4;  // a middle pixel, lossy
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 90, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(Image, CorruptDataFailsWithOneLineNamingTheSource) {
    std::vector<unsigned char> png = spritetest::encodePng(3, 2, patternPixels());
    std::vector<unsigned char> jpeg = spritetest::encodeJpeg(16, 16, spritetest::solidPixels(16, 16, {1, 2, 3}));
    // Takes the bytes by value, so the full png and jpeg stay intact for the other cases. The kept
    // length must not exceed the size, because resize would then append zeros.
    auto truncated = [](std::vector<unsigned char> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // Overwrites the tail with a fixed pattern, so a failure repeats with the same bytes. The size
    // stays the same. With 16 kept bytes a PNG still has its signature and the header chunk's
    // length and type, but its width is already garbage: byte 16 becomes (16 * 37 + 11) mod 256 =
    // 91.
    auto garbageAfter = [](std::vector<unsigned char> bytes, size_t keep) {
        for (size_t i = keep; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png-signature-only", truncated(png, 8)},
        {"png-truncated", truncated(png, png.size() / 2)},
        {"png-garbage-body", garbageAfter(png, 16)},
        {"jpeg-marker-only", {0xFF, 0xD8, 0xFF}},
        {"jpeg-truncated", truncated(jpeg, jpeg.size() / 2)},
        {"jpeg-garbage-body", garbageAfter(jpeg, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the count below holds that case's lines and nothing from
        // the one before.
        LogCapture log(LogTag::Prefix);
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.name));
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_TRUE(image.getData().empty());
        // Has to be an ASSERT: the next line indexes the first entry, which an empty log would not
        // have.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
    }
}

TEST(Image, HugeDeclaredSizeIsRefusedBeforeAllocating) {
    std::vector<unsigned char> png = spritetest::encodePng(3, 2, patternPixels());
    // IHDR data starts at byte 16: width, height; its CRC covers the type and data (bytes 12..28).
    putBigEndian(&png[16], 100000);
    putBigEndian(&png[20], 100000);
    // Done last, because the checksum covers both sizes just written: 4 type bytes plus 13 data
    // bytes make 17. With the old checksum the picture could be refused for the mismatch and the
    // size check would go untested. At four bytes a pixel the declared picture would need 40 GB.
    putBigEndian(&png[29], crc32(&png[12], 17));
    LogCapture log(LogTag::Prefix);
    Image image;
    EXPECT_FALSE(image.initWithImageData(png.data(), png.size(), "huge.png"));
    EXPECT_EQ(log.count("huge.png"), 1u);
}

TEST(Image, MissingFileIsLoggedByName) {
    testsupport::EngineHarness harness;
    LogCapture log(LogTag::Prefix);
    Image image;
    EXPECT_FALSE(image.initWithImageFile("Pictures/not_there.png"));
    EXPECT_EQ(log.count("Pictures/not_there.png"), 1u);
}

TEST(Texture2D, PremultipliesAlphaAndRecordsTheDefaultFormat) {
    testsupport::EngineHarness harness;
    std::vector<unsigned char> png = spritetest::encodePng(3, 2, patternPixels());
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), "pattern.png"));

    // This setting is static and would carry over into later tests; it is put back at the end of
    // this one.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    // Created with new, so the test holds its own reference and gives it up with release() below.
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(&image));
    EXPECT_EQ(texture->getPixelFormat(), Texture2D::PixelFormat::RGB565);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixel(0, 0), Color4B(255, 0, 0, 255));  // opaque pixels are unchanged
    EXPECT_EQ(texture->getPixel(1, 1), Color4B(10, 20, 30, 255));
    // The other channels follow the same way: 100 * 128 / 255 = 50 and 50 * 128 / 255 = 25. Alpha
    // itself stays 128.
    EXPECT_EQ(texture->getPixel(2, 1), Color4B(100, 50, 25, 128));  // 200*128/255, ...
    // Column 3 lies one past the last column of a picture 3 wide: reading outside gives
    // transparent.
    EXPECT_EQ(texture->getPixel(3, 0), Color4B::TRANSPARENT);
    EXPECT_FALSE(texture->isAntialiased());  // only atlas pictures start smooth
    texture->setAntiAliasTexParameters();
    EXPECT_TRUE(texture->isAntialiased());
    texture->setAliasTexParameters();
    EXPECT_FALSE(texture->isAntialiased());
    texture->release();

    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);
}

TEST(Texture2D, DefaultFormatStartsOverWithTheEngine) {
    {
        // The inner scope matters: the format is read after the harness has been torn down, and
        // must be back at its default by then.
        testsupport::EngineHarness harness;
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    }
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);
}

TEST(Texture2D, PlaceholderIsABorderedBoxColouredByName) {
    testsupport::EngineHarness harness;
    Texture2D* a = Texture2D::createPlaceholder("icon_coin.png", 10.5f, 6.f);
    Texture2D* b = Texture2D::createPlaceholder("icon_rune.png", 10.f, 6.f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_EQ(a->getPixelsWide(), 11);  // fractions round up so that the box covers the frame
    EXPECT_EQ(a->getPixelsHigh(), 6);
    Color4B fill = Texture2D::placeholderFillColor("icon_coin.png");
    Color4B border = Texture2D::placeholderBorderColor("icon_coin.png");
    EXPECT_NE(fill, border);
    EXPECT_EQ(fill, Texture2D::placeholderFillColor("icon_coin.png"));  // stable
    EXPECT_NE(fill, Texture2D::placeholderFillColor("icon_rune.png"));
    EXPECT_EQ(a->getPixel(0, 0), border);
    // The last pixel of an 11 by 6 box, so the border is known to reach the rounded-up right
    // column as well.
    EXPECT_EQ(a->getPixel(10, 5), border);
    EXPECT_EQ(a->getPixel(5, 3), fill);
    EXPECT_EQ(a->getPixelData().size(), 11u * 6u * 4u);
    EXPECT_NE(b->getPixel(5, 3), fill);

    LogCapture log(LogTag::Prefix);
    // A side of zero and a side far too large are both refused with null, and each refusal logs
    // the name once.
    EXPECT_EQ(Texture2D::createPlaceholder("bad", 0.f, 5.f), nullptr);
    EXPECT_EQ(Texture2D::createPlaceholder("bad", 5.f, 1e9f), nullptr);
    EXPECT_EQ(log.count("bad"), 2u);
}

TEST(TextureCache, LoadsOnceByFullPathAndForgets) {
    testsupport::EngineHarness harness;
    std::string pngPath = harness.writablePath() + "page.png";
    std::string jpgPath = harness.writablePath() + "photo.jpg";
    ASSERT_TRUE(spritetest::writeFile(pngPath, spritetest::encodePng(3, 2, patternPixels())));
    ASSERT_TRUE(spritetest::writeFile(jpgPath, spritetest::encodeJpeg(9, 4, spritetest::solidPixels(9, 4, {9, 9, 9}))));

    auto* cache = Director::getInstance()->getTextureCache();
    Texture2D* png = cache->addImage(pngPath);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getContentSize(), engine::Size(3.f, 2.f));
    // A second request for the same path returns the same object, which is why the count further
    // down is 2 after three calls.
    EXPECT_EQ(cache->addImage(pngPath), png);
    EXPECT_EQ(cache->getTextureForKey(pngPath), png);
    Texture2D* jpg = cache->addImage(jpgPath);
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getPixelsWide(), 9);
    EXPECT_EQ(jpg->getPixelsHigh(), 4);
    EXPECT_EQ(cache->getTextureCount(), 2u);

    // Without this reference the removal could free the texture, and the size read after it would
    // touch freed memory.
    png->retain();  // a sprite would hold it
    cache->removeTextureForKey(pngPath);
    EXPECT_EQ(cache->getTextureForKey(pngPath), nullptr);
    EXPECT_EQ(png->getPixelsWide(), 3);  // still alive for its holder
    png->release();
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST(TextureCache, CorruptOrMissingImagesGiveNull) {
    testsupport::EngineHarness harness;
    std::string corrupt = harness.writablePath() + "corrupt.png";
    std::vector<unsigned char> bytes = spritetest::encodePng(3, 2, patternPixels());
    // The closing chunk of a PNG takes 12 bytes, so dropping 20 also cuts into the chunk before
    // it.
    bytes.resize(bytes.size() - 20);
    ASSERT_TRUE(spritetest::writeFile(corrupt, bytes));
    std::string junk = harness.writablePath() + "junk.jpg";
    ASSERT_TRUE(spritetest::writeFile(junk, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00}));

    auto* cache = Director::getInstance()->getTextureCache();
    LogCapture log(LogTag::Prefix);
    for (const std::string& path : {corrupt, junk, std::string("nowhere/missing.png"), std::string()}) {
        SCOPED_TRACE(path);
        log.clear();
        EXPECT_EQ(cache->addImage(path), nullptr);
        // At least one line rather than exactly one: a failure on the way through the cache may
        // log more than the decoder does alone.
        ASSERT_GE(log.lines().size(), 1u);
        // An empty path has no name to look for, so for that case it is enough that something was
        // logged.
        if (!path.empty()) {
            EXPECT_GE(log.count(path), 1u);
        }
    }
    // Failed loads must leave no entry behind, or a later request for the path would find one.
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST(TextureCache, BelongsToTheDirectorAndIsRebuiltAfterATeardown) {
    std::string path;
    {
        testsupport::EngineHarness harness;
        path = harness.writablePath() + "page.png";
        ASSERT_TRUE(spritetest::writeFile(path, spritetest::encodePng(3, 2, patternPixels())));
        ASSERT_NE(Director::getInstance()->getTextureCache()->addImage(path), nullptr);
        Director::destroyInstance();
        // A fresh director starts with an empty cache.
        EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey(path), nullptr);
        EXPECT_NE(Director::getInstance()->getTextureCache()->addImage(path), nullptr);
    }
    // The harness ends the director that replaced the destroyed one too, so nothing reaches the
    // next test.
    EXPECT_FALSE(Director::hasInstance());
}
