// Actor thumbnail badges drawn from the image strip the program carries.
#include "assets/design/KVActorBadges.h"

#include <memory>

#include "core/pixels/KVMemoryDIB.h"

namespace {

constexpr uint32_t kBadgeStrip = 519;
constexpr int32_t kCell = 20;
// The first badge stands this far from the right and bottom edges; each next one further left.
constexpr int32_t kInset = 25;
constexpr int32_t kStep = 22;
constexpr int kExchangeImage = 0;
constexpr int kAddContentImage = 1;
constexpr int kCustomImage = 2;

// Loaded by the first thumbnail that needs it and shared by every actor after.
const KVMemoryDIB* BadgeStrip()
{
    static const std::unique_ptr<KVMemoryDIB> strip = [] {
        auto loaded = std::make_unique<KVMemoryDIB>();
        if (!loaded->LoadFromResource(kBadgeStrip, u"PNG") || loaded->GetBitCount() != 32 ||
            loaded->GetWidth() < 3 * kCell || loaded->GetHeight() < kCell)
            loaded.reset();
        return loaded;
    }();
    return strip.get();
}

// The strip's cell over the target at (left, top), both counted from the top: the strip's alpha
// mixes its colours over what the thumbnail shows; parts outside the thumbnail are left out.
void DrawCell(KVMemoryDIB& target, const KVMemoryDIB& strip, int image, int32_t left, int32_t top)
{
    const int bytes = target.GetBitCount() / 8;
    for (int32_t y = 0; y < kCell; ++y) {
        const int32_t ty = top + y;
        if (ty < 0 || ty >= target.GetHeight())
            continue;
        const uint8_t* from = strip.GetScanLine(y) + size_t(image * kCell) * 4;
        uint8_t* to = target.GetScanLine(ty);
        for (int32_t x = 0; x < kCell; ++x) {
            const int32_t tx = left + x;
            if (tx < 0 || tx >= target.GetWidth())
                continue;
            const uint8_t* s = from + size_t(x) * 4;
            uint8_t* d = to + size_t(tx) * bytes;
            const unsigned a = s[3];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            if (bytes == 4)
                d[3] = static_cast<uint8_t>(a + (d[3] * (255 - a) + 127) / 255);
        }
    }
}

} // namespace

bool DrawActorBadges(KVMemoryDIB& thumbnail, const KVActorBadges& badges)
{
    const KVMemoryDIB* strip = BadgeStrip();
    if (!strip || !thumbnail.IsValid() || (thumbnail.GetBitCount() != 32 && thumbnail.GetBitCount() != 24))
        return false;
    int32_t left = thumbnail.GetWidth() - kInset;
    const int32_t top = thumbnail.GetHeight() - kInset;
    for (const auto& [shown, image] : {std::pair{badges.customActions, kCustomImage},
                                       std::pair{badges.addContent, kAddContentImage},
                                       std::pair{badges.exchange, kExchangeImage}}) {
        if (!shown)
            continue;
        DrawCell(thumbnail, *strip, image, left, top);
        left -= kStep;
    }
    return true;
}
