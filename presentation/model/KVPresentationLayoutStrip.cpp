// KVPresentationLayout: stop snapshots, the act strip and its place in the act map, and the walks
// that fill actors from property records and listing media.
#include <algorithm>
#include <memory>

#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

constexpr int kFilter = 3;

KVRect Union(const KVRect& a, const KVRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return KVRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

void Grow(KVPoint& minimum, KVPoint& maximum, const KVRect& rect)
{
    minimum.x = std::min(minimum.x, rect.left);
    minimum.y = std::min(minimum.y, rect.top);
    maximum.x = std::max(maximum.x, rect.right);
    maximum.y = std::max(maximum.y, rect.bottom);
}

} // namespace

KVMemoryDIB* KVPresentationLayout::GetContextSnapshot(const KVPresentationPoint* stop) const
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    return context && context->HasSnapshot() ? &context->GetSnapshot() : nullptr;
}

KVMemoryDIB* KVPresentationLayout::GetPointSnapshot(int index) const
{
    return GetContextSnapshot(GetChildAt(index));
}

KVRenderActionTextFormatBlockList* KVPresentationLayout::GetContextTextBlocks(const KVPresentationPoint* stop) const
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    return context ? &context->GetSecondTextBlocks() : nullptr;
}

bool KVPresentationLayout::StoreSnapshot(KVPresentationPoint* stop, const KVMemoryDIB& frame)
{
    KVPresentationLayoutContext* context = LookupContext(stop);
    if (!context)
        return false;
    m_actStrip.Destroy();
    const KVPoint size = m_presentation ? m_presentation->GetThumbnailSize() : KVPoint(256, 192);
    if (frame.GetWidth() == size.x && frame.GetHeight() == size.y)
        context->GetSnapshot().CopyFrom(frame);
    else
        context->GetSnapshot().ScaleFrom(frame, size.x, size.y, false, false, false, 0, kFilter);
    stop->NotifyChange(kKVPointSnapshotStored, 0);
    return true;
}

int KVPresentationLayout::ExportSnapshots(KVRenderDictionary* dictionary, bool recursive) const
{
    if (!dictionary)
        return 0;
    int added = 0;
    const int stops = recursive ? GetChildCount() : 1;
    for (int i = 0; i < stops; ++i) {
        KVPresentationLayoutContext* context = LookupContext(GetChildAt(i));
        if (!context || !context->HasSnapshot() || context->GetSnapshot().GetHeight() <= 0)
            continue;
        const KVMemoryDIB& snapshot = context->GetSnapshot();
        std::unique_ptr<KVMemoryDIB> scaled = snapshot.CreateScaledByFactor(100.0 / snapshot.GetHeight(), false);
        KVString name;
        name.Format(u"__KVPP-%s", context->GetIDText().GetString());
        // Exported again, the old sprite goes first rather than staying behind unnamed.
        dictionary->RemoveNamedWithDependencies(name);
        if (scaled && dictionary->AddImageSprite(*scaled, name))
            ++added;
    }
    if (recursive) {
        ForEachNested([&](KVPresentationLayout* layout) { added += layout->ExportSnapshots(dictionary, true); });
        if (m_cascade)
            added += m_cascade->ExportSnapshots(dictionary, true);
    }
    return added;
}

void KVPresentationLayout::RemoveSnapshotDefinitions(KVRenderDictionary* dictionary) const
{
    if (!dictionary)
        return;
    for (int i = 0; i < GetChildCount(); ++i) {
        KVPresentationLayoutContext* context = LookupContext(GetChildAt(i));
        if (!context)
            continue;
        KVString name;
        name.Format(u"__KVPP-%s", context->GetIDText().GetString());
        dictionary->RemoveNamedWithDependencies(name);
    }
    ForEachNested([&](KVPresentationLayout* layout) { layout->RemoveSnapshotDefinitions(dictionary); });
    // The export covers the cascade chain too: so does the removal.
    if (m_cascade)
        m_cascade->RemoveSnapshotDefinitions(dictionary);
}

