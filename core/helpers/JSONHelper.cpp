#include "core/helpers/JSONHelper.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/effects/VRNParticle.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

float number(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return 0.f;
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber()) return 0.f;
    // A number beyond the float range (outside input) would be undefined when narrowed.
    return static_cast<float>(
        std::clamp(member->value.GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

int integer(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return 0;
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber()) return 0;
    if (member->value.IsInt()) return member->value.GetInt();
    double value = member->value.GetDouble();
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

bool hasNonNull(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return false;
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && !member->value.IsNull();
}

void applyRotationOrSkew(engine::Node* node, const rapidjson::Value& object) {
    if (hasNonNull(object, "rotation")) {
        node->setRotation(number(object, "rotation"));
    } else {
        node->setSkewX(number(object, "skewX"));
        node->setSkewY(number(object, "skewY"));
    }
}

// One unsigned decimal as the C library's %u reads it: optional white space and sign, then digits.
bool readUnsigned(const char*& cursor, unsigned long& value) {
    const char* start = cursor;
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    const char* digits = start;
    if (*digits == '+' || *digits == '-') ++digits;
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    value = std::strtoul(start, &end, 10);
    cursor = end;
    return true;
}

}  // namespace

void JSONHelper::setupNodeTransformation(engine::Node* node, const rapidjson::Value& object) {
    if (!node) return;
    node->setLocalZOrder(integer(object, "depth"));
    node->setPosition(number(object, "x"), number(object, "y"));
    applyRotationOrSkew(node, object);
    float scaleX = number(object, "scaleX");
    float scaleY = number(object, "scaleY");
    if (scaleX != 0.f && scaleY != 0.f) {
        // The width goes through both scales, as the layouts were authored against.
        node->setContentSize(
            engine::Size(number(object, "width") / scaleX / scaleY, number(object, "height") / scaleY));
    } else {
        engine::log("JSONHelper", engine::LogLevel::Warning,
                    "JSONHelper::setupNodeTransformation scale %g x %g, content size left as it was", scaleX, scaleY);
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
}

void JSONHelper::setupNodeTransformationWithAnchor(engine::Node* node, const rapidjson::Value& object) {
    if (!node) return;
    setupNodeTransformation(node, object);
    node->setAnchorPoint(number(object, "anchorX"), number(object, "anchorY"));
}

void JSONHelper::setupParticleTransformation(VRNParticle* particle, const rapidjson::Value& object) {
    if (!particle) return;
    particle->setLocalZOrder(integer(object, "depth"));
    if (object.IsObject() && object.HasMember("anchorX"))
        particle->setAnchorPoint(number(object, "anchorX"), number(object, "anchorY"));
    particle->setContentSize(engine::Size(number(object, "width"), number(object, "height")));
    particle->setPosition(number(object, "x"), number(object, "y"));
    applyRotationOrSkew(particle, object);
    particle->setScaleX(number(object, "scaleX"));
    particle->setScaleY(number(object, "scaleY"));
}

std::string JSONHelper::stringify(const rapidjson::Value& value, size_t* length, bool pretty) {
    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        value.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
    }
    std::string text(buffer.GetString(), buffer.GetSize());
    if (length) *length = text.size();
    return text;
}

std::string colorToString(const engine::Color3B& colour) {
    return std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b);
}

engine::Color3B stringToColor(const std::string& text) {
    unsigned long components[3] = {0, 0, 0};
    const char* cursor = text.c_str();
    bool matched = true;
    for (int i = 0; i < 3 && matched; ++i) {
        if (i > 0) {
            if (*cursor != ',') {
                matched = false;
                break;
            }
            ++cursor;
        }
        matched = readUnsigned(cursor, components[i]);
    }
    if (!matched) {
        engine::log("JSONHelper", engine::LogLevel::Warning, "stringToColor: \"%s\" is not a colour, using 0,0,0",
                    text.c_str());
        return engine::Color3B(0, 0, 0);
    }
    return engine::Color3B(static_cast<uint8_t>(components[0] & 0xFF), static_cast<uint8_t>(components[1] & 0xFF),
                           static_cast<uint8_t>(components[2] & 0xFF));
}

