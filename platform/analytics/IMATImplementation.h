#pragma once
// What the attribution facade asks of its platform implementation.

#include <string>

class IMATImplementation {
public:
    virtual void MATServerLogin(const std::string& serverUserId, const std::string& socialUserId) = 0;

protected:
    // The facade lives for the whole process and never deletes through the interface.
    ~IMATImplementation() = default;
};
