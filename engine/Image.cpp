/*
 * Turns PNG, JPEG or raw pixel input into one layout, four RGBA bytes per pixel with no row
 * padding. A file is found and read first, then takes the same path as bytes in memory, where the
 * leading signature and not the file name picks the decoder. Each init call empties the image
 * first, and the size, pixels and format are set only once decoding has succeeded, so a failure is
 * logged, answers false and leaves no half-loaded picture.
 */
#include "engine/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h relies on <cstdio> being included before it.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Image";

// The sign and side checks come first, so a negative side never reaches the size_t casts, where -1
// would become a huge number. The pixel limit is separate because two acceptable sides can still
// multiply to too many pixels.
bool sizeAcceptable(long width, long height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           static_cast<size_t>(width) * static_cast<size_t>(height) <= Image::kMaxPixels;
}

// libjpeg reports fatal errors through a callback that must not return: we jump back to the
// decoding function. Only C structures live in that function's frame, so nothing is skipped.
struct JpegError {
    // Must stay the first member: the callbacks get a pointer to this manager and cast it back to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

// The text is formatted before the jump, while the details of the error are still at hand in
// cinfo.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// libjpeg passes a level of -1 for warnings and 0 or more for trace messages, so only warnings are
// looked at here.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // A cut-off file decodes to grey filler with only a warning; we treat it as corrupt.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// Replaces the default output to stderr; failure texts reach the log through the message buffer
// instead.
void jpegOutputMessage(j_common_ptr) {}

/// Decodes into `out` (owned by the caller, so the jump back leaves it valid). Returns false
/// with `message` filled on failure.
bool decodeJpegInto(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int* width, int* height,
                    char* message, size_t messageSize) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Zeroed so that jpeg_destroy_decompress is harmless even if the jump comes before the
    // decompressor is fully created.
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.mgr);
    // The overrides follow jpeg_std_error because that call fills in every handler with its
    // default.
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    err.mgr.output_message = jpegOutputMessage;
    // Set before the first libjpeg call that can fail, since jpegErrorExit needs a valid place to
    // jump to. A fatal error in any later call lands here with a nonzero result.
    if (setjmp(err.jump)) {
        std::snprintf(message, messageSize, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(message, messageSize, "no picture in the data");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Checked from the header alone, before memory for the pixels is allocated.
    if (!sizeAcceptable(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(message, messageSize, "unsupported size %ux%u", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Has to follow jpeg_read_header, which sets the default output format. This libjpeg-turbo
    // format writes opaque alpha, so rows already have the four-byte layout.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    out.assign(stride * cinfo.output_height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline advances with each row read, so it serves as both loop counter and row
        // index: at width 100, row 2 starts at byte 800.
        JSAMPROW row = out.data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    bool complete = cinfo.output_scanline == cinfo.output_height;
    // Finishing before all rows are read would itself be a fatal error. It may also read on to the
    // end marker and raise the early-end warning, so truncated is tested only afterwards.
    if (complete) jpeg_finish_decompress(&cinfo);
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    if (!complete || err.truncated) {
        std::snprintf(message, messageSize, "the data ends early");
        return false;
    }
    return true;
}

}  // namespace

// Lengths are tested before the bytes, so short or null input gives UNKNOWN without being read.
Image::Format Image::detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPG;
    return Format::UNKNOWN;
}

void Image::reset() {
    mWidth = mHeight = 0;
    mData.clear();
    mFormat = Format::UNKNOWN;
    mHasAlpha = false;
    mPremultiplied = false;
}

bool Image::initWithImageFile(const std::string& path) {
    reset();
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        ENGINE_ERROR(kTag, "image file not found: %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        ENGINE_ERROR(kTag, "cannot read image file %s", fullPath.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size(), fullPath)) return false;
    mFilePath = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t size, const std::string& sourceName) {
    reset();
    mFilePath = sourceName;
    switch (detectFormat(data, size)) {
        case Format::PNG:
            return decodePng(data, size, sourceName);
        case Format::JPG:
            return decodeJpeg(data, size, sourceName);
        default:
            break;
    }
    ENGINE_ERROR(kTag, "cannot decode %s: neither PNG nor JPEG data", sourceName.c_str());
    return false;
}

bool Image::initWithRawData(const unsigned char* rgba, size_t size, int width, int height, bool premultipliedAlpha) {
    reset();
    // A 2x3 picture needs 24 bytes; a larger buffer is accepted and the surplus ignored.
    if (!rgba || !sizeAcceptable(width, height) || size < static_cast<size_t>(width) * height * 4) {
        ENGINE_ERROR(kTag, "raw pixels refused: %dx%d from %zu bytes", width, height, size);
        return false;
    }
    mWidth = width;
    mHeight = height;
    mData.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    mFormat = Format::RAW;
    // Raw pixels are taken to have alpha without being scanned.
    mHasAlpha = true;
    mPremultiplied = premultipliedAlpha;
    return true;
}

bool Image::decodePng(const unsigned char* data, size_t size, const std::string& sourceName) {
    // The simplified reader keeps libpng's error jumps inside libpng.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        ENGINE_ERROR(kTag, "cannot decode PNG %s: %s", sourceName.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    if (!sizeAcceptable(png.width, png.height)) {
        ENGINE_ERROR(kTag, "cannot decode PNG %s: unsupported size %ux%u", sourceName.c_str(), png.width, png.height);
        png_image_free(&png);
        return false;
    }
    // Read before the next line replaces the file's own format with the requested one; otherwise
    // every PNG would seem to have alpha.
    bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on png.format, so the buffer is sized after RGBA is chosen.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, and no background colour is needed because
    // alpha is kept.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        ENGINE_ERROR(kTag, "cannot decode PNG %s: %s", sourceName.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    mWidth = static_cast<int>(png.width);
    mHeight = static_cast<int>(png.height);
    mData = std::move(pixels);
    mFormat = Format::PNG;
    mHasAlpha = alpha;
    png_image_free(&png);
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, size_t size, const std::string& sourceName) {
    // Has room for the longest message libjpeg formats.
    char message[JMSG_LENGTH_MAX + 32] = {0};
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!decodeJpegInto(data, size, pixels, &width, &height, message, sizeof message)) {
        ENGINE_ERROR(kTag, "cannot decode JPEG %s: %s", sourceName.c_str(), message);
        return false;
    }
    mWidth = width;
    mHeight = height;
    mData = std::move(pixels);
    mFormat = Format::JPG;
    // JPEG carries no transparency, so the alpha bytes in mData are only filler.
    mHasAlpha = false;
    return true;
}

}  // namespace engine
