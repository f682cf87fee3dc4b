// The tour's playback archive, built on the document's publish dictionary builder; the preview
// stream and the viewer file carry it.
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/model/KVPlaybackArchive.h"
#include "document/model/KVPresentationDocument.h"
#include "swf/model/KVRenderDictionary.h"

std::optional<std::vector<uint8_t>> KVPresentationDocument::BuildPlaybackArchive(uint32_t& rawSize,
                                                                                  uint32_t& storedSize)
{
    rawSize = storedSize = 0;
    if (!m_publishBuilder || !m_presentation || !m_theme)
        return std::nullopt;
    // The preview is a convenience of the start page: the tour is saved without it.
    KVPlaybackArchive archive(
        *m_presentation, [this] { return m_publishBuilder(*this, false, true); }, m_theme->GetFrameRate());
    std::optional<KVStoredPayload> payload = archive.Build();
    if (!payload)
        return std::nullopt;
    rawSize = payload->rawSize;
    storedSize = static_cast<uint32_t>(payload->stored.size());
    return std::move(payload->stored);
}
