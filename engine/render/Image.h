#pragma once
// Decoded pictures: PNG and JPEG files or bytes become RGBA8 pixels, rows from the top.
// A file that cannot be decoded yields false and one log line naming it, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPG, RAW };

    /// Larger pictures are refused: a corrupt header must not make us allocate gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxPixels = size_t{32} * 1024 * 1024;

    Image() = default;

    /// Reads `path` through the file search paths and decodes it.
    bool initWithImageFile(const std::string& path);
    /// Decodes PNG or JPEG bytes (told apart by their signature); `sourceName` names them in logs.
    bool initWithImageData(const unsigned char* data, size_t size, const std::string& sourceName = "<memory>");
    /// Takes `width` x `height` RGBA8 pixels as they are.
    bool initWithRawData(const unsigned char* rgba, size_t size, int width, int height,
                         bool premultipliedAlpha = false);

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    /// RGBA8, `getWidth() * 4` bytes per row, the top row first.
    const std::vector<uint8_t>& getData() const { return mData; }
    size_t getDataLen() const { return mData.size(); }
    Format getFileType() const { return mFormat; }
    /// Whether the source carried transparency (an alpha channel or a transparent colour).
    bool hasAlpha() const { return mHasAlpha; }
    /// Decoded files are straight alpha; textures premultiply when they take the pixels.
    bool hasPremultipliedAlpha() const { return mPremultiplied; }
    const std::string& getFilePath() const { return mFilePath; }

    static Format detectFormat(const unsigned char* data, size_t size);

    /// Writes the picture as PNG or JPEG, chosen by the extension of `path` (".png", ".jpg" or
    /// ".jpeg", any case). A relative path is taken under the writable path. `isToRGB` drops the
    /// alpha channel (JPEG always does); premultiplied pixels are saved as they are in RGB (the
    /// picture over black) and un-premultiplied in RGBA. The file is replaced only once the new one
    /// is complete. False, with a log line naming the file, on failure.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;
    /// The same with the format given (PNG or JPG) whatever the extension.
    bool saveToFile(const std::string& path, Format format, bool isToRGB) const;
    /// Encoded file bytes; empty on failure.
    std::vector<unsigned char> encodePng(bool isToRGB) const;
    std::vector<unsigned char> encodeJpeg(int quality = 90) const;
    /// The format an extension selects (UNKNOWN for anything else).
    static Format formatForPath(const std::string& path);

private:
    void reset();
    bool decodePng(const unsigned char* data, size_t size, const std::string& sourceName);
    bool decodeJpeg(const unsigned char* data, size_t size, const std::string& sourceName);

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mData;
    Format mFormat = Format::UNKNOWN;
    bool mHasAlpha = false;
    bool mPremultiplied = false;
    std::string mFilePath;
};

}  // namespace engine
