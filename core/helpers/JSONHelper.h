#pragma once
// Layout helpers over JSON values: node and particle placement from the "transformation" objects
// of the village and land layouts, JSON text output for the server client, and the colour text
// of saved lands and server records.

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
}
class VRNParticle;

class JSONHelper {
public:
    /// Depth, position, rotation or skew, content size (width over both scales, height over the
    /// vertical scale) and scale. A missing number reads as 0.
    static void setupNodeTransformation(engine::Node* node, const rapidjson::Value& object);
    /// The same, then the anchor point.
    static void setupNodeTransformationWithAnchor(engine::Node* node, const rapidjson::Value& object);
    /// Places a particle system: depth, anchor when given, content size (not divided by the
    /// scales), position, rotation or skew, scale.
    static void setupParticleTransformation(VRNParticle* particle, const rapidjson::Value& object);
    /// The JSON text of a value: pretty with four-space indents, or compact. `length`, when given,
    /// receives the text's length in bytes.
    static std::string stringify(const rapidjson::Value& value, size_t* length = nullptr, bool pretty = false);
    /// A record's own object (its `Serialize`) as the whole document, pretty.
    template <typename Record>
    static std::string stringifySerializable(const Record& record) {
        rapidjson::Document document(rapidjson::kObjectType);
        record.Serialize(document, document.GetAllocator());
        return stringify(document, nullptr, true);
    }
    /// An object whose one member, `memberName`, holds the record's own object, pretty.
    template <typename Record>
    static std::string stringifySerializable(const Record& record, const std::string& memberName) {
        rapidjson::Document document(rapidjson::kObjectType);
        auto& allocator = document.GetAllocator();
        rapidjson::Value object(rapidjson::kObjectType);
        record.Serialize(object, allocator);
        document.AddMember(
            rapidjson::Value(memberName.data(), static_cast<rapidjson::SizeType>(memberName.size()), allocator), object,
            allocator);
        return stringify(document, nullptr, true);
    }

    /// Deepest nesting of arrays and objects that outside JSON may have: far above any document of
    /// ours, far below what the stack survives.
    static constexpr int kMaxDepth = 64;
    /// The one way outside JSON (saves, settings, cloud copies, server replies, layouts) is read.
    /// Parses `text` into `document` and refuses nesting beyond `kMaxDepth` (so the parse recurses
    /// no deeper than that);
    /// numbers are read exactly and independently of the locale (a written double reads back the same). On
    /// failure it logs "<sourceName> line N: <reason>" and returns false; `error`, when given,
    /// receives the same text. A root that is not an object is not refused here: callers test it.
    static bool ParseDocument(rapidjson::Document& document, const char* text, size_t length,
                              const std::string& sourceName, std::string* error = nullptr);
    static bool ParseDocument(rapidjson::Document& document, const std::string& text, const std::string& sourceName,
                              std::string* error = nullptr) {
        return ParseDocument(document, text.data(), text.size(), sourceName, error);
    }
    /// ParseDocument of a text the caller gives up, read where it lies: the document's strings point
    /// into `text`, which must outlive the document, and no string or number is copied. When the text does not parse it
    /// is left spoilt and false comes back with nothing logged: the caller parses a fresh copy with ParseDocument for
    /// the message.
    static bool ParseDocumentInPlace(rapidjson::Document& document, std::string& text);
};

/// "r,g,b" in decimal.
std::string colorToString(const engine::Color3B& colour);
/// Reads "r,g,b" (three unsigned decimals); each component keeps the low 8 bits of its number.
/// A text that does not match gives black, with a log line.
engine::Color3B stringToColor(const std::string& text);
