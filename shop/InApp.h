#pragma once
// The store front over the platform store, as far as the loading steps need it. The store front
// with its products comes with the shop; until then preparing it records only that it was asked.

class InAppDefinition;

class InApp {
public:
    static bool IsSupported() { return true; }
    /// The loading step passes (true, null): prepares the store front and its products.
    static void InitializeInApps(bool, InAppDefinition*) { sbInitialized = true; }
    static bool IsInitialized() { return sbInitialized; }
    /// Destroys the store front.
    static void Cleanup() { sbInitialized = false; }

private:
    static inline bool sbInitialized = false;
};
