/*
 * Turns the JSON text of an animation into a definition that holds a ready list of placements for
 * each frame. The text becomes a document while the line of every object and array is noted; then
 * the members are read and checked, the length is settled and the keys are expanded frame by
 * frame. A wrong part, track or section is left out or given defaults with a log line, and reading
 * goes on; a text that is not valid JSON, not an object or too large is refused whole. The lookups
 * at the end only read the finished tables.
 */
#include "engine/anim/AnimationDefinition.h"

// rapidjson's internal stack adds to its pointer while it is still null before the first
// allocation; clang's sanitizer reports that on every parse although nothing is dereferenced.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Animation";
// Deeper documents are refused: nothing in the format nests more than a few levels, and the
// document's own teardown recurses.
constexpr int kMaxDepth = 32;
// Also the limit, in both directions, for anchors, scales and rotations.
constexpr double kMaxCoordinate = 1e6;

/// Reads the text and counts lines, so that objects can be reported by line.
class LineCountingStream {
public:
    using Ch = char;
    explicit LineCountingStream(const std::string& text)
        : mBegin(text.data()), mCur(text.data()), mEnd(text.data() + text.size()) {}
    // Past the end, Peek and Take both give a zero character, which rapidjson takes as the end of
    // the input. Take then leaves the position alone, so Tell never exceeds the size of the text.
    Ch Peek() const { return mCur < mEnd ? *mCur : '\0'; }
    Ch Take() {
        if (mCur >= mEnd) return '\0';
        Ch c = *mCur++;
        if (c == '\n') ++mLine;
        return c;
    }
    size_t Tell() const { return static_cast<size_t>(mCur - mBegin); }
    int line() const { return mLine; }
    // Read-only stream; the writing half of the concept is never used.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

private:
    const char* mBegin;
    const char* mCur;
    const char* mEnd;
    // Counts from 1 and moves on only once a newline has been taken.
    int mLine = 1;
};

using Document = rapidjson::Document;
using Value = rapidjson::Value;

/// Builds the document and records the line of every object and array in the order they open,
/// which is the order of a pre-order walk of the finished document.
class LineRecordingHandler {
public:
    // Keeps references only, so the document, the stream and the vector must outlive the handler.
    // The stream must be the one the reader takes from, or the lines would not match the brackets.
    LineRecordingHandler(Document& doc, const LineCountingStream& stream, std::vector<int>& lines)
        : mDoc(doc), mStream(stream), mLines(lines) {}
    bool Null() { return mDoc.Null(); }
    bool Bool(bool b) { return mDoc.Bool(b); }
    bool Int(int i) { return mDoc.Int(i); }
    bool Uint(unsigned i) { return mDoc.Uint(i); }
    bool Int64(int64_t i) { return mDoc.Int64(i); }
    bool Uint64(uint64_t i) { return mDoc.Uint64(i); }
    bool Double(double d) { return mDoc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return mDoc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return mDoc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return mDoc.Key(s, n, copy); }
    // open runs first, so a level too deep is refused before the document hears of it. Returning
    // false makes the reader stop with an error.
    bool StartObject() { return open() && mDoc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --mDepth;
        return mDoc.EndObject(n);
    }
    bool StartArray() { return open() && mDoc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --mDepth;
        return mDoc.EndArray(n);
    }
    bool tooDeep() const { return mTooDeep; }

private:
    // Depth is the number of brackets now open: the outermost is 1, the 32nd is accepted and the
    // 33rd sets the flag. The flag is needed because the reader reports a handler's refusal only
    // as a general termination.
    bool open() {
        if (++mDepth > kMaxDepth) {
            mTooDeep = true;
            return false;
        }
        mLines.push_back(mStream.line());
        return true;
    }
    Document& mDoc;
    const LineCountingStream& mStream;
    std::vector<int>& mLines;
    int mDepth = 0;
    bool mTooDeep = false;
};

// The whole state of a track at one key frame, including the values the key itself did not name.
// Opacity is a float from 0 to 255, so that a tween is rounded only once, in expand.
struct Key {
    int frame = 0;
    Vec2 position;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    float opacity = 255.f;
    bool hasColor = false;
    Color3B color;
    bool visible = true;
    bool tween = true;
};

