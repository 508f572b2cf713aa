#pragma once
// One scripted action of the static data: its type and two parameters, as the data files write
// them (type;value;value).

struct ActionDesc {
    int miType = 0;
    float mfValue1 = 0.f;
    float mfValue2 = 0.f;
};
