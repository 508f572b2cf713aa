#pragma once
// A resource's icon with a have/need badge standing on its bottom edge, centred under the icon and
// covering its lower part. It never changes after creation: a new count needs a new counter.

#include "engine/scene/Node.h"

class ResourceDefinition;
class SRCounter;

namespace engine {
class Sprite;
}

class ResourceCounter : public engine::Node {
public:
    /// The badge reads "have/need", on background 2 with the badge flag and 1 without.
    static ResourceCounter* create(ResourceDefinition* resource, int have, int need, bool badge);

    ResourceDefinition* GetResource() const { return mpResource; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    SRCounter* GetBadge() const { return mpBadge; }

protected:
    ResourceCounter() = default;
    bool init(ResourceDefinition* resource, int have, int need, bool badge);

private:
    ResourceDefinition* mpResource = nullptr;
    engine::Sprite* mpIcon = nullptr;
    SRCounter* mpBadge = nullptr;
};
