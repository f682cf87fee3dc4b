// Look ids to managers. The toolkit's own looks (9100-9108 and unknown ids) all use its palette.
#include "app/KVAppLooks.h"

#include "app/KVAppVisualManager.h"
#include "app/KVAppVisualManagerAqua.h"
#include "app/KVAppVisualManagerBlack.h"
#include "app/KVAppVisualManagerSilver.h"

std::unique_ptr<kvp::VisualManager> CreateLookManager(uint32_t lookId, bool& backgroundPicture)
{
    switch (lookId) {
    case 9109:
    case 9110:
        backgroundPicture = lookId == 9110;
        return std::make_unique<KVAppVisualManager>(backgroundPicture);
    case 9111:
    case 9112:
        backgroundPicture = lookId == 9112;
        return std::make_unique<KVAppVisualManagerBlack>(backgroundPicture);
    case 9113: return std::make_unique<KVAppVisualManagerAqua>();
    case 9114: return std::make_unique<KVAppVisualManagerSilver>();
    default: return std::make_unique<kvp::VisualManager>();
    }
}
