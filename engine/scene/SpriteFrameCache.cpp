/*
 * Keeps sprite frames by name, filled from atlas text or by hand. A name owns a stack of layers,
 * one per source, each holding a reference to its frame; the entry's own frame pointer only
 * mirrors the last layer, so removing a source uncovers what lay beneath. parseAtlas turns each
 * usable frame line into a frame, or a placeholder if its picture or rect cannot be used, and
 * passes it to insertFrame. mLoadedFiles spares addSpriteFramesWithFile a second parse, and
 * mMissing remembers failed lookups so that a name is logged once until a frame arrives for it.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

constexpr const char* kTag = "SpriteFrameCache";
SpriteFrameCache* gCache = nullptr;

// A run of spaces and tabs counts as one gap, and blanks at either end give no token. Tokens are
// therefore never empty, which lets parseAtlas read tokens[0][0] as soon as the list has an entry.
std::vector<std::string> splitBlanks(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool parseNumber(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // strtof has to consume the whole text, so "12px" fails. It also reads "inf" and "nan", which
    // the isfinite test turns away; the range checks in parseAtlas therefore never compare against
    // NaN.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

/// Exactly `count` comma-separated numbers.
bool parseNumbers(const std::string& text, size_t count, float* out) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t comma = text.find(',', start);
        bool last = i + 1 == count;
        // A comma must follow each number except the last. For a count of 2, "3,4" passes, "3"
        // fails because the first number has no comma, and "3,4,5" fails because the second has
        // one. Earlier numbers may already be in `out` on failure, so use it only after true.
        if (last != (comma == std::string::npos)) return false;
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (!parseNumber(part, &out[i])) return false;
        start = comma + 1;
    }
    return true;
}

// Zero is refused, the upper limit itself is allowed.
bool sizeInRange(float v) { return v > 0.f && v <= SpriteFrameCache::kMaxFrameSide; }

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // The slash stays on the result so that a file name can be appended directly: "ui/a.txt" gives
    // "ui/". Without a slash the result is empty and the joined path is the bare file name.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool pictureNameAllowed(const std::string& file) {
    if (file.empty() || file[0] == '/') return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t slash = file.find('/', start);
        std::string part = file.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gCache) {
        gCache = new SpriteFrameCache();
        Director::registerPurgeCallback(&SpriteFrameCache::destroyInstance);
    }
    return gCache;
}

// Works without a cache too, as deleting null does nothing. Clearing the pointer lets the next
// getInstance build a fresh cache.
void SpriteFrameCache::destroyInstance() {
    delete gCache;
    gCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
    // removeSpriteFrames leaves mMissing alone, so the placeholders are released here. An entry is
    // null if its name was logged but no placeholder was requested.
    for (auto& entry : mMissing) safeRelease(entry.second);
    mMissing.clear();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(atlasFile);
    if (fullPath.empty()) {
        ENGINE_ERROR(kTag, "atlas file not found: %s", atlasFile.c_str());
        return false;
    }
    // Keyed by full path, so different spellings that resolve to the same file are loaded once.
    if (mLoadedFiles.count(fullPath)) return true;
    std::string content = files->getStringFromFile(fullPath);
    // Marked before parsing and whatever the text contains, so a file with bad lines reports them
    // once and not at each request. The result is false only if the file was not found.
    mLoadedFiles.insert(fullPath);
    return parseAtlas(content, atlasFile, fullPath, directoryOf(fullPath));
}

bool SpriteFrameCache::addSpriteFramesWithString(const std::string& content, const std::string& atlasName) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(atlasName);
    // The key is the full path if the name resolves to a file, otherwise the name itself. There is
    // no check for an earlier load here: parsing again under the same key replaces that key's
    // layers name by name.
    const std::string& key = fullPath.empty() ? atlasName : fullPath;
    mLoadedFiles.insert(key);
    return parseAtlas(content, atlasName, key, directoryOf(key));
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasFile) const {
    // The name is tried as given first, because addSpriteFramesWithString stores a name that
    // resolves to no file unchanged.
    if (mLoadedFiles.count(atlasFile)) return true;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(atlasFile);
    return !fullPath.empty() && mLoadedFiles.count(fullPath) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasFile) {
    std::string key = atlasFile;
    // The key is found in the same order as in isSpriteFramesWithFileLoaded, so both accept the
    // same spellings.
    if (!mLoadedFiles.count(key)) {
        std::string fullPath = FileUtils::getInstance()->fullPathForFilename(atlasFile);
        if (!fullPath.empty()) key = fullPath;
    }
    mLoadedFiles.erase(key);
    for (auto it = mFrames.begin(); it != mFrames.end();) {
        std::vector<Layer>& layers = it->second.layers;
        for (auto layer = layers.begin(); layer != layers.end();) {
            if (layer->source == key) {
                layer->frame->release();
                layer = layers.erase(layer);
            } else {
                ++layer;
            }
        }
        if (layers.empty()) {
            it = mFrames.erase(it);
        } else {
            // The removed layer may have been the last one, so the mirror is set again. If atlas A
            // and then B listed the name, removing B shows A's frame again, while removing A
            // leaves B's in place.
            it->second.frame = layers.back().frame;
            ++it;
        }
    }
}

void SpriteFrameCache::releaseLayers(Entry& entry) {
    for (Layer& layer : entry.layers) layer.frame->release();
    entry.layers.clear();
    entry.frame = nullptr;
}

void SpriteFrameCache::insertFrame(const std::string& name, SpriteFrame* frame, const std::string& source) {
    // Retained before the source's old layer is released, so inserting the very same frame again
    // cannot drop its last reference in between.
    frame->retain();
    Entry& entry = mFrames[name];
    // The same source listing it again replaces its own layer, which becomes the latest.
    for (auto layer = entry.layers.begin(); layer != entry.layers.end(); ++layer) {
        if (layer->source != source) continue;
        layer->frame->release();
        entry.layers.erase(layer);
        break;
    }
    entry.layers.push_back({frame, source});
    entry.frame = frame;
    auto missing = mMissing.find(name);
    if (missing != mMissing.end()) {
        // The name now has a real frame, so its placeholder is given up. Erasing the note also
        // means that a later miss, after the frame is removed, is logged anew.
        safeRelease(missing->second);
        mMissing.erase(missing);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Frames added by hand share one source: a second one under the same name replaces the first,
    // but atlas layers stay beneath it.
    insertFrame(name, frame, std::string());
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = mFrames.find(name);
    if (it == mFrames.end()) return;
    // Drops the layers of all sources, so nothing beneath is uncovered, unlike removal by file.
    releaseLayers(it->second);
    mFrames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, Entry> frames;
    // The map is emptied before any frame is released, so code that runs during a release finds no
    // half-released entries in mFrames.
    frames.swap(mFrames);
    for (auto& entry : frames) releaseLayers(entry.second);
    // Without this, addSpriteFramesWithFile would report the files as loaded although their frames
    // are gone.
    mLoadedFiles.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = mFrames.begin(); it != mFrames.end();) {
        const std::vector<Layer>& layers = it->second.layers;
        // A count of 1 means that the cache holds the only reference. One layer in use elsewhere
        // keeps the whole entry, including its unused layers.
        if (std::all_of(layers.begin(), layers.end(),
                        [](const Layer& layer) { return layer.frame->getReferenceCount() == 1; })) {
            releaseLayers(it->second);
            it = mFrames.erase(it);
        } else {
            ++it;
        }
    }
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second.frame;
}

void SpriteFrameCache::noteMissing(const std::string& name) {
    if (mMissing.count(name)) return;
    ENGINE_WARN(kTag, "no atlas lists the sprite frame \"%s\"", name.c_str());
    // The null value marks the name as logged; getSpriteFrameOrPlaceholder may fill it in later.
    mMissing.emplace(name, nullptr);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    noteMissing(name);
    return nullptr;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameOrPlaceholder(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    noteMissing(name);
    // A reference into the map, so the assignment below stores the placeholder there. Later
    // requests for the name get the same frame, owned by mMissing until insertFrame or the
    // destructor releases it.
    SpriteFrame*& placeholder = mMissing[name];
    if (!placeholder) {
        placeholder = SpriteFrame::createPlaceholder(name, Size(kMissingFrameSize, kMissingFrameSize));
        placeholder->retain();
    }
    return placeholder;
}

// --- atlas text --------------------------------------------------------------------------------

bool SpriteFrameCache::parseAtlas(const std::string& content, const std::string& logName, const std::string& key,
                                  const std::string& atlasDir) {
    FileUtils* files = FileUtils::getInstance();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // Pictures of this file: name -> texture, or null once it failed (logged once).
    std::map<std::string, Texture2D*> pictures;
    std::map<std::string, int> seenAt;
    std::string page;
    size_t frames = 0;

    auto bad = [&](int line, const char* what, const std::string& detail) {
        ENGINE_ERROR(kTag, "%s:%d: %s%s%s", logName.c_str(), line, what, detail.empty() ? "" : ": ", detail.c_str());
    };
    auto picture = [&](const std::string& file, int line) -> Texture2D* {
        // Failures are stored as null as well, so a picture used by many frames is looked up and
        // reported once per parse.
        auto it = pictures.find(file);
        if (it != pictures.end()) return it->second;
        Texture2D* texture = nullptr;
        if (!pictureNameAllowed(file)) {
            bad(line, "picture name refused (absolute or with \"..\")", file);
        } else {
            // The atlas's own directory comes first; the plain name is the fallback.
            std::string path = files->fullPathForFilename(atlasDir + file);
            if (path.empty()) path = files->fullPathForFilename(file);
            if (!path.empty()) texture = textures->addImage(path);
            if (!texture) bad(line, "picture cannot be loaded, its frames are drawn as placeholders", file);
            // Atlas pictures are scaled and turned in play: drawn smooth.
            if (texture) texture->setAntiAliasTexParameters();
        }
        pictures[file] = texture;
        return texture;
    };

    int lineNo = 0;
    size_t pos = 0;
    while (pos <= content.size()) {
        size_t eol = content.find('\n', pos);
        std::string line = content.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        // Without a further newline, pos moves past the end and stops the loop. Text ending in a
        // newline gives one more, empty line, which is skipped below.
        pos = eol == std::string::npos ? content.size() + 1 : eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> tokens = splitBlanks(line);
        if (tokens.empty() || tokens[0][0] == '#') continue;

        if (tokens[0] == "image") {
            if (tokens.size() != 2) {
                bad(lineNo, "image needs exactly one file name", line);
                continue;
            }
            // "-" ends the current page: following frames without an image option of their own
            // become placeholders.
            page = tokens[1] == "-" ? std::string() : tokens[1];
            continue;
        }
        if (tokens[0] != "frame") {
            bad(lineNo, "unknown entry", tokens[0]);
            continue;
        }
        if (tokens.size() < 4) {
            bad(lineNo, "frame needs a name, a width and a height", line);
            continue;
        }
        const std::string& name = tokens[1];
        float width = 0.f, height = 0.f;
        if (!parseNumber(tokens[2], &width) || !parseNumber(tokens[3], &height) || !sizeInRange(width) ||
            !sizeInRange(height)) {
            bad(lineNo, "bad frame size (1 to 8192 expected)", tokens[2] + " " + tokens[3]);
            continue;
        }

        // Without a rect option the frame is taken from the picture's top-left corner at its full
        // size.
        Rect rect(0.f, 0.f, width, height);
        bool rectGiven = false;
        // Once a rect is found bad this stays false, even if a later rect option on the line
        // parses.
        bool rectUsable = true;
        Vec2 offset;
        bool rotated = false;
        bool light = false;
        std::string ownImage;
        PlaceholderArt::Look look;
        // One bad look option discards the whole look, including the parts that did parse.
        bool lookBroken = false;
        for (size_t i = 4; i < tokens.size(); ++i) {
            const std::string& option = tokens[i];
            if (option == "rotated") {
                rotated = true;
                continue;
            }
            if (option == "light") {
                light = true;
                continue;
            }
            size_t eq = option.find('=');
            std::string optKey = eq == std::string::npos ? option : option.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : option.substr(eq + 1);
            float v[4];
            if (optKey == "rect" && eq != std::string::npos) {
                if (parseNumbers(value, 4, v) && v[0] >= 0.f && v[1] >= 0.f && sizeInRange(v[2]) && sizeInRange(v[3])) {
                    rect = Rect(v[0], v[1], v[2], v[3]);
                    rectGiven = true;
                } else {
                    bad(lineNo, "bad rect, drawing a placeholder", option);
                    rectUsable = false;
                }
            } else if (optKey == "offset" && eq != std::string::npos) {
                if (parseNumbers(value, 2, v))
                    offset = Vec2(v[0], v[1]);
                else
                    bad(lineNo, "bad offset, ignored", option);
            } else if (optKey == "image" && eq != std::string::npos && !value.empty()) {
                ownImage = value;
            } else if (optKey == "shape" && eq != std::string::npos) {
                if (!PlaceholderArt::parseShape(value, &look.shape)) {
                    bad(lineNo, "unknown shape, the frame keeps the plain placeholder", value);
                    lookBroken = true;
                }
            } else if (optKey == "pattern" && eq != std::string::npos) {
                if (!PlaceholderArt::parsePattern(value, &look.pattern)) {
                    bad(lineNo, "unknown pattern, the frame keeps the plain placeholder", value);
                    lookBroken = true;
                }
            } else if (optKey == "colour" && eq != std::string::npos) {
                look.hasColor = PlaceholderArt::parseColor(value, &look.color);
                if (!look.hasColor) {
                    bad(lineNo, "colour does not parse (#rgb, #rrggbb or r,g,b), the frame keeps the plain placeholder",
                        value);
                    lookBroken = true;
                }
            } else if (optKey == "mark" && eq != std::string::npos) {
                const int characters = PlaceholderArt::countCharacters(value);
                if (characters < 1 || characters > 3) {
                    bad(lineNo, "mark needs one to three characters, the frame keeps the plain placeholder", value);
                    lookBroken = true;
                } else {
                    look.mark = value;
                }
            } else {
                bad(lineNo, "unknown option, ignored", option);
            }
        }
        if (rectGiven && (rect.size.width > width || rect.size.height > height)) {
            bad(lineNo, "rect larger than the frame, drawing a placeholder", tokens[2] + " " + tokens[3]);
            rectUsable = false;
        }
        // Has to come before the offset limits: a rect larger than the frame would make them
        // negative.
        if (!rectUsable) rect = Rect(0.f, 0.f, width, height);
        // The drawn part stays inside the untrimmed box.
        float maxX = (width - rect.size.width) * 0.5f;
        float maxY = (height - rect.size.height) * 0.5f;
        // A 60 wide rect in a 100 wide frame leaves (100 - 60) / 2 = 20 on each side, so an offset
        // of 25 becomes 20. An untrimmed frame has no room, and its offset becomes 0.
        if (std::fabs(offset.x) > maxX || std::fabs(offset.y) > maxY) {
            bad(lineNo, "offset moves the drawn part out of the frame, clamped", name);
            offset = Vec2(clampf(offset.x, -maxX, maxX), clampf(offset.y, -maxY, maxY));
        }
        auto seen = seenAt.find(name);
        if (seen != seenAt.end()) bad(lineNo, "frame listed again, this line replaces the one before", name);
        seenAt[name] = lineNo;

        SpriteFrame* frame = nullptr;
        // A frame's own image option wins over the current page for that line only.
        const std::string& file = ownImage.empty() ? page : ownImage;
        if (!file.empty() && rectUsable) {
            if (Texture2D* texture = picture(file, lineNo)) {
                // The rect keeps the picture's upright size, so a rotated one covers swapped sides
                // in the texture. With rect=10,20,30,50 it covers 50 by 30 and needs a picture of
                // at least 60 by 50.
                float coveredW = rotated ? rect.size.height : rect.size.width;
                float coveredH = rotated ? rect.size.width : rect.size.height;
                if (rect.origin.x + coveredW <= texture->getPixelsWide() &&
                    rect.origin.y + coveredH <= texture->getPixelsHigh()) {
                    frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, Size(width, height));
                } else {
                    bad(lineNo, "rect outside the picture, drawing a placeholder", name);
                }
            }
        }
        // Reached without a picture, with a bad rect or with a rect outside the picture. The frame
        // keeps its size and offset, so layouts built on it hold; `rotated` is dropped because a
        // placeholder is generated upright.
        if (!frame)
            frame = SpriteFrame::createPlaceholder(
                name, Size(width, height), rect.size, offset,
                light ? Texture2D::PlaceholderStyle::Light : Texture2D::PlaceholderStyle::Framed,
                lookBroken ? PlaceholderArt::Look() : look);
        insertFrame(name, frame, key);
        ++frames;
    }
    // Placeholders count as frames, so this warns only if no frame line had a usable name and
    // size.
    if (frames == 0) ENGINE_WARN(kTag, "%s lists no frames", logName.c_str());
    return true;
}

}  // namespace engine
