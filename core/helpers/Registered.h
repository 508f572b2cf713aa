#pragma once
// The one registered value of a set of hooks the layers above fill for a base layer (the scene's
// bars, the reward flights, ...): `struct Hooks : Registered<Hooks> { ... };`. Registering again
// replaces the value; before any registration Get gives the empty hooks.

#include <utility>

template <class Hooks>
class Registered {
public:
    static void Register(Hooks hooks) { Current() = std::move(hooks); }
    static const Hooks& Get() { return Current(); }

private:
    static Hooks& Current() {
        static Hooks hooks;
        return hooks;
    }
};
