// The product's act: cloning with its format word, drags through the process's registry,
// thumbnail previews and the stored form.
#include "assets/product/KVOPresentationSection.h"

#include <memory>

#include "assets/base/KVAssetDragHook.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "platform/transfer/DragRegistry.h"
#include "presentation/model/KVPresentationLists.h"

KV_IMPLEMENT_SERIAL(KVOPresentationSection, KVPresentationSection, 11013, kKVSchemaVersionable | 1)

KVOPresentationSection::KVOPresentationSection() = default;

KVOPresentationSection::KVOPresentationSection(KVPresentation* presentation, const KVString& name)
    : KVPresentationSection(presentation, name)
{
}

KVOPresentationSection::KVOPresentationSection(const KVOPresentationSection& other)
    : KVPresentationSection(other), KVPreviewObject(), m_clipboardFormat(other.m_clipboardFormat)
{
}

KVRef<KVPresentationSection> KVOPresentationSection::CloneAct(bool copyPoints, KVChangeListener* listener)
{
    auto* copy = new KVOPresentationSection(*this);
    copy->EnableUndo();
    KVRef<KVPresentationSection> held(copy);
    if (copyPoints) {
        KVUndoSuppressor quiet;
        copy->GetPointList()->CopyFrom(*GetPointList(), listener);
        for (KVPOSITION pos = copy->GetPointList()->GetHeadPosition(); pos;)
            copy->GetPointList()->GetNextPoint(pos)->SetOwner(copy);
    }
    return held;
}

int KVOPresentationSection::CreateDataSource(KVAssetDragHook* hook)
{
    if (!hook || !m_clipboardFormat)
        return 0;
    // The payload names the act through the process's registry, never by its address.
    kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
    AddRef();
    std::shared_ptr<void> held(static_cast<KVOPresentationSection*>(this),
                               [](KVOPresentationSection* act) { act->Release(); });
    const uint32_t handle = registry.Issue(kClipboardFormat, std::move(held));
    const std::vector<uint8_t> payload = registry.MakePayload(handle);
    const int effect = payload.empty() ? 0 : hook->DoDragDrop(kClipboardFormat, payload, 7);
    registry.Revoke(handle);
    return effect;
}

KVRef<KVOPresentationSection> KVOPresentationSection::FromDragPayload(const uint8_t* bytes, size_t size)
{
    std::shared_ptr<void> object = kvp::ProcessDragRegistry().Resolve(kClipboardFormat, bytes, size);
    return KVRef<KVOPresentationSection>(static_cast<KVOPresentationSection*>(object.get()));
}

KVMemoryDIB* KVOPresentationSection::GetPreviewSurface() const
{
    return const_cast<KVMemoryDIB*>(&GetThumbnail());
}

KVMemoryDIB* KVOPresentationSection::RenderPreview(const KVRect*)
{
    if (GetThumbnail().GetWidth() <= 0)
        return nullptr;
    auto copy = std::make_unique<KVMemoryDIB>();
    if (!copy->CopyFrom(GetThumbnail()))
        return nullptr;
    return copy.release();
}

void KVOPresentationSection::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVPresentationSection::Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVPresentationSection::Serialize(ar);
}
