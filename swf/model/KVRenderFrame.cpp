// KVRenderFrame: tag list, label and sound-stream block of one frame, and how a frame is written.
#include "swf/tags/KVTagStrings.h"
#include "swf/model/KVRenderFrame.h"

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderUnknownTag.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"

KVRenderFrame::KVRenderFrame() : m_tags(new KVUndoObjectUndoList(32))
{
    m_tags->EnableUndo();
}

KVRenderFrame::~KVRenderFrame() = default;

void KVRenderFrame::AddTag(KVRenderControlTag* tag)
{
    m_tags->AddTail(tag);
}

KVRenderControlTag* KVRenderFrame::GetTagAt(int index) const
{
    KVPOSITION pos = m_tags->FindIndex(index);
    return pos ? static_cast<KVRenderControlTag*>(m_tags->GetAt(pos)) : nullptr;
}

void KVRenderFrame::SetLabel(const char* utf8)
{
    m_label = utf8 ? KVString::FromUtf8(utf8) : KVString();
}

void KVRenderFrame::SetSoundStreamBlock(KVObject* block)
{
    m_block.reset(block);
}

void KVRenderFrame::InsertInitAction(KVRenderDoInitAction* tag)
{
    // An init action that defines no class is nothing another one waits for: it keeps its place
    // at the end, after the classes it may register.
    KVPOSITION pos = tag->GetDefinedClassName().IsEmpty() ? nullptr : m_tags->GetHeadPosition();
    while (pos) {
        KVPOSITION at = pos;
        auto* other = dynamic_cast<KVRenderDoInitAction*>(m_tags->GetNext(pos));
        if (other && other->GetDependencyName() == tag->GetDefinedClassName()) {
            m_tags->InsertBefore(at, tag);
            return;
        }
    }
    m_tags->AddTail(tag);
}

void KVRenderFrame::Write(KVArchive& ar)
{
    if (!m_label.IsEmpty()) {
        ar.BeginTag(kTagFrameLabel);
        ar.WriteCString(EncodeTagText(m_label, ar.GetSWFVersion()).c_str());
        ar.EndTag();
    }
    KVPOSITION pos = m_tags->GetHeadPosition();
    while (pos) {
        KVUndoObject* tag = m_tags->GetNext(pos);
        // Records kept as bytes have no class in the own format.
        if (!ar.IsSWF() && dynamic_cast<KVRenderUnknownTag*>(tag))
            continue;
        ar.WriteObject(tag);
    }
    if (m_block)
        ar.WriteObject(m_block.get());
    ar.BeginTag(kTagShowFrame, true);
    ar.EndTag();
}

std::unique_ptr<KVRenderFrame> KVRenderFrame::Clone() const
{
    auto copy = std::make_unique<KVRenderFrame>();
    copy->m_label = m_label;
    if (auto* block = dynamic_cast<KVRenderSoundStreamBlock*>(m_block.get())) {
        auto blockCopy = std::make_unique<KVRenderSoundStreamBlock>(*block);
        blockCopy->MakeDataOwned();
        copy->m_block = std::move(blockCopy);
    }
    KVPOSITION pos = m_tags->GetHeadPosition();
    while (pos) {
        auto* tag = static_cast<KVRenderControlTag*>(m_tags->GetNext(pos));
        // The list's reference owns the undo-enabled clone.
        copy->m_tags->AddTail(tag->Clone());
    }
    return copy;
}
