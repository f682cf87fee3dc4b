// Undo groups, merge, force and suppression, undo and redo, and deferred notifications.
#include <gtest/gtest.h>

#include "core/undo/KVUndoObjectUndoList.h"
#include "tests/core/undo/UndoTestSupport.h"

namespace {

using kvtest::ChangeEvent;
using kvtest::MakeShape;
using kvtest::RecordingListener;
using kvtest::TestShape;
using Codes = std::vector<KVChangeCode>;

class UndoManager : public ::testing::Test {
protected:
    kvtest::UndoDocument document;
    RecordingListener global;

    void SetUp() override { document.changes.AddListener(&global); }

    std::vector<KVString> GroupNames(const KVUndoStack& stack)
    {
        std::vector<KVString> names;
        KVPOSITION pos = nullptr;
        while (const KVString* name = stack.FindNextGroup(pos))
            names.push_back(*name);
        return names;
    }

    int GroupsClosed() const
    {
        int count = 0;
        for (const ChangeEvent& event : global.events)
            count += event.code == kKVChangeGroupClosed && event.source == nullptr;
        return count;
    }
};

TEST_F(UndoManager, NothingWorksWithoutABoundDocument)
{
    BindUndoDocument(nullptr, nullptr, nullptr);
    EXPECT_FALSE(BeginUndoGroup(u"x"));
    EXPECT_FALSE(UndoLastAction());
    EXPECT_FALSE(RedoLastAction());
    EXPECT_FALSE(ClearRedoStack());
    auto shape = MakeShape(u"s");
    EXPECT_FALSE(shape->RecordDWordChange(1, 1));
}

TEST_F(UndoManager, EmptyGroupLeavesNoTraceButStillSends93)
{
    KVUndoStatus status{7, 9};
    EXPECT_TRUE(BeginUndoGroup(u"Nothing", &status));
    EXPECT_EQ(status.m_closed, 0u);
    EXPECT_EQ(document.undoStack.GetCount(), 1);
    EndUndoGroup();
    EXPECT_EQ(status.m_closed, 1u);
    EXPECT_EQ(status.m_user, 7u);
    EXPECT_TRUE(document.undoStack.IsEmpty());
    EXPECT_EQ(global.Codes(), Codes{kKVChangeGroupClosed});
    EXPECT_EQ(global.events[0].source, nullptr);
    EXPECT_EQ(global.events[0].argument, 0u) << "the listeners learn that nothing was kept";

    auto shape = MakeShape(u"s", 1);
    {
        KVUndoGroup group(u"Resize");
        shape->SetWidth(5);
    }
    ASSERT_EQ(GroupsClosed(), 2);
    EXPECT_EQ(global.events.back().code, kKVChangeGroupClosed);
    EXPECT_EQ(global.events.back().argument, 1u) << "a group that kept a step says so";
}

TEST_F(UndoManager, ObjectsOutsideAGroupOrNotUndoEnabledRecordNothing)
{
    auto shape = MakeShape(u"s");
    shape->SetWidth(5);
    EXPECT_TRUE(document.undoStack.IsEmpty());

    TestShape plain(u"plain");
    KVUndoGroup group(u"Resize");
    plain.SetWidth(5);
    EXPECT_EQ(document.undoStack.GetCount(), 1);  // only the group head
}

TEST_F(UndoManager, MergeKeepsTheOldestValuePerGroupUnlessForced)
{
    auto shape = MakeShape(u"s", 1);
    {
        KVUndoGroup group(u"Drag");
        shape->SetWidth(2);
        shape->SetWidth(3);
        shape->SetTitle(u"t");  // a different property: merge is per object, but this one does not merge
    }
    EXPECT_EQ(document.undoStack.GetCount(), 2);
    {
        KVUndoGroup group(u"Drag again");
        shape->SetWidth(4);
        KVUndoForcer force;
        shape->SetWidth(5);
    }
    EXPECT_EQ(document.undoStack.GetCount(), 4);

    EXPECT_TRUE(UndoLastAction());
    EXPECT_EQ(shape->GetWidth(), 3u);
    EXPECT_TRUE(UndoLastAction());
    EXPECT_EQ(shape->GetWidth(), 1u);
    EXPECT_TRUE(shape->GetTitle().IsEmpty());
}

TEST_F(UndoManager, MergeIsPerPropertySoASecondPropertyIsStillUndone)
{
    auto shape = MakeShape(u"Before", 1);
    {
        KVUndoGroup group(u"Edit");
        shape->SetWidth(2);        // merged change of the width
        shape->SetName(u"After");  // merged change of the name: recorded as well
        shape->SetName(u"Later");  // merged again: keeps the oldest name
    }
    EXPECT_EQ(document.undoStack.GetCount(), 2);
    UndoLastAction();
    EXPECT_EQ(shape->GetWidth(), 1u);
    EXPECT_EQ(shape->GetName(), u"Before");
    RedoLastAction();
    EXPECT_EQ(shape->GetWidth(), 2u);
    EXPECT_EQ(shape->GetName(), u"Later");
}

TEST_F(UndoManager, NestedGroupsFormOneGroupNamedByTheOutermost)
{
    auto shape = MakeShape(u"s");
    BeginUndoGroup(u"Outer");
    BeginUndoGroup(u"Inner");
    shape->SetWidth(1);
    EndUndoGroup();
    EXPECT_EQ(GroupsClosed(), 0);  // only the outermost close reports
    shape->SetTitle(u"x");
    EndUndoGroup();
    EXPECT_EQ(GroupNames(document.undoStack), std::vector<KVString>{KVString(u"Outer")});
    EXPECT_EQ(GroupsClosed(), 1);
    EXPECT_EQ(GetUndoManager().groupDepth, 0u);
}

TEST_F(UndoManager, UndoAndRedoRestoreStateNamesAndNotify)
{
    auto shape = MakeShape(u"s", 1);
    RecordingListener watcher;
    shape->AddListener(&watcher);
    {
        KVUndoGroup group(u"First");
        shape->SetWidth(2);
    }
    {
        KVUndoGroup group(u"Second");
        shape->SetWidth(3);
        shape->SetTitle(u"T");
    }
    EXPECT_EQ(GroupNames(document.undoStack), (std::vector<KVString>{KVString(u"Second"), KVString(u"First")}));

    watcher.events.clear();
    EXPECT_TRUE(UndoLastAction());
    EXPECT_EQ(shape->GetWidth(), 2u);
    EXPECT_TRUE(shape->GetTitle().IsEmpty());
    // Newest record first: the title, then the width; each followed by 90 and 92.
    EXPECT_EQ(watcher.Codes(), (Codes{kvtest::kShapeTitle, 90, 92, kvtest::kShapeWidth, 90, 92}));
    EXPECT_EQ(GroupNames(document.redoStack), std::vector<KVString>{KVString(u"Second")});
    EXPECT_EQ(GroupNames(document.undoStack), std::vector<KVString>{KVString(u"First")});

    watcher.events.clear();
    EXPECT_TRUE(RedoLastAction());
    EXPECT_EQ(shape->GetWidth(), 3u);
    EXPECT_EQ(shape->GetTitle(), u"T");
    EXPECT_EQ(watcher.Codes(), (Codes{kvtest::kShapeWidth, 91, 92, kvtest::kShapeTitle, 91, 92}));
    EXPECT_EQ(GroupNames(document.undoStack), (std::vector<KVString>{KVString(u"Second"), KVString(u"First")}));
    EXPECT_TRUE(document.redoStack.IsEmpty());
    EXPECT_EQ(GetUndoManager().groupDepth, 0u);

    // Undo twice, redo twice: the whole history comes back.
    UndoLastAction();
    UndoLastAction();
    EXPECT_EQ(shape->GetWidth(), 1u);
    RedoLastAction();
    RedoLastAction();
    EXPECT_EQ(shape->GetWidth(), 3u);
    shape->RemoveListener(&watcher);
}

TEST_F(UndoManager, NewGroupAfterUndoEmptiesTheRedoStack)
{
    auto shape = MakeShape(u"s");
    {
        KVUndoGroup group(u"Resize");
        shape->SetWidth(2);
    }
    UndoLastAction();
    EXPECT_FALSE(document.redoStack.IsEmpty());
    {
        KVUndoGroup group(u"Other");
    }
    EXPECT_TRUE(document.redoStack.IsEmpty());
    EXPECT_TRUE(RedoLastAction());
    EXPECT_EQ(shape->GetWidth(), 0u);
    EXPECT_TRUE(document.undoStack.IsEmpty());

    // Undo with nothing to undo leaves no empty group behind.
    EXPECT_TRUE(UndoLastAction());
    EXPECT_TRUE(document.redoStack.IsEmpty());
}

TEST_F(UndoManager, SuppressionChangesWithoutRecordingOrOpeningGroups)
{
    auto shape = MakeShape(u"s");
    {
        KVUndoSuppressor suppress;
        EXPECT_TRUE(BeginUndoGroup(u"Hidden"));
        EXPECT_EQ(GetUndoManager().groupDepth, 0u);
        shape->SetWidth(9);
        EndUndoGroup();
    }
    EXPECT_EQ(shape->GetWidth(), 9u);
    EXPECT_TRUE(document.undoStack.IsEmpty());
    EXPECT_EQ(GroupsClosed(), 0);

    // Closing the outermost group drops suppression and force raised inside it.
    BeginUndoGroup(u"G");
    RaiseUndoForce();
    EndUndoGroup();
    EXPECT_EQ(GetUndoManager().forceCount, 0u);
}

TEST_F(UndoManager, PendingNotificationsRunOnceInTheirPlaceAfterTheGroup)
{
    // A listener that queues notifications while the group is applied.
    class Queuer : public KVUndoObject {
    public:
        RecordingListener* target = nullptr;
        void ApplyUndo(KVUndoData&) override
        {
            EXPECT_TRUE(QueueUndoNotification(target, this, 8000, 1));
            EXPECT_TRUE(QueueUndoNotification(target, this, 7000, 2));
            EXPECT_TRUE(QueueUndoNotification(target, this, 8000, 1));          // equal: once
            EXPECT_TRUE(QueueUndoNotification(target, this, 6000, 3, 8000));   // before 8000
            EXPECT_TRUE(QueueUndoNotification(target, this, 5000, 4, -1, 8000));  // after 8000
            EXPECT_TRUE(target->events.empty());
        }
    };
    RecordingListener target;
    KVRef<Queuer> queuer(new Queuer);
    queuer->EnableUndo();
    queuer->target = &target;
    EXPECT_FALSE(QueueUndoNotification(&target, queuer.get(), 1, 0));  // only during undo or redo
    {
        KVUndoGroup group(u"Q");
        queuer->RecordDWordChange(0, 1);
    }
    UndoLastAction();
    EXPECT_EQ(target.Codes(), (Codes{6000, 8000, 5000, 7000}));
    EXPECT_TRUE(GetUndoManager().pending.IsEmpty());
}

TEST_F(UndoManager, UndoFreesTheLastReferenceOfAnObjectNotPutBack)
{
    const int aliveBefore = TestShape::s_alive;
    {
        auto shape = MakeShape(u"gone");
        KVUndoGroup group(u"Resize");
        shape->SetWidth(3);
    }
    // The record holds the last reference.
    EXPECT_EQ(TestShape::s_alive, aliveBefore + 1);
    UndoLastAction();
    // The inverse record on the redo stack holds it now; clearing redo frees it.
    EXPECT_EQ(TestShape::s_alive, aliveBefore + 1);
    ClearRedoStack();
    EXPECT_EQ(TestShape::s_alive, aliveBefore);

    // Removed from a list and undone: the list takes it back and keeps it alive.
    KVRef<KVUndoObjectUndoList> list(new KVUndoObjectUndoList);
    list->EnableUndo();
    {
        auto shape = MakeShape(u"kept");
        list->AddTail(shape.get());
    }
    {
        KVUndoGroup group(u"Delete");
        list->RemoveAt(list->GetHeadPosition());
    }
    UndoLastAction();
    ClearRedoStack();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(TestShape::s_alive, aliveBefore + 1);
    EXPECT_EQ(list->GetHead()->GetRefCount(), 1u);
}

TEST_F(UndoManager, RecordersKeepTheirValues)
{
    class Probe : public KVUndoObject {
    public:
        std::vector<KVUndoValueType> types;
        KVString text;
        std::vector<uint8_t> bytes;
        uint32_t dwords = 0;
        void ApplyUndo(KVUndoData& record) override
        {
            types.push_back(record.m_valueType);
            if (record.m_valueType == KVUndoValueType::text)
                text = record.GetText();
            if (record.m_valueType == KVUndoValueType::heapBuffer || record.m_valueType == KVUndoValueType::buffer)
                bytes.assign(record.GetBytes(), record.GetBytes() + record.GetLength());
            if (record.m_valueType == KVUndoValueType::dwordArray)
                dwords = record.GetLength();
        }
    };
    KVRef<Probe> probe(new Probe);
    probe->EnableUndo();
    auto other = MakeShape(u"other");
    const uint32_t words[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<uint8_t> big(40, 0xAB);
    {
        KVUndoGroup group(u"All");
        KVUndoForcer force;
        probe->RecordByteChange(1, 1);
        probe->RecordBoolChange(true, 1);
        probe->RecordDoubleChange(1.5, 1);
        probe->RecordDWordArrayChange(words, 10, 1);
        probe->RecordLongChange(-1, 1);
        probe->RecordPointChange(KVPoint(1, 2), 1);
        probe->RecordRectChange(KVRect(1, 2, 3, 4), 1);
        probe->RecordSizeChange(KVUndoSize{5, 6}, 1);
        probe->RecordStringChange(u"old", 1);
        probe->RecordBufferChange(big.data(), 40, 1);
        probe->RecordObjectChange(other.get(), 1);
    }
    EXPECT_EQ(other->GetRefCount(), 2u);
    UndoLastAction();
    using T = KVUndoValueType;
    EXPECT_EQ(probe->types, (std::vector<T>{T::object, T::heapBuffer, T::text, T::size, T::rect, T::point,
                                            T::longValue, T::dwordArray, T::doubleValue, T::boolValue, T::byteValue}));
    EXPECT_EQ(probe->text, u"old");
    EXPECT_EQ(probe->bytes, big);
    EXPECT_EQ(probe->dwords, 8u);
    EXPECT_EQ(other->GetRefCount(), 1u);
}

} // namespace

namespace {

TEST_F(UndoManager, MergedGroupsUndoAndRedoAsOneStep)
{
    auto shape = MakeShape(u"s", 1);
    for (uint32_t width : {2u, 3u, 4u, 5u}) {
        KVUndoGroup group(u"Width");
        shape->SetWidth(width, false);
    }
    EXPECT_FALSE(document.undoStack.MergeNewestGroups(5, KVString(u"Too many")));
    EXPECT_EQ(document.undoStack.GetGroupCount(), 4) << "a refused merge changes nothing";
    ASSERT_TRUE(document.undoStack.MergeNewestGroups(3, KVString(u"Widths")));
    EXPECT_EQ(GroupNames(document.undoStack), (std::vector<KVString>{KVString(u"Widths"), KVString(u"Width")}));

    EXPECT_TRUE(UndoLastAction());
    EXPECT_EQ(shape->GetWidth(), 2u) << "the three joined changes go back together";
    EXPECT_EQ(GroupNames(document.redoStack), std::vector<KVString>{KVString(u"Widths")});
    EXPECT_TRUE(RedoLastAction());
    EXPECT_EQ(shape->GetWidth(), 5u);
    EXPECT_EQ(GroupNames(document.undoStack), (std::vector<KVString>{KVString(u"Widths"), KVString(u"Width")}));
}

} // namespace