void KVPresentationLayout::ApplyProperties(const KVPresentationProperty* records, int count, bool force)
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChildAt(i)->KVPresentationPoint::ApplyProperties(records, count, force);
    if (m_cascade)
        m_cascade->ApplyProperties(records, count, force);
    ForEachNested([&](KVPresentationLayout* layout) { layout->ApplyProperties(records, count, force); });
}

void KVPresentationLayout::ReplaceMediaReferences(const KVString& prefix, const KVString& format,
                                                  const std::vector<KVString>& first,
                                                  const std::vector<KVString>& second)
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChildAt(i)->ReplaceListingMedia(prefix, format, first, second);
    if (m_cascade)
        m_cascade->ReplaceMediaReferences(prefix, format, first, second);
    ForEachNested([&](KVPresentationLayout* layout) { layout->ReplaceMediaReferences(prefix, format, first, second); });
}

void KVPresentationLayout::UpdateActThumbnails(bool onlyMissing)
{
    if (!m_presentation)
        return;
    const KVPoint size = m_presentation->GetActThumbnailSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!(m_actStrip.IsValid() && onlyMissing)) {
        const int gap = std::clamp(static_cast<int>(2 * m_presentation->GetScaleFactor() / 0.3), 1, 4);
        const int n = GetChildCount();
        m_actStrip.Create((n + 1) * gap + n * size.x, size.y + 2 * gap, 32);
        m_actStrip.Clear();
        for (int i = 0; i < n; ++i) {
            KVPresentationPoint* stop = GetChildAt(i);
            KVMemoryDIB* snapshot = GetContextSnapshot(stop);
            if (!snapshot)
                continue;
            std::unique_ptr<KVMemoryDIB> scaled =
                snapshot->CreateScaledCopy(size.x, size.y, true, false, false, 0, kFilter);
            if (!scaled)
                continue;
            const int32_t x = (scaled->GetWidth() + gap) * i + gap;
            stop->SetBounds(KVRect(x, gap, x + size.x, size.y + gap));
            m_actStrip.BitBlt(*scaled, x, gap);
        }
    }
    if (m_cascade)
        m_cascade->UpdateActThumbnails(onlyMissing);
    ForEachNested([&](KVPresentationLayout* layout) { layout->UpdateActThumbnails(onlyMissing); });
}

void KVPresentationLayout::ArrangeActMap(KVPoint position, KVPoint& minimum, KVPoint& maximum)
{
    if (!m_section)
        return;
    m_stripRect = KVRect(0, 0, m_actStrip.GetWidth(), m_actStrip.GetHeight());
    m_placedRect = KVRect(m_stripRect.left + position.x, m_stripRect.top + position.y, m_stripRect.right + position.x,
                          m_stripRect.bottom + position.y);
    m_unionRect = m_placedRect;
    const int32_t height = m_placedRect.bottom - m_placedRect.top;
    const int32_t step = height * 120 / 100;
    Grow(minimum, maximum, m_placedRect);
    if (m_cascade) {
        m_cascade->ArrangeActMap(KVPoint(m_placedRect.right + height / 2, position.y), minimum, maximum);
        m_unionRect = Union(m_unionRect, m_cascade->m_unionRect);
        m_cascade->m_parent = this;
    }
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        KVPresentationPoint* stop = GetChildAt(i);
        KVPresentationLayoutList* list = GetNestedLayouts(stop);
        if (!list)
            continue;
        const KVRect& bounds = stop->GetBounds();
        const int32_t centre = position.x + (bounds.left + bounds.right) / 2;
        int32_t y = position.y;
        for (KVPOSITION pos = list->GetHeadPosition(); pos;) {
            KVPresentationLayout* nested = list->GetNextLayout(pos);
            y += step;
            nested->ArrangeActMap(KVPoint(centre, y), minimum, maximum);
            nested->m_parent = this;
            m_unionRect = Union(m_unionRect, nested->m_unionRect);
            position.y = y;
        }
    }
    m_unionRect.left -= height / 2;
}
