// Finding the programs a publish writes out among the application's resource modules.
#include "document/publish/KVPublishResources.h"

#include "core/util/KVModule.h"

KVPublishResources::KVPublishResources()
{
    if (const kvp::ResourceModule* own = GetInstanceHandle())
        m_modules.push_back(own);
    m_modules.push_back(&OstrandProjectorStubResources());
}

KVPublishResources::KVPublishResources(std::vector<const kvp::ResourceModule*> modules) : m_modules(std::move(modules))
{
}

std::span<const uint8_t> KVPublishResources::FindProgram(uint32_t id) const
{
    for (const kvp::ResourceModule* module : m_modules) {
        if (!module)
            continue;
        if (const kvp::DataResource* resource = module->FindData(kProgramResourceType, id);
            resource && !resource->bytes.empty())
            return {resource->bytes.data(), resource->bytes.size()};
    }
    return {};
}
