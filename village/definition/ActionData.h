#pragma once
// A copy of one scripted action kept for later, so that its record outlives the list it came from.

class ActionData {
public:
    ActionData(int type, float param1, float param2) : miType(type), mfParam1(param1), mfParam2(param2) {}
    virtual ~ActionData() = default;

    int miType;
    float mfParam1;
    float mfParam2;
};
