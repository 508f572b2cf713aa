// Building layouts: XML files under "Buildings_xml/" describing a building as a list of parts.

#include <tinyxml2.h>

#include "data/BaseEntity.h"
#include "data/Config.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

namespace {

// Reads building layouts from XML, keeps them under the entity's graphic name and hands them out
// by that name. LoadBuildingXML fetches the text, ParseBuildingXML turns it into a BuildingStruct,
// and ReadItem fills one part from the attributes of one element. Castle layouts and the others
// sit in two maps, which GetBuildingStruct searches in turn. A layout is stored after its whole
// parse has succeeded, so a failed one leaves the maps as they were. The node functions work from
// the entity and do not look a layout up themselves.
float FloatAttribute(const tinyxml2::XMLElement* element, const char* name, float absent = 0.f) {
    return element->FloatAttribute(name, absent);
}

// The separate presence test is needed because tinyxml2 returns its default both for a missing
// attribute and for one that does not parse. With absent as -1, a missing "idleMin" gives -1 while
// idleMin="abc" gives 0.
int IntAttribute(const tinyxml2::XMLElement* element, const char* name, int absent) {
    if (!element->Attribute(name)) return absent;
    // A present value that does not parse reads as 0, as an absent one mostly does.
    return element->IntAttribute(name, 0);
}

// A colour channel keeps the low 8 bits of what the layout says (256 reads 0); an absent one is 255.
uint8_t Channel(const tinyxml2::XMLElement* element, const char* name) {
    // The wide read lets numbers beyond the int range through to the mask: 300 gives 44 and -1
    // gives 255. Text that is no number gives 255 as well.
    int64_t value = element->Int64Attribute(name, 255);
    return static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFFu);
}

BuildingStruct::Item ReadItem(const tinyxml2::XMLElement* element) {
    BuildingStruct::Item item;
    // Attribute returns null when the name is missing, and a std::string must not be assigned from
    // null.
    if (const char* image = element->Attribute("image")) item.msImage = image;
    item.mbAnimated = element->BoolAttribute("isAnim", false);
    // -1 means the part belongs to no puzzle group; ParseBuildingXML tests for this same value.
    item.miPuzzleGroupID = IntAttribute(element, "puzzleGroupId", -1);
    item.miIdleMin = IntAttribute(element, "idleMin", -1);
    item.miIdleMax = IntAttribute(element, "idleMax", -1);
    item.mPosition = engine::Vec2(FloatAttribute(element, "x"), FloatAttribute(element, "y"));
    item.mAnchor = engine::Vec2(FloatAttribute(element, "anchorX"), FloatAttribute(element, "anchorY"));
    item.mSize = engine::Size(FloatAttribute(element, "width"), FloatAttribute(element, "height"));
    // An absent scale is 1, unlike the other floats of a part, which are 0 when absent.
    item.mScale = engine::Vec2(FloatAttribute(element, "scaleX", 1.f), FloatAttribute(element, "scaleY", 1.f));
    item.mfRotation = FloatAttribute(element, "rotation");
    item.miDepth = IntAttribute(element, "depth", 0);
    item.mColor =
        engine::Color4B(Channel(element, "r"), Channel(element, "g"), Channel(element, "b"), Channel(element, "a"));
    return item;
}

}  // namespace

// The layout is built in a local value and moved to out at the very end, so out is untouched when
// this returns false. The path is used for the log messages alone; the text has already been read.
bool Config::ParseBuildingXML(const std::string& text, const std::string& path, BuildingStruct& out) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("Config", engine::LogLevel::Error, "Config::LoadBuildingXML: %s line %d: %s", path.c_str(),
                    document.ErrorLineNum(), document.ErrorName());
        return false;
    }
    const tinyxml2::XMLElement* object = document.FirstChildElement("object");
    if (!object) {
        engine::log("Config", engine::LogLevel::Error, "Config::LoadBuildingXML: %s: no \"object\" element",
                    path.c_str());
        return false;
    }
    BuildingStruct layout;
    if (const char* name = object->Attribute("name")) layout.msLayoutName = name;
    layout.mSize = engine::Size(FloatAttribute(object, "width"), FloatAttribute(object, "height"));
    layout.mAnchor = engine::Vec2(FloatAttribute(object, "anchorX"), FloatAttribute(object, "anchorY"));
    layout.mfGroundAnchor = FloatAttribute(object, "groundAnchor");
    const tinyxml2::XMLElement* items = object->FirstChildElement("items");
    // A layout with no "items" element, or with no "item" inside it, is still accepted and simply
    // has no parts.
    const tinyxml2::XMLElement* first = items ? items->FirstChildElement("item") : nullptr;
    // The first "item" and every element after it are parts, whatever their names.
    for (const tinyxml2::XMLElement* element = first; element; element = element->NextSiblingElement()) {
        layout.mvItems.push_back(ReadItem(element));
        if (layout.mvItems.back().miPuzzleGroupID != -1) layout.mbHasGroupItems = true;
    }
    out = std::move(layout);
    return true;
}

void Config::LoadBuildingXML(BaseEntity* entity, bool castle) {
    if (!entity) return;
    std::map<std::string, BuildingStruct>& layouts = castle ? mmCastleLayouts : mmEntityLayouts;
    // Records sharing a graphic name share the first layout read.
    if (layouts.count(entity->msGraphicName)) return;
    const std::string path = "Buildings_xml/" + entity->msGraphicName + ".xml";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string text = files->getStringFromFile(files->fullPathForFilename(path));
    // Nothing is stored for a file that gives no text, so a later call with the same graphic name
    // tries it again.
    if (text.empty()) return;
    BuildingStruct layout;
    if (!ParseBuildingXML(text, path, layout)) return;
    layouts.emplace(entity->msGraphicName, std::move(layout));
}

// The entity layouts win when both maps hold the name. The pointer leads into a std::map, so
// adding other layouts does not move it, but it is valid only while its entry exists.
const BuildingStruct* Config::GetBuildingStruct(const std::string& name) const {
    auto found = mmEntityLayouts.find(name);
    if (found != mmEntityLayouts.end()) return &found->second;
    found = mmCastleLayouts.find(name);
    return found == mmCastleLayouts.end() ? nullptr : &found->second;
}

engine::Node* Config::GenerateBuildingNode(BaseEntity* entity, bool animate) const {
    return GenerateBuildingFromStruct(entity, animate);
}

EntityGraphicalRepresentation* Config::GenerateBuildingFromStruct(BaseEntity* entity, bool animate) const {
    EntityGraphicalRepresentation* node = EntityGraphicalRepresentation::create(entity);
    // create may give null, which is then passed on to the caller.
    if (node && animate) node->startAnimating();
    return node;
}
