#pragma once
// The platform side of the tracking log: analytics start-up and the game's diagnostic lines.

class ITracking {
public:
    virtual void initialize() = 0;
    virtual void log(const char* text) const = 0;

protected:
    // The facade lives for the whole process and never deletes through the interface.
    ~ITracking() = default;
};