namespace {

// 1-based line of a byte offset, for messages that point into a document.
int lineAt(const char* text, size_t length, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < length; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Hands the reader's events to a document, converting numbers itself: the library's exact conversion
// misreads some numbers of a damaged document (a zero with a large exponent), and its fast one does
// not give back every double it wrote, while saved values (the time manager's elapsed time, the
// settings' levels) must survive a save exactly. It also refuses the bracket that opens level
// kMaxDepth + 1, so the depth, and with it the recursive parse's stack, is bounded without a pass of
// its own over the text.
class ExactNumbers {
    static constexpr char kFraction[3] = {'.', 'e', 'E'};

public:
    explicit ExactNumbers(rapidjson::Document& document) : mDocument(document) {}

    bool Null() { return mDocument.Null(); }
    bool Bool(bool b) { return mDocument.Bool(b); }
    bool Int(int i) { return mDocument.Int(i); }
    bool Uint(unsigned u) { return mDocument.Uint(u); }
    bool Int64(int64_t i) { return mDocument.Int64(i); }
    bool Uint64(uint64_t u) { return mDocument.Uint64(u); }
    bool Double(double d) { return mDocument.Double(d); }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return mDocument.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return mDocument.Key(text, length, copy); }
    bool StartObject() { return Open() && mDocument.StartObject(); }
    bool EndObject(rapidjson::SizeType count) {
        --miDepth;
        return mDocument.EndObject(count);
    }
    bool StartArray() { return Open() && mDocument.StartArray(); }
    bool EndArray(rapidjson::SizeType count) {
        --miDepth;
        return mDocument.EndArray(count);
    }
    bool TooDeep() const { return mbTooDeep; }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        // Nearly every number of a save is a short integer: read those digit by digit.
        if (length > 0 && length <= 9) {
            const bool negative = text[0] == '-';
            int64_t value = 0;
            rapidjson::SizeType i = negative ? 1 : 0;
            bool digits = i < length;
            for (; i < length && digits; ++i) {
                const char c = text[i];
                digits = c >= '0' && c <= '9';
                value = value * 10 + (c - '0');
            }
            if (digits) return negative ? mDocument.Int64(-value) : mDocument.Uint64(static_cast<uint64_t>(value));
        }
        // from_chars, unlike the C library, ignores the locale and rounds correctly.
        const char* last = text + length;
        if (std::find_first_of(text, last, kFraction, kFraction + 3) == last) {
            if (text[0] == '-') {
                int64_t value = 0;
                auto [end, error] = std::from_chars(text, last, value);
                if (error == std::errc() && end == last) return mDocument.Int64(value);
            } else {
                uint64_t value = 0;
                auto [end, error] = std::from_chars(text, last, value);
                if (error == std::errc() && end == last) return mDocument.Uint64(value);
            }
        }
        // Integers beyond 64 bits become doubles, as the library makes them.
        double value = 0.;
        auto [end, error] = std::from_chars(text, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value)) return false;
        return mDocument.Double(value);
    }

private:
    bool Open() {
        if (++miDepth <= JSONHelper::kMaxDepth) return true;
        mbTooDeep = true;
        return false;
    }

    rapidjson::Document& mDocument;
    int miDepth = 0;
    bool mbTooDeep = false;
};

}  // namespace

bool JSONHelper::ParseDocumentInPlace(rapidjson::Document& document, std::string& text) {
    // The string's own terminator ends the stream; a NUL before it reads as the end, as it does in
    // ParseDocument's streams.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document& handler) {
        ExactNumbers numbers(handler);
        rapidjson::Reader reader;
        rapidjson::InsituStringStream stream(text.data());
        result = reader.Parse<kFlags>(stream, numbers);
        return !result.IsError();
    };
    document.Populate(generate);
    if (!result.IsError()) return true;
    document.SetObject();
    return false;
}

bool JSONHelper::ParseDocument(rapidjson::Document& document, const char* text, size_t length,
                               const std::string& sourceName, std::string* error) {
    // Documents stored with their terminating NUL are read without it.
    const size_t stored = length;
    while (length > 0 && text[length - 1] == '\0') --length;
    // A text that ends in the NUL it was stored with, and holds no other, parses from a plain string
    // stream, which reads faster than a stream over a counted buffer.
    const bool terminated = length < stored && std::memchr(text, '\0', length) == nullptr;
    // The recursive reader: its calls follow the document's shape and predict better than the
    // iterative reader's state table; the handler bounds how deep it goes.
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generate = [&](rapidjson::Document& handler) {
        ExactNumbers numbers(handler);
        rapidjson::Reader reader;
        if (terminated) {
            rapidjson::StringStream stream(text);
            result = reader.Parse<kFlags>(stream, numbers);
        } else {
            rapidjson::MemoryStream memory(text, length);
            rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
            result = reader.Parse<kFlags>(stream, numbers);
        }
        tooDeep = numbers.TooDeep();
        return !result.IsError();
    };
    document.Populate(generate);
    if (!result.IsError()) return true;
    // A refused bracket is the character before the reported offset.
    const std::string message =
        tooDeep ? sourceName + " line " + std::to_string(lineAt(text, length, result.Offset() - 1)) +
                      ": nested deeper than " + std::to_string(kMaxDepth) + " levels"
                : sourceName + " line " + std::to_string(lineAt(text, length, result.Offset())) + ": " +
                      rapidjson::GetParseError_En(result.Code());
    document.SetObject();
    ENGINE_ERROR("JSONHelper", "JSONHelper::ParseDocument %s", message.c_str());
    if (error) *error = message;
    return false;
}
