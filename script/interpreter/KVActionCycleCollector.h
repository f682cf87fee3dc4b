// Frees script objects that only hold each other (a function and its prototype, a clip and the
// functions defined in it) by trial deletion over a runtime's counted objects.
#pragma once

#include <cstddef>
#include <span>

class KVDynamicObject;

class KVActionCycleCollector {
public:
    // Every object whose count is fully explained by references from other such objects, and that
    // no object held from outside reaches, is cleared and released. Returns how many were freed.
    // Must not run while a script runs: native code may hold objects without counting them.
    static size_t Collect(std::span<KVDynamicObject* const> objects);
};
