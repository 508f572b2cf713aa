/*
 * Turns PNG bytes, JPEG bytes or raw pixels into tightly packed RGBA8 held by one Image, and turns
 * such pixels back into files. Loading goes from path to bytes to a signature check and then to
 * one of two decoders, which fill the members only once decoding has succeeded, so a failed load
 * leaves a picture with zero sides. Saving picks a format, encodes in memory and writes under a
 * temporary name before renaming. The libjpeg work sits in free functions that share one error
 * structure and leave errors by longjmp; PNG uses libpng's simplified API.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h relies on <cstdio> being included before it.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Image";

// Both sides are checked before the product, so the multiplication works on values of at most
// 16384 and cannot overflow. For example 16384 x 2048 is exactly kMaxPixels and passes, while
// 16384 x 2049 is refused although each side is allowed.
bool sizeAcceptable(long width, long height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           static_cast<size_t>(width) * static_cast<size_t>(height) <= Image::kMaxPixels;
}

// libjpeg reports fatal errors through a callback that must not return: we jump back to the
// decoding function. Only C structures live in that function's frame, so nothing is skipped.
struct JpegError {
    // Must stay the first member: libjpeg hands back only a jpeg_error_mgr pointer, and the
    // callbacks cast it to JpegError.
    jpeg_error_mgr mgr;
    // Has to be filled by setjmp before the first libjpeg call that can fail, because
    // jpegErrorExit jumps here unconditionally.
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // A warning does not stop the decoder, so it is noted here and looked at once the rows have
    // been read.
    bool truncated;
};

// The text is formatted before the jump, since the landing code only copies err.message and then
// destroys the libjpeg object.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// libjpeg passes a negative level for warnings and zero or more for trace messages. Only the
// premature end of data is recorded; other warnings leave the picture accepted.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // A cut-off file decodes to grey filler with only a warning; we treat it as corrupt.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// The default handler prints to stderr. Staying silent leaves reporting to the callers, which log
// one line with the text they get back.
void jpegOutputMessage(j_common_ptr) {}

/// Decodes into `out` (owned by the caller, so the jump back leaves it valid). Returns false
/// with `message` filled on failure.
bool decodeJpegInto(const unsigned char* data, size_t size, std::vector<uint8_t>& out, int* width, int* height,
                    char* message, size_t messageSize) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Zeroed before setjmp so that jpeg_destroy_decompress in the error branch finds a null memory
    // manager, and does nothing, if creation itself fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    // jpeg_std_error fills in every callback, so the replacements below have to come after it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    err.mgr.output_message = jpegOutputMessage;
    // Returns 0 when called directly and 1 when jpegErrorExit jumps back, so this block runs only
    // for a fatal error raised by one of the calls below.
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
    // Checked between reading the header and starting decompression, so neither libjpeg's working
    // buffers nor `out` are allocated for a refused size.
    if (!sizeAcceptable(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(message, messageSize, "unsupported size %ux%u", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_header sets a default output colour space, so the choice must follow it and
    // precede jpeg_start_decompress. The fourth byte of each pixel is written as 255, which gives
    // the same RGBA8 layout as the PNG path.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
    out.assign(stride * cinfo.output_height, 0);
    // jpeg_read_scanlines advances output_scanline itself, so the row pointer is worked out afresh
    // from it on each turn.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    bool complete = cinfo.output_scanline == cinfo.output_height;
    // Finishing before all the rows are read is a fatal error in libjpeg, so an incomplete picture
    // goes straight to the destroy call.
    if (complete) jpeg_finish_decompress(&cinfo);
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    // Filler rows let the loop reach the last scanline even for a cut-off file, so the row count
    // alone does not show that the data was whole.
    if (!complete || err.truncated) {
        std::snprintf(message, messageSize, "the data ends early");
        return false;
    }
    return true;
}

}  // namespace

// Looks only at the leading bytes, never at a file name, so a JPEG named .png still decodes. Null
// or too short data gives UNKNOWN.
Image::Format Image::detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPG;
    return Format::UNKNOWN;
}

// Each init method calls this before checking its arguments, so a refused load never shows the
// pixels or flags of the previous picture.
void Image::reset() {
    mWidth = mHeight = 0;
    mData.clear();
    mFormat = Format::UNKNOWN;
    mHasAlpha = false;
    mPremultiplied = false;
}

// Finding, reading and decoding fail separately. The first two log here; decoding has already
// logged by the time initWithImageData returns false.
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
    // The order matters: the sides are known to be positive before they are converted to size_t
    // for the byte count. A 10 x 10 picture needs 400 bytes; a longer buffer is accepted and its
    // tail ignored.
    if (!rgba || !sizeAcceptable(width, height) || size < static_cast<size_t>(width) * height * 4) {
        ENGINE_ERROR(kTag, "raw pixels refused: %dx%d from %zu bytes", width, height, size);
        return false;
    }
    mWidth = width;
    mHeight = height;
    mData.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    mFormat = Format::RAW;
    // Set without scanning the pixels, so an opaque raw picture reports alpha as well.
    mHasAlpha = true;
    mPremultiplied = premultipliedAlpha;
    return true;
}

// Works in two stages: the first call reads only the header, which allows the size check, and the
// second decodes into a local vector that is moved into the members on success.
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
    // Read before the next line replaces the source format with the wanted one; afterwards the
    // flag would be set for every file.
    bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE is computed from width, height and format, so the format must already be RGBA
    // here or the buffer would have the wrong size.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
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

// Takes the message from decodeJpegInto and adds the source name. The vector lives in this frame,
// outside the function that longjmp returns to.
bool Image::decodeJpeg(const unsigned char* data, size_t size, const std::string& sourceName) {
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
    mHasAlpha = false;
    return true;
}

// --- saving ------------------------------------------------------------------------------------

Image::Format Image::formatForPath(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: "shots.d/picture" has its dot at 7 and
    // its slash at 9, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::UNKNOWN;
    std::string ext = path.substr(dot + 1);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char from a UTF-8 name could give.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "png") return Format::PNG;
    if (ext == "jpg" || ext == "jpeg") return Format::JPG;
    return Format::UNKNOWN;
}

std::vector<unsigned char> Image::encodePng(bool isToRGB) const {
    if (mWidth <= 0 || mHeight <= 0) return {};
    const size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    std::vector<uint8_t> pixels;
    if (isToRGB) {
        pixels.resize(count * 3);
        for (size_t i = 0; i < count; ++i) std::memcpy(&pixels[i * 3], &mData[i * 4], 3);
    } else {
        pixels = mData;
        if (mPremultiplied) {
            // PNG stores straight alpha.
            for (size_t i = 0; i < count; ++i) {
                uint8_t* p = &pixels[i * 4];
                const unsigned a = p[3];
                if (a == 0 || a == 255) continue;
                // Divides by alpha with rounding: a channel of 64 at alpha 128 gives (16320 + 64)
                // / 128 = 128. The cap at 255 handles channels larger than their alpha. Alpha 0 is
                // skipped above to avoid dividing by zero, and 255 would change nothing.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
            }
        }
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(mWidth);
    png.height = static_cast<png_uint_32>(mHeight);
    png.format = isToRGB ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the number of bytes needed; the second call writes
    // into a vector of that size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr) || size == 0) {
        png_image_free(&png);
        return {};
    }
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr)) out.clear();
    // Trims to the length reported by the second call. After a failure the vector stays empty,
    // which saveToFile reads as an encoding error.
    out.resize(out.empty() ? 0 : size);
    png_image_free(&png);
    return out;
}

namespace {
// Follows the same setjmp pattern as decodeJpegInto. emit_message keeps its default, whose text
// ends in the silent jpegOutputMessage.
bool encodeJpegInto(const uint8_t* rgba, int width, int height, int quality, unsigned char** buffer,
                    unsigned long* size, char* message) {
    jpeg_compress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.output_message = jpegOutputMessage;
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    // The fourth byte is treated as padding, so alpha is dropped and colours are stored as they
    // stand. jpeg_set_defaults derives its settings from this field, so it must be set first.
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, although the compressor only reads the row.
        JSAMPROW row = const_cast<uint8_t*>(rgba) + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
}  // namespace

std::vector<unsigned char> Image::encodeJpeg(int quality) const {
    if (mWidth <= 0 || mHeight <= 0) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    std::vector<unsigned char> out;
    // A quality outside 1 to 100 is pulled to the nearest limit, so 0 becomes 1 and 250 becomes
    // 100.
    if (encodeJpegInto(mData.data(), mWidth, mHeight, std::clamp(quality, 1, 100), &buffer, &size, message))
        out.assign(buffer, buffer + size);
    else
        ENGINE_ERROR(kTag, "cannot encode JPEG: %s", message);
    // The memory destination allocates with malloc when it is given a null buffer, so the result
    // is released with free and not delete.
    std::free(buffer);
    return out;
}

// An extension that is not recognised passes on UNKNOWN, which the other overload refuses with a
// log line.
bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    return saveToFile(path, formatForPath(path), isToRGB);
}

bool Image::saveToFile(const std::string& path, Format format, bool isToRGB) const {
    if (path.empty()) {
        ENGINE_ERROR(kTag, "cannot save an image without a file name");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    // Resolved before the remaining checks so that their log lines name the full target.
    const std::string fullPath = files->isAbsolutePath(path) ? path : files->getWritablePath() + path;
    if (mWidth <= 0 || mHeight <= 0) {
        ENGINE_ERROR(kTag, "cannot save %s: the image is empty", fullPath.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    if (format == Format::PNG)
        bytes = encodePng(isToRGB);
    else if (format == Format::JPG)
        bytes = encodeJpeg();
    else {
        ENGINE_ERROR(kTag, "cannot save %s: only .png, .jpg and .jpeg files are written", fullPath.c_str());
        return false;
    }
    if (bytes.empty()) {
        ENGINE_ERROR(kTag, "cannot save %s: encoding failed", fullPath.c_str());
        return false;
    }
    // Written beside the target first, so a failed write never leaves half a picture in its place.
    const std::string partial = fullPath + ".part";
    if (!files->writeDataToFile(bytes, partial)) {
        files->removeFile(partial);
        ENGINE_ERROR(kTag, "cannot save %s", fullPath.c_str());
        return false;
    }
    // The temporary file lies in the target's own directory, so the rename need not move data
    // between file systems. On failure it is removed and no .part file is meant to stay behind.
    if (!files->renameFile(partial, fullPath)) {
        files->removeFile(partial);
        ENGINE_ERROR(kTag, "cannot save %s: rename failed", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
