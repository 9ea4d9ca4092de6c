/*
 * Keeps the registered component types under their names and finds them again by name or by C++
 * class. byName_ owns them; inOrder_ points at them in registration order, which lets NameOf
 * prefer the first name over later aliases.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>
#include <cassert>
#include <cstdlib>

#include "engine/Log.h"

namespace engine {
namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // __cxa_demangle allocates its result with malloc, so it is freed here, after the copy into
    // `name`; freeing null does nothing.
    std::free(readable);
    return name;
}

}  // namespace

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    if (auto it = byName_.find(type->Name()); it != byName_.end()) {
        const bool sameClass = it->second->Type() == type->Type();
        assert(sameClass && "two component classes registered under one name");
        if (!sameClass)
            LogWarning("Component name \"" + type->Name() +
                       "\" is already registered for another class; kept the first");
        return *it->second;
    }
    // Taken before `type` is moved from; the object itself stays where it is, so this reference
    // and the pointer in inOrder_ remain valid.
    const ComponentType& added = *type;
    inOrder_.push_back(&added);
    byName_.emplace(added.Name(), std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
    for (const ComponentType* registered : inOrder_)
        if (registered->Type() == type) return registered->Name();
    return Demangle(type.name());
}

}  // namespace engine
