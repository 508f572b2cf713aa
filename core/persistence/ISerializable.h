#pragma once
// What every object that saves itself to one ".vrn" document of the save store offers. Load reads the
// document over the object's current values: 0 read, 1 no document, 3 a document that cannot be read
// (then it is set aside, profile/SetAside.h, and the defaults stay). Save writes the document; what it
// answers is the object's own (most answer 0 in every case).
// Objects are never deleted through this base, so it has no virtual destructor.

class ISerializable {
public:
    virtual int Save() = 0;
    virtual int Load() = 0;

protected:
    ISerializable() = default;
    ISerializable(const ISerializable&) = default;
    ISerializable& operator=(const ISerializable&) = default;
    ~ISerializable() = default;
};
