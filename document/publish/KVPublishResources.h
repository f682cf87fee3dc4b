// The programs a publish writes out: the player program and the launcher stub, found by id.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/resources/ResourceModule.h"

// The resource type of the programs the application carries.
inline constexpr char kProgramResourceType[] = "_________";
// The player program (not part of this installation; other modules may add it).
inline constexpr uint32_t kPlayerProgramResource = 415;
// The launcher stub, the body of every self-running executable.
inline constexpr uint32_t kLauncherStubResource = 481;
// The resource type of the built-in movies (publish shell, layouts).
inline constexpr char16_t kMovieResourceType[] = u"_______";

// The launcher stub's own resource module, linked into the application.
const kvp::ResourceModule& OstrandProjectorStubResources();

class KVPublishResources {
public:
    // The application's modules: its own (the instance handle) and the launcher stub's.
    KVPublishResources();
    // Exactly these modules, searched in order.
    explicit KVPublishResources(std::vector<const kvp::ResourceModule*> modules);

    // The bytes of program resource `id`, empty when no module holds it.
    std::span<const uint8_t> FindProgram(uint32_t id) const;

private:
    std::vector<const kvp::ResourceModule*> m_modules;
};