// One part's keys, with frames strictly increasing. readTracks delivers at least one key per
// track, but settleFrameCount may cut that to none, which expand allows for.
struct Track {
    uint16_t part = 0;
    std::vector<Key> keys;
    const rapidjson::Value* where = nullptr;  ///< for log lines
};

bool isKnown(const char* name, std::initializer_list<const char*> known) {
    for (const char* k : known)
        if (std::strcmp(name, k) == 0) return true;
    return false;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Reads one text into one definition. The document is a member because mLineOf, mSectionLine and
// Track::where hold addresses of values inside it: it must not be changed or moved while they are
// in use.
class AnimationDefinitionParser {
public:
    AnimationDefinitionParser(AnimationDefinition& def, const std::string& text) : mDef(def), mText(text) {}

    // The order matters. Tracks find their parts by name, so parts come first; sections take the
    // file's fps as their default, so fps is read before them; the frame count is drawn from
    // tracks and sections, and keepSections and expand both need it. mLoaded is set last, so an
    // early return leaves it untouched.
    void run() {
        if (!parseJson()) return;
        if (!mDoc.IsObject()) {
            fail(&mDoc, "the document must be a JSON object");
            return;
        }
        checkMembers(mDoc, "the file", {"size", "fps", "frames", "parts", "tracks", "sections"});
        readSize();
        readFps();
        readParts();
        std::vector<Track> tracks = readTracks();
        std::vector<AnimationDefinition::Section> sections = readSections();
        if (!settleFrameCount(tracks, sections)) return;
        keepSections(sections);
        expand(tracks);
        mDef.mLoaded = true;
    }

private:
    /// The document as a const value: rapidjson's mutable member iterators compare ambiguously in C++20.
    const Value& root() const { return mDoc; }

    // --- reporting -------------------------------------------------------------------------

    int lineOf(const Value* v) const {
        auto it = mLineOf.find(v);
        return it == mLineOf.end() ? 1 : it->second;
    }

    // Text beyond 511 characters is cut off. Warnings set mHadErrors just as errors do, so a
    // definition can be loaded and still have had errors.
    void report(LogLevel level, const Value* at, const char* format, va_list args) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        log(kTag, level, "%s:%d: %s", mDef.mFileName.c_str(), lineOf(at), text);
        mDef.mHadErrors = true;
    }

    /// Something was wrong and is left out or replaced by its default.
    void warn(const Value* at, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        va_list args;
        va_start(args, format);
        report(LogLevel::Warning, at, format, args);
        va_end(args);
    }

    /// The whole file is unusable: the definition stays empty.
    void fail(const Value* at, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        va_list args;
        va_start(args, format);
        report(LogLevel::Error, at, format, args);
        va_end(args);
    }

    // An unknown member costs a log line and sets mHadErrors, but does not drop the object. A
    // misspelt optional member shows up here while its default stays in force.
    void checkMembers(const Value& object, const char* what, std::initializer_list<const char*> known) {
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            if (!isKnown(it->name.GetString(), known))
                warn(&object, "%s: unknown member \"%s\" is ignored", what, it->name.GetString());
        }
    }

    // --- JSON --------------------------------------------------------------------------------

    bool parseJson() {
        if (mText.empty()) {
            log(kTag, LogLevel::Error, "%s:1: the file is empty", mDef.mFileName.c_str());
            mDef.mHadErrors = true;
            return false;
        }
        LineCountingStream stream(mText);
        std::vector<int> lines;
        rapidjson::Reader reader;
        bool tooDeep = false;
        // Populate calls this with the document as receiver of the events, and takes over the
        // finished root only when it returns true.
        auto generate = [&](Document& doc) {
            LineRecordingHandler handler(doc, stream, lines);
            // The iterative parser keeps its state on a stack of its own, so nested input does not
            // use up the call stack.
            bool ok = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
            tooDeep = handler.tooDeep();
            return ok;
        };
        mDoc.Populate(generate);
        if (reader.HasParseError()) {
            size_t offset = std::min(reader.GetErrorOffset(), mText.size());
            int line = 1 + static_cast<int>(std::count(mText.begin(), mText.begin() + offset, '\n'));
            const char* what = tooDeep ? "nested too deeply" : rapidjson::GetParseError_En(reader.GetParseErrorCode());
            log(kTag, LogLevel::Error, "%s:%d: not valid JSON: %s", mDef.mFileName.c_str(), line, what);
            mDef.mHadErrors = true;
            return false;
        }
        // Pre-order walk: the same order in which the handler saw objects and arrays open.
        std::vector<const Value*> stack{&mDoc};
        // Index of the next recorded line to hand out. Children are pushed last to first so that
        // the first is popped first: for {"a": [], "b": {}} the lines go to the root, then a's
        // array, then b's object. Pushed forwards, a and b would swap lines.
        size_t next = 0;
        while (!stack.empty()) {
            const Value* v = stack.back();
            stack.pop_back();
            if (v->IsObject()) {
                if (next < lines.size()) mLineOf[v] = lines[next++];
                for (auto it = v->MemberEnd(); it != v->MemberBegin();) stack.push_back(&(--it)->value);
            } else if (v->IsArray()) {
                if (next < lines.size()) mLineOf[v] = lines[next++];
                for (auto it = v->End(); it != v->Begin();) stack.push_back(--it);
            }
        }
        return true;
    }

    // --- readers of values -------------------------------------------------------------------

    static bool readNumber(const Value& v, double lo, double hi, float* out) {
        // On failure *out is left alone. Both bounds are included; NaN compares false with either
        // of them, so only isfinite turns it away.
        if (!v.IsNumber()) return false;
        double d = v.GetDouble();
        if (!std::isfinite(d) || d < lo || d > hi) return false;
        *out = static_cast<float>(d);
        return true;
    }

    // *a may already be written when the second number fails, so a caller must put back its
    // default for both, as readSize and readParts do.
    static bool readPair(const Value& v, double lo, double hi, float* a, float* b) {
        return v.IsArray() && v.Size() == 2 && readNumber(v[0], lo, hi, a) && readNumber(v[1], lo, hi, b);
    }

    // Writes *out only when all three numbers are good. They must be whole numbers: 255 is taken,
    // while 255.0 is a double to rapidjson and is refused.
    static bool readColor(const Value& v, Color3B* out) {
        if (!v.IsArray() || v.Size() != 3) return false;
        uint8_t c[3];
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255) return false;
            c[i] = static_cast<uint8_t>(v[i].GetInt());
        }
        *out = Color3B(c[0], c[1], c[2]);
        return true;
    }

    // Frames count from 0, so kMaxFrames itself is refused here although it is allowed as the
    // value of "frames".
    static bool readFrame(const Value& v, int* out) {
        if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() >= AnimationDefinition::kMaxFrames) return false;
        *out = v.GetInt();
        return true;
    }

    // --- sections of the file ------------------------------------------------------------------

    void readSize() {
        auto it = root().FindMember("size");
        float w = 0.f, h = 0.f;
        if (it == root().MemberEnd()) {
            warn(&mDoc, "\"size\" is missing; the content size is 0 x 0");
        } else if (!readPair(it->value, 0.0, AnimationDefinition::kMaxSide, &w, &h)) {
            warn(&mDoc, "\"size\" must be [width, height], each from 0 to %g; the content size is 0 x 0",
                 AnimationDefinition::kMaxSide);
            w = h = 0.f;
        }
        mDef.mSize = Size(w, h);
    }

    // A missing member is silent and a wrong one warns; either way mFps keeps the value the
    // definition was made with.
    void readFps() {
        auto it = root().FindMember("fps");
        if (it == root().MemberEnd()) return;
        float fps = 0.f;
        // A positive number too small for a float, such as 1e-60, passes the bounds and turns into
        // 0, so the converted value is tested again.
        if (!readNumber(it->value, 0.0, AnimationDefinition::kMaxFps, &fps) || fps <= 0.f) {
            warn(&mDoc, "\"fps\" must be above 0 and at most %g; using %g", AnimationDefinition::kMaxFps,
                 AnimationDefinition::kDefaultFps);
            return;
        }
        mDef.mFps = fps;
    }

    void readParts() {
        auto it = root().FindMember("parts");
        if (it == root().MemberEnd()) return;
        if (!it->value.IsArray()) {
            warn(&mDoc, "\"parts\" must be an array; the animation has no parts");
            return;
        }
        const Value& parts = it->value;
        for (rapidjson::SizeType i = 0; i < parts.Size(); ++i) {
            const Value& p = parts[i];
            // Counts the parts kept, not the entries seen, so entries left out do not use up the
            // limit.
            if (mDef.mParts.size() >= AnimationDefinition::kMaxParts) {
                warn(&p, "more than %zu parts; the rest are left out", AnimationDefinition::kMaxParts);
                break;
            }
            if (!p.IsObject()) {
                warn(&parts, "part %u is not an object and is left out", i);
                continue;
            }
            checkMembers(p, "part", {"name", "sprite", "anchor", "color", "blend"});
            auto sprite = p.FindMember("sprite");
            if (sprite == p.MemberEnd() || !sprite->value.IsString() || sprite->value.GetStringLength() == 0) {
                warn(&p, "part %u has no \"sprite\" name and is left out", i);
                continue;
            }
            AnimationDefinition::Part part;
            part.sprite = sprite->value.GetString();
            // The sprite name stands unless a valid "name" replaces it. Two unnamed parts with the
            // same sprite therefore clash below, and the second is left out.
            part.name = part.sprite;
            if (auto name = p.FindMember("name"); name != p.MemberEnd()) {
                if (name->value.IsString() && name->value.GetStringLength() > 0)
                    part.name = name->value.GetString();
                else
                    warn(&p, "part %u: \"name\" must be a text; using its sprite name", i);
            }
            if (mDef.findPart(part.name) >= 0) {
                warn(&p, "part \"%s\" is named twice; the second is left out", part.name.c_str());
                continue;
            }
            if (auto anchor = p.FindMember("anchor"); anchor != p.MemberEnd()) {
                if (!readPair(anchor->value, -kMaxCoordinate, kMaxCoordinate, &part.anchor.x, &part.anchor.y)) {
                    warn(&p, "part \"%s\": \"anchor\" must be [x, y]; using the centre", part.name.c_str());
                    part.anchor = Vec2(0.5f, 0.5f);
                }
            }
            if (auto color = p.FindMember("color"); color != p.MemberEnd()) {
                if (!readColor(color->value, &part.color)) {
                    warn(&p, "part \"%s\": \"color\" must be [r, g, b] from 0 to 255; using white", part.name.c_str());
                    part.color = Color3B::WHITE;
                }
            }
            // These two exact colours act as markers and must be tested after the colour is read:
            // [0, 255, 0] makes a roof part and [0, 0, 255] a wall part, while [0, 254, 0] sets no
            // key.
            if (part.color == Color3B(0, 255, 0)) part.key = AnimationDefinition::PartKey::Roof;
            if (part.color == Color3B(0, 0, 255)) part.key = AnimationDefinition::PartKey::Wall;
            if (auto blend = p.FindMember("blend"); blend != p.MemberEnd()) {
                std::string mode = blend->value.IsString() ? blend->value.GetString() : "";
                if (mode == "additive")
                    part.additive = true;
                else if (mode != "normal")
                    warn(&p, "part \"%s\": \"blend\" must be \"normal\" or \"additive\"; using normal",
                         part.name.c_str());
            }
            // Every rejection has left the loop body by now, so the flags speak only for parts
            // that are really added.
            mDef.mHasRoofParts |= part.key == AnimationDefinition::PartKey::Roof;
            mDef.mHasWallParts |= part.key == AnimationDefinition::PartKey::Wall;
            mDef.mParts.push_back(std::move(part));
        }
    }

    /// Reads one key on top of the previous key's values; false (with a log line) when it is wrong.
    bool readKey(const Value& k, const std::string& partName, Key* key) {
        checkMembers(
            k, "key",
            {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "opacity", "color", "visible", "tween"});
        // Saved before readFrame overwrites key->frame. A frame below 0, set by readTracks, marks
        // the first key, which has no earlier one to follow.
        int previous = key->frame;
        bool first = key->frame < 0;
        auto frame = k.FindMember("frame");
        if (frame == k.MemberEnd() || !readFrame(frame->value, &key->frame)) {
            warn(&k, "track of \"%s\": a key needs a \"frame\" from 0 to %d; the track is left out", partName.c_str(),
                 AnimationDefinition::kMaxFrames - 1);
            return false;
        }
        // Equal frames are refused too: expand divides by the distance between neighbouring keys,
        // which must therefore be at least 1.
        if (!first && key->frame <= previous) {
            warn(&k, "track of \"%s\": key frames must increase (%d after %d); the track is left out", partName.c_str(),
                 key->frame, previous);
            return false;
        }
        struct NumberField {
            const char* name;
            float* out;
            double lo, hi;
        };
        // The table is read in order, and "scale" must stay ahead of "scaleX" and "scaleY":
        // {"scale": 2, "scaleY": 3} first sets both to 2, then y to 3. Placed after them, "scale"
        // would overwrite the single values.
        const NumberField numbers[] = {
            {"x", &key->position.x, -kMaxCoordinate, kMaxCoordinate},
            {"y", &key->position.y, -kMaxCoordinate, kMaxCoordinate},
            {"scale", &key->scaleX, -kMaxCoordinate, kMaxCoordinate},
            {"scaleX", &key->scaleX, -kMaxCoordinate, kMaxCoordinate},
            {"scaleY", &key->scaleY, -kMaxCoordinate, kMaxCoordinate},
            {"rotation", &key->rotation, -kMaxCoordinate, kMaxCoordinate},
            {"opacity", &key->opacity, 0.0, 255.0},
        };
        for (const NumberField& field : numbers) {
            auto it = k.FindMember(field.name);
            if (it == k.MemberEnd()) continue;
            // Later keys build on this one's values, so a wrong value drops the whole track and
            // not just the key. The key may be half written by then; the caller discards it.
            if (!readNumber(it->value, field.lo, field.hi, field.out)) {
                warn(&k, "track of \"%s\", frame %d: \"%s\" must be a number from %g to %g; the track is left out",
                     partName.c_str(), key->frame, field.name, field.lo, field.hi);
                return false;
            }
            if (std::strcmp(field.name, "scale") == 0) key->scaleY = key->scaleX;
        }
        if (auto it = k.FindMember("color"); it != k.MemberEnd()) {
            if (!readColor(it->value, &key->color)) {
                warn(&k, "track of \"%s\", frame %d: \"color\" must be [r, g, b] from 0 to 255; the track is left out",
                     partName.c_str(), key->frame);
                return false;
            }
            // Within a track this never goes back to false: once a key has named a colour, every
            // later key carries one.
            key->hasColor = true;
        }
        struct BoolField {
            const char* name;
            bool* out;
        };
        for (const BoolField& field : {BoolField{"visible", &key->visible}, BoolField{"tween", &key->tween}}) {
            auto it = k.FindMember(field.name);
            if (it == k.MemberEnd()) continue;
            if (!it->value.IsBool()) {
                warn(&k, "track of \"%s\", frame %d: \"%s\" must be true or false; the track is left out",
                     partName.c_str(), key->frame, field.name);
                return false;
            }
            *field.out = it->value.GetBool();
        }
        return true;
    }

    std::vector<Track> readTracks() {
        std::vector<Track> tracks;
        auto it = root().FindMember("tracks");
        if (it == root().MemberEnd()) return tracks;
        if (!it->value.IsArray()) {
            warn(&mDoc, "\"tracks\" must be an array; nothing is drawn");
            return tracks;
        }
        const Value& list = it->value;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const Value& t = list[i];
            if (tracks.size() >= AnimationDefinition::kMaxTracks) {
                warn(&t, "more than %zu tracks; the rest are left out", AnimationDefinition::kMaxTracks);
                break;
            }
            if (!t.IsObject()) {
                warn(&list, "track %u is not an object and is left out", i);
                continue;
            }
            checkMembers(t, "track", {"part", "keys"});
            auto part = t.FindMember("part");
            int partIndex = -1;
            // A missing, non-text or unknown name all end in -1, so the one test below covers the
            // three cases.
            if (part != t.MemberEnd() && part->value.IsString()) partIndex = mDef.findPart(part->value.GetString());
            if (partIndex < 0) {
                warn(&t, "track %u names no known part (\"part\" must be the name of a part); it is left out", i);
                continue;
            }
            // The reference stays good because no part is added once readParts is done.
            const std::string& partName = mDef.mParts[static_cast<size_t>(partIndex)].name;
            auto keys = t.FindMember("keys");
            if (keys == t.MemberEnd() || !keys->value.IsArray() || keys->value.Empty()) {
                warn(&t, "track of \"%s\" needs a non-empty \"keys\" array; it is left out", partName.c_str());
                continue;
            }
            Track track;
            track.part = static_cast<uint16_t>(partIndex);
            track.where = &t;
            Key key;
            // Tells readKey that no key came before. The same Key is carried through the loop:
            // after {"frame": 0, "x": 10, "y": 5}, the key {"frame": 8, "x": 30} also has y = 5.
            key.frame = -1;
            bool ok = true;
            for (const Value& k : keys->value.GetArray()) {
                if (!k.IsObject()) {
                    warn(&keys->value, "track of \"%s\": every key must be an object; the track is left out",
                         partName.c_str());
                    ok = false;
                    break;
                }
                // A key starts from the previous key's values, so a key names only what changes.
                if (!readKey(k, partName, &key)) {
                    ok = false;
                    break;
                }
                track.keys.push_back(key);
            }
            // Placements later take their track number from the position in this list, so it
            // counts the tracks kept, not the entries in the file.
            if (ok) tracks.push_back(std::move(track));
        }
        return tracks;
    }

    std::vector<AnimationDefinition::Section> readSections() {
        std::vector<AnimationDefinition::Section> sections;
        auto it = root().FindMember("sections");
        if (it == root().MemberEnd()) return sections;
        if (!it->value.IsArray()) {
            warn(&mDoc, "\"sections\" must be an array; the animation has no sections");
            return sections;
        }
        const Value& list = it->value;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const Value& s = list[i];
            if (!s.IsObject()) {
                warn(&list, "section %u is not an object and is left out", i);
                continue;
            }
            checkMembers(s, "section", {"name", "from", "to", "fps"});
            AnimationDefinition::Section section;
            section.fps = mDef.mFps;
            auto name = s.FindMember("name");
            if (name == s.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0) {
                warn(&s, "section %u has no \"name\" and is left out", i);
                continue;
            }
            section.name = name->value.GetString();
            auto from = s.FindMember("from");
            auto to = s.FindMember("to");
            // Both members must be known to exist before they are read, and both frames must be
            // read before they are compared. The section includes both ends, so "from" and "to"
            // both at 5 make one frame.
            if (from == s.MemberEnd() || to == s.MemberEnd() || !readFrame(from->value, &section.from) ||
                !readFrame(to->value, &section.to) || section.to < section.from) {
                warn(&s, "section \"%s\" needs frames \"from\" <= \"to\", each from 0 to %d; it is left out",
                     section.name.c_str(), AnimationDefinition::kMaxFrames - 1);
                continue;
            }
            if (auto fps = s.FindMember("fps"); fps != s.MemberEnd()) {
                if (!readNumber(fps->value, 0.0, AnimationDefinition::kMaxFps, &section.fps) || section.fps <= 0.f) {
                    warn(&s, "section \"%s\": \"fps\" must be above 0 and at most %g; it is left out",
                         section.name.c_str(), AnimationDefinition::kMaxFps);
                    continue;
                }
            }
            // Looks only at sections already accepted, so one rejected above does not reserve its
            // name.
            bool duplicate = std::any_of(sections.begin(), sections.end(),
                                         [&](const AnimationDefinition::Section& o) { return o.name == section.name; });
            if (duplicate) {
                warn(&s, "section \"%s\" is named twice; the second is left out", section.name.c_str());
                continue;
            }
            // Must come before push_back, while size() is still the index this section is about to
            // get; keepSections looks it up by that index.
            mSectionLine[sections.size()] = &s;
            sections.push_back(std::move(section));
        }
        return sections;
    }

    /// The timeline's length: "frames" when given, else one past the last frame anything names.
    bool settleFrameCount(std::vector<Track>& tracks, const std::vector<AnimationDefinition::Section>& sections) {
        int count = 0;
        auto frames = root().FindMember("frames");
        bool given = false;
        if (frames != root().MemberEnd()) {
            if (frames->value.IsInt() && frames->value.GetInt() >= 1 &&
                frames->value.GetInt() <= AnimationDefinition::kMaxFrames) {
                count = frames->value.GetInt();
                given = true;
            } else {
                warn(&mDoc, "\"frames\" must be a whole number from 1 to %d; counting the frames instead",
                     AnimationDefinition::kMaxFrames);
            }
        }
        // Frames count from 0, so a section up to 19 and a last key at 24 give a length of 25.
        // back() is the track's highest frame, and it exists because readTracks keeps no track
        // without keys. With nothing to count, the length stays 0.
        if (!given) {
            for (const auto& s : sections) count = std::max(count, s.to + 1);
            for (const auto& t : tracks) count = std::max(count, t.keys.back().frame + 1);
        }
        mDef.mFrameCount = count;

        size_t placements = 0;
        for (auto& t : tracks) {
            // Frames increase, so the first key outside the timeline marks where to cut. The last
            // key left then holds its values to the end instead of moving towards a key that is
            // gone.
            size_t kept = 0;
            while (kept < t.keys.size() && t.keys[kept].frame < count) ++kept;
            if (kept < t.keys.size()) {
                warn(t.where, "track of \"%s\": keys after the last frame %d are ignored",
                     mDef.mParts[t.part].name.c_str(), count - 1);
                t.keys.resize(kept);
            }
            // At most one placement per frame from the first key on: 100 frames and a first key at
            // 40 make 60. Hidden frames are counted too, so the sum is an upper limit, known
            // before expand allocates anything.
            if (!t.keys.empty()) placements += static_cast<size_t>(count - t.keys.front().frame);
        }
        if (placements > AnimationDefinition::kMaxPlacements) {
            fail(&mDoc, "the animation is too large (%zu placements; at most %zu)", placements,
                 AnimationDefinition::kMaxPlacements);
            // Takes back what readParts stored, flags included. Sections need no clearing, as
            // keepSections has not run yet.
            mDef.mParts.clear();
            mDef.mHasRoofParts = mDef.mHasWallParts = false;
            mDef.mFrameCount = 0;
            return false;
        }
        return true;
    }

    // Leaves something out only when the file gave a valid "frames" value, since a counted length
    // already reaches past each section's end.
    void keepSections(std::vector<AnimationDefinition::Section>& sections) {
        for (size_t i = 0; i < sections.size(); ++i) {
            auto& s = sections[i];
            if (s.to >= mDef.mFrameCount) {
                warn(mSectionLine[i], "section \"%s\" ends at frame %d, past the last frame %d; it is left out",
                     s.name.c_str(), s.to, mDef.mFrameCount - 1);
                continue;
            }
            // The name is copied as the map's key, and the index taken from size(), before the
            // section is moved away.
            mDef.mSectionIndex[s.name] = mDef.mSections.size();
            mDef.mSections.push_back(std::move(s));
        }
    }

    /// Resolves every track on every frame into placements, so that drawing is a plain lookup.
    void expand(const std::vector<Track>& tracks) {
        const int count = mDef.mFrameCount;
        // One entry more than there are frames: entry f is where frame f's placements begin and
        // entry f + 1 where they end. The extra entry gives the last frame its end; with no frames
        // the table is a single 0.
        mDef.mFrameStart.assign(static_cast<size_t>(count) + 1, 0);
        // Remembers each track's current key. Frames only go up, so a cursor never steps back, and
        // the keys are walked once in all instead of being searched on every frame.
        std::vector<size_t> cursor(tracks.size(), 0);
        for (int f = 0; f < count; ++f) {
            mDef.mFrameStart[static_cast<size_t>(f)] = static_cast<uint32_t>(mDef.mPlacements.size());
            for (size_t t = 0; t < tracks.size(); ++t) {
                const std::vector<Key>& keys = tracks[t].keys;
                // A track shows nothing before its first key. The test for empty comes first
                // because front() needs a key, and the cut may have removed them all.
                if (keys.empty() || f < keys.front().frame) continue;
                size_t& c = cursor[t];
                while (c + 1 < keys.size() && keys[c + 1].frame <= f) ++c;
                const Key& k = keys[c];
                // Only the current key decides: a hidden key hides the track until the next key,
                // while a tween towards a hidden key still runs until that key is reached.
                if (!k.visible) continue;
                AnimationDefinition::Placement p;
                p.part = tracks[t].part;
                p.track = static_cast<uint16_t>(t);
                p.position = k.position;
                p.scaleX = k.scaleX;
                p.scaleY = k.scaleY;
                p.rotation = k.rotation;
                float opacity = k.opacity;
                p.hasColor = k.hasColor;
                p.color = k.color;
                // The current key's flag rules the whole span up to the next key. On the key's own
                // frame, and after the last key, its values are used as they stand.
                if (k.tween && c + 1 < keys.size() && f > k.frame) {
                    const Key& n = keys[c + 1];
                    // With keys at 10 and 20, frame 15 gives s = 5 / 10 = 0.5, so x from 100 to
                    // 200 is at 150. s stays below 1, because the cursor moves on at n.frame. The
                    // casts matter: whole-number division would give 0 throughout.
                    float s = static_cast<float>(f - k.frame) / static_cast<float>(n.frame - k.frame);
                    p.position = Vec2(lerp(k.position.x, n.position.x, s), lerp(k.position.y, n.position.y, s));
                    p.scaleX = lerp(k.scaleX, n.scaleX, s);
                    p.scaleY = lerp(k.scaleY, n.scaleY, s);
                    // Angles are blended as plain numbers, not by the shorter way round: from 350
                    // to 10 the value runs down through 180.
                    p.rotation = lerp(k.rotation, n.rotation, s);
                    opacity = lerp(k.opacity, n.opacity, s);
                    // When only the next key has a colour there is nothing to blend from, so the
                    // colour starts at that key's frame.
                    if (k.hasColor && n.hasColor) {
                        p.color = Color3B(static_cast<uint8_t>(std::lround(lerp(k.color.r, n.color.r, s))),
                                          static_cast<uint8_t>(std::lround(lerp(k.color.g, n.color.g, s))),
                                          static_cast<uint8_t>(std::lround(lerp(k.color.b, n.color.b, s))));
                    }
                }
                // Rounds to the nearest whole number, where a bare cast would cut the fraction
                // off; the clamp keeps the value within a byte.
                p.opacity = static_cast<uint8_t>(std::lround(clampf(opacity, 0.f, 255.f)));
                mDef.mPlacements.push_back(p);
            }
        }
        mDef.mFrameStart[static_cast<size_t>(count)] = static_cast<uint32_t>(mDef.mPlacements.size());
    }

    AnimationDefinition& mDef;
    const std::string& mText;
    Document mDoc;
    std::unordered_map<const Value*, int> mLineOf;
    // Keyed by the index in the list that readSections returns, which can differ from the index in
    // the file and in mDef.mSections.
    std::map<size_t, const Value*> mSectionLine;
};

