// The product's act: a presentation section that can be dragged between panes and previews
// itself by its first thumbnail.
#pragma once

#include "assets/base/KVPreviewObject.h"
#include "presentation/model/KVPresentationSection.h"

class KVOPresentationSection : public KVPresentationSection, public KVPreviewObject {
    KV_DECLARE_SERIAL(KVOPresentationSection)
public:
    static constexpr const char* kClipboardFormat = "KVPresentationSectionClipboardFormat";

    KVOPresentationSection();
    KVOPresentationSection(KVPresentation* presentation, const KVString& name);
    KVOPresentationSection(const KVOPresentationSection& other);

    // Non-zero while the act offers itself for dragging (never stored).
    uint16_t GetClipboardFormatWord() const { return m_clipboardFormat; }

    // A copy with the same format word; with copyPoints it holds clones of the points, each
    // listened to by the listener.
    KVRef<KVPresentationSection> CloneAct(bool copyPoints, KVChangeListener* listener);
    KVRef<KVPresentationSection> Clone(KVChangeListener* listener) override { return CloneAct(true, listener); }

    // The act of a drag payload of this process; null for anything else.
    static KVRef<KVOPresentationSection> FromDragPayload(const uint8_t* bytes, size_t size);

    int CreateDataSource(KVAssetDragHook* hook) override;
    KVMemoryDIB* GetPreviewSurface() const override;
    // A copy of the first thumbnail, which the caller owns; null without one.
    KVMemoryDIB* RenderPreview(const KVRect* viewRect) override;
    void Serialize(KVArchive& ar) override;

private:
    uint16_t m_clipboardFormat = 1;
};
