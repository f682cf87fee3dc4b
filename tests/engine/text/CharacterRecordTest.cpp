// Character records, their list and laid-out lines: initial state, the format references they
// hold, and what a line frees.
#include <gtest/gtest.h>

#include <memory>

#include "script/value/KVRenderActionObject.h"
#include "script/value/KVRenderActionType.h"
#include "swf/text/KVRenderCharacterLine.h"
#include "swf/text/KVRenderCharacterRecordList.h"

namespace {

// A heap-owned script object that reports its deletion.
class Probe : public KVRenderActionObject {
public:
    explicit Probe(bool& destroyed) : m_destroyed(destroyed) { SetFlags(kValueHeap); }
    ~Probe() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

} // namespace

TEST(CharacterRecord, NewRecordIsInItsInitialState)
{
    KVRenderCharacterRecord record;
    EXPECT_EQ(record.m_colorIndex, KVRenderCharacterRecord::kNoColor);
    EXPECT_EQ(record.GetTextFormat(), nullptr);
    EXPECT_EQ(record.m_glyph, nullptr);
    EXPECT_EQ(record.m_flags, 0);
    EXPECT_EQ(record.m_width, 0);
    EXPECT_EQ(record.m_bottom, 0);

    KVRenderCharacterLine line;
    EXPECT_EQ(line.GetFormat(), nullptr);
    EXPECT_EQ(line.GetRecords().GetSize(), 0);
    EXPECT_TRUE(line.GetOwnRecords().IsEmpty());
    EXPECT_EQ(line.m_lastOfParagraph, 0);
    EXPECT_EQ(line.m_height, 0);
}

TEST(CharacterRecord, SettingTheHeldFormatAgainKeepsItAlive)
{
    bool destroyed = false;
    auto* format = new Probe(destroyed);
    {
        KVRenderCharacterRecord record;
        record.SetTextFormat(format);
        ASSERT_EQ(format->GetRefCount(), 1);
        record.SetTextFormat(format);
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(format->GetRefCount(), 1);

        // The same for a line.
        KVRenderCharacterLine line;
        line.SetFormat(format);
        line.SetFormat(format);
        EXPECT_EQ(format->GetRefCount(), 2);
        line.Reset();
        EXPECT_EQ(line.GetFormat(), nullptr);
        EXPECT_EQ(format->GetRefCount(), 1);
    }
    EXPECT_TRUE(destroyed);
}

TEST(CharacterRecord, SharedFormatIsFreedWhenBothLetGo)
{
    bool destroyed = false;
    auto* format = new Probe(destroyed);
    auto record = std::make_unique<KVRenderCharacterRecord>();
    auto line = std::make_unique<KVRenderCharacterLine>();
    record->SetTextFormat(format);
    line->SetFormat(format);
    EXPECT_EQ(format->GetRefCount(), 2);
    record.reset();
    EXPECT_FALSE(destroyed);
    line.reset();
    EXPECT_TRUE(destroyed);

    // A format that is not heap-owned is never counted or freed.
    KVRenderActionObject plain;
    {
        KVRenderCharacterRecord r;
        KVRenderCharacterLine l;
        r.SetTextFormat(&plain);
        l.SetFormat(&plain);
        EXPECT_EQ(plain.GetRefCount(), 0);
    }
    EXPECT_EQ(plain.GetRefCount(), 0);
}

TEST(CharacterRecord, ListInsertsRemovesAndReleases)
{
    bool destroyed = false;
    auto* format = new Probe(destroyed);
    format->AddRef();   // the test's own reference

    KVRenderCharacterRecordList list;
    auto* b = list.Append();
    auto* c = list.InsertAfter(nullptr);
    auto* a = list.InsertBefore(nullptr);
    auto* ab = list.InsertAfter(a);
    b->record.m_code = u'b';
    b->record.m_colorIndex = 3;
    b->record.SetTextFormat(format);
    c->record.SetTextFormat(format);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetNodeAt(0), a);
    EXPECT_EQ(list.GetNodeAt(1), ab);
    EXPECT_EQ(list.GetNodeAt(3), c);
    EXPECT_EQ(list.GetNodeAt(4), nullptr);
    EXPECT_EQ(list.IndexOf(&b->record), 2);
    KVRenderCharacterRecord stranger;
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    EXPECT_EQ(format->GetRefCount(), 3);

    // A removed node's format is released, and the node taken again starts afresh.
    list.Remove(b);
    EXPECT_EQ(format->GetRefCount(), 2);
    auto* again = list.InsertBefore(c);
    EXPECT_EQ(again->record.m_colorIndex, KVRenderCharacterRecord::kNoColor);
    EXPECT_EQ(again->record.GetTextFormat(), nullptr);
    EXPECT_EQ(again->record.m_code, 0);

    for (auto* node : {a, ab, again})
        list.Remove(node);
    EXPECT_TRUE(list.HasBlocks());
    list.Remove(c);
    EXPECT_EQ(format->GetRefCount(), 1);
    EXPECT_FALSE(list.HasBlocks());
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);

    list.Append()->record.SetTextFormat(format);
    list.RemoveAll();
    EXPECT_EQ(format->GetRefCount(), 1);
    EXPECT_FALSE(list.HasBlocks());
    format->Release();
    EXPECT_TRUE(destroyed);
}

TEST(CharacterRecord, DestroyingALineFreesOnlyItsOwnRecords)
{
    bool textFormatGone = false, bulletFormatGone = false;
    auto* textFormat = new Probe(textFormatGone);
    auto* bulletFormat = new Probe(bulletFormatGone);

    KVRenderCharacterRecordList field;
    for (char16_t c : u"ab") {
        if (c == 0)
            break;
        auto* node = field.Append();
        node->record.m_code = c;
        node->record.SetTextFormat(textFormat);
    }
    auto line = std::make_unique<KVRenderCharacterLine>();
    line->SetFormat(textFormat);
    for (auto* node = field.GetHead(); node; node = node->next)
        line->GetRecords().Add(&node->record);
    auto* bullet = line->GetOwnRecords().Append();
    bullet->record.m_code = 0x2022;
    bullet->record.SetTextFormat(bulletFormat);
    EXPECT_EQ(textFormat->GetRefCount(), 3);

    line.reset();
    EXPECT_TRUE(bulletFormatGone);
    EXPECT_FALSE(textFormatGone);
    EXPECT_EQ(textFormat->GetRefCount(), 2);
    ASSERT_EQ(field.GetCount(), 2);
    EXPECT_EQ(field.GetNodeAt(1)->record.m_code, u'b');
    EXPECT_EQ(field.GetNodeAt(1)->record.GetTextFormat(), textFormat);

    field.RemoveAll();
    EXPECT_TRUE(textFormatGone);
}