// Never gives null: a refused text still yields a definition, with mHadErrors set and mLoaded not.
// The name is stored before parsing because the log lines print it; no file is opened here.
std::shared_ptr<const AnimationDefinition> AnimationDefinition::createFromString(const std::string& text,
                                                                                 const std::string& fileName) {
    std::shared_ptr<AnimationDefinition> def(new AnimationDefinition());
    def->mFileName = fileName;
    AnimationDefinitionParser(*def, text).run();
    return def;
}

// Neither parses nor logs, so unlike a refused text it does not set mHadErrors.
std::shared_ptr<const AnimationDefinition> AnimationDefinition::createEmpty(const std::string& fileName) {
    std::shared_ptr<AnimationDefinition> def(new AnimationDefinition());
    def->mFileName = fileName;
    return def;
}

// A linear search, also used by readParts while the list is still growing, to keep names unique.
// The index is what tracks and their placements store as their part.
int AnimationDefinition::findPart(const std::string& name) const {
    for (size_t i = 0; i < mParts.size(); ++i)
        if (mParts[i].name == name) return static_cast<int>(i);
    return -1;
}

// Only sections that keepSections accepted are in the index, so one that ran past the last frame
// gives null like an unknown name. The result points into the definition and must not outlive it.
const AnimationDefinition::Section* AnimationDefinition::findSection(const std::string& name) const {
    auto it = mSectionIndex.find(name);
    return it == mSectionIndex.end() ? nullptr : &mSections[it->second];
}

// A frame outside the timeline gives null and a count of 0. With starts 0, 2, 2, 3, frame 0 has
// two placements, frame 1 none and frame 2 one. The pointer can be non-null for a frame with none,
// so go by the count.
const AnimationDefinition::Placement* AnimationDefinition::getPlacements(int frame, size_t* count) const {
    if (frame < 0 || frame >= mFrameCount || mFrameStart.empty()) {
        *count = 0;
        return nullptr;
    }
    uint32_t begin = mFrameStart[static_cast<size_t>(frame)];
    *count = mFrameStart[static_cast<size_t>(frame) + 1] - begin;
    return mPlacements.data() + begin;
}

}  // namespace engine
