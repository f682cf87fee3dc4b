// One frame of a timeline: its control tags, label and sound-stream block.
#pragma once

#include <memory>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoObjectUndoList.h"

class KVArchive;
class KVObject;
class KVRenderControlTag;
class KVRenderDoInitAction;

class KVRenderFrame {
public:
    KVRenderFrame();
    KVRenderFrame(const KVRenderFrame&) = delete;
    KVRenderFrame& operator=(const KVRenderFrame&) = delete;
    ~KVRenderFrame();

    KVUndoObjectUndoList& GetTags() { return *m_tags; }
    const KVUndoObjectUndoList& GetTags() const { return *m_tags; }
    int GetTagCount() const { return m_tags->GetCount(); }
    void AddTag(KVRenderControlTag* tag);
    // Null when the index is out of range.
    KVRenderControlTag* GetTagAt(int index) const;

    const KVString& GetLabel() const { return m_label; }
    // UTF-8; null clears.
    void SetLabel(const char* utf8);
    void SetLabelText(const KVString& label) { m_label = label; }

    // A KVRenderSoundStreamBlock, owned; null when none.
    KVObject* GetSoundStreamBlock() const { return m_block.get(); }
    // Deletes the previous block.
    void SetSoundStreamBlock(KVObject* block);
    KVObject* TakeSoundStreamBlock() { return m_block.release(); }

    // Before the first init action that depends on the tag's class, else at the end.
    void InsertInitAction(KVRenderDoInitAction* tag);

    // Storing only: label, tags, block, ShowFrame.
    void Write(KVArchive& ar);
    // Label, a copy of the block and a clone of each tag.
    std::unique_ptr<KVRenderFrame> Clone() const;

private:
    KVRef<KVUndoObjectUndoList> m_tags;
    KVString m_label;
    std::unique_ptr<KVObject> m_block;
};
