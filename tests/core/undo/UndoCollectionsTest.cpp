// Undoable collections: sorted names, list undo by position, the four maps and the text list.
#include <gtest/gtest.h>

#include "core/collections/KVObArray.h"
#include "core/collections/KVObList.h"
#include "core/undo/KVNamedUndoObjectList.h"
#include "core/undo/KVUndoCollectionIO.h"
#include "core/undo/KVStringUndoList.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "core/undo/KVUndoMapDWORDToUndoObject.h"
#include "core/undo/KVUndoMapStringToDWORD.h"
#include "core/undo/KVUndoMapStringToUndoObject.h"
#include "tests/core/undo/UndoTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using kvtest::MakeBytes;
using kvtest::MakeShape;
using kvtest::RecordingListener;
using kvtest::TestShape;
using Codes = std::vector<KVChangeCode>;

template <class T>
KVRef<T> MakeUndoable(T* object)
{
    object->EnableUndo();
    return KVRef<T>(object);
}

std::vector<KVString> Names(const KVUndoObjectUndoList& list)
{
    std::vector<KVString> names;
    for (KVPOSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<KVNamedUndoObject*>(list.GetNext(pos))->GetName());
    return names;
}

std::vector<KVString> Names(std::initializer_list<const char16_t*> texts)
{
    std::vector<KVString> names;
    for (const char16_t* text : texts)
        names.emplace_back(text);
    return names;
}

class UndoCollections : public ::testing::Test {
protected:
    kvtest::UndoDocument document;
};

TEST_F(UndoCollections, NamedObjectRenamesMergeWithinAGroup)
{
    auto shape = MakeShape(u"Start");
    RecordingListener watcher;
    shape->AddListener(&watcher);
    {
        KVUndoGroup group(u"Rename");
        shape->SetName(u"Start");  // equal: nothing recorded, nothing sent
        EXPECT_TRUE(watcher.events.empty());
        shape->SetName(u"Middle");
        shape->SetName(u"End");
    }
    ASSERT_EQ(watcher.Codes(), (Codes{kKVChangeName, kKVChangeName}));
    EXPECT_EQ(KVString(reinterpret_cast<const char16_t*>(watcher.events[1].argument)), u"End");
    EXPECT_EQ(document.undoStack.GetCount(), 1);
    UndoLastAction();
    EXPECT_EQ(shape->GetName(), u"Start");
    RedoLastAction();
    EXPECT_EQ(shape->GetName(), u"End");
    shape->RemoveListener(&watcher);
}

TEST_F(UndoCollections, NamedObjectStoresVersionNameAndValue)
{
    KVNamedUndoObject named;
    named.SetName(u"N");
    named.SetValue(5);
    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&named); });
    EXPECT_EQ(bytes, MakeBytes({0xD4, 0x07, 0, 0, 14, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'N', 0, 5, 0, 0, 0}));

    KVNamedUndoObject copy(named);
    EXPECT_EQ(copy.GetName(), u"N");
    EXPECT_EQ(copy.GetValue(), 5u);
    EXPECT_FALSE(copy.IsUndoEnabled());

    auto badVersion = bytes;
    badVersion[8] = 2;
    kvtest::RegisterUndoTestClasses();
    EXPECT_EQ(kvtest::ArchiveCause([&] {
                  kvtest::LoadBytes(badVersion, [&](KVArchive& ar) { std::unique_ptr<KVObject>(ar.ReadObject()); });
              }),
              KVArchiveException::badSchema);
}

TEST_F(UndoCollections, AddSortedUsesOrdinalOrderAndRefusesEqualNames)
{
    auto listRef = MakeUndoable(new KVNamedUndoObjectList);
    KVNamedUndoObjectList& list = *listRef;
    auto alpha = MakeShape(u"Alpha");
    auto gamma = MakeShape(u"Gamma");
    auto beta = MakeShape(u"Beta");
    auto lowerAlpha = MakeShape(u"alpha");
    auto gamma2 = MakeShape(u"Gamma");
    list.AddSorted(gamma.get());
    list.AddSorted(alpha.get());
    list.AddSorted(beta.get());
    list.AddSorted(lowerAlpha.get());
    EXPECT_EQ(list.AddSorted(gamma2.get()), nullptr);
    EXPECT_EQ(Names(list), Names({u"Alpha", u"Beta", u"Gamma", u"alpha"}));
    EXPECT_EQ(gamma2->GetRefCount(), 1u);
    EXPECT_EQ(list.FindByName(u"Gamma"), list.FindIndex(2));
    EXPECT_EQ(list.FindByName(u"gamma"), nullptr);

    // Renamed to a name already present, a resorted object stays in the list.
    {
        KVUndoGroup group(u"Rename");
        beta->SetName(u"Gamma");
        list.Resort(beta.get());
    }
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Names(list), Names({u"Alpha", u"Gamma", u"Gamma", u"alpha"}));
    UndoLastAction();
    EXPECT_EQ(Names(list), Names({u"Alpha", u"Beta", u"Gamma", u"alpha"}));
    list.RemoveAll(false);
    EXPECT_TRUE(document.undoStack.IsEmpty());
}

TEST_F(UndoCollections, ListUndoWorksByPosition)
{
    auto listRef = MakeUndoable(new KVUndoObjectUndoList);
    KVUndoObjectUndoList& list = *listRef;
    RecordingListener watcher;
    list.AddListener(&watcher);
    auto a = MakeShape(u"A");
    auto b = MakeShape(u"B");
    auto x = MakeShape(u"X");
    list.AddTail(x.get());  // outside a group: not recorded
    {
        KVUndoGroup group(u"Add");
        KVPOSITION posA = list.AddTail(a.get());
        list.InsertAfter(list.GetHeadPosition(), b.get());  // X, B, A
        list.InsertBefore(posA, b.get());                    // X, B, B, A
        list.SetAt(list.FindIndex(1), a.get());              // X, A, B, A
    }
    EXPECT_EQ(watcher.Codes(), (Codes{kKVListAddedTail, kKVListAddedTail, kKVListInsertedAfter,
                                      kKVListInsertedBefore, kKVListReplacedAt}));
    EXPECT_EQ(Names(list), Names({u"X", u"A", u"B", u"A"}));
    EXPECT_EQ(a->GetRefCount(), 3u);  // ours and two nodes
    EXPECT_EQ(b->GetRefCount(), 3u);  // ours, one node and the record of its replacement

    UndoLastAction();
    EXPECT_EQ(Names(list), Names({u"X"}));
    RedoLastAction();
    EXPECT_EQ(Names(list), Names({u"X", u"A", u"B", u"A"}));
    UndoLastAction();
    ClearRedoStack();
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);
    list.RemoveListener(&watcher);
}

TEST_F(UndoCollections, UndoOfRemovalsPutsObjectsBackWhereTheyWere)
{
    auto listRef = MakeUndoable(new KVUndoObjectUndoList);
    KVUndoObjectUndoList& list = *listRef;
    auto a = MakeShape(u"A");
    auto b = MakeShape(u"B");
    auto c = MakeShape(u"C");
    auto d = MakeShape(u"D");
    for (auto* shape : {a.get(), b.get(), c.get(), d.get()})
        list.AddTail(shape);
    {
        KVUndoGroup group(u"Remove");
        list.RemoveAt(list.GetHeadPosition());  // 705: A
        list.RemoveAt(list.GetTailPosition());  // 706: D
        list.RemoveAt(list.FindIndex(1));       // 704 at 1... of B, C: the tail, so 706
    }
    EXPECT_EQ(Names(list), Names({u"B"}));
    UndoLastAction();
    EXPECT_EQ(Names(list), Names({u"A", u"B", u"C", u"D"}));

    {
        KVUndoGroup group(u"Middle");
        list.RemoveAt(list.FindIndex(2));  // 704 at index 2
        list.RemoveAt(list.FindIndex(1));  // 704 at index 1
    }
    EXPECT_EQ(Names(list), Names({u"A", u"D"}));
    UndoLastAction();
    EXPECT_EQ(Names(list), Names({u"A", u"B", u"C", u"D"}));
    RedoLastAction();
    EXPECT_EQ(Names(list), Names({u"A", u"D"}));

    // A record whose index no longer exists does nothing.
    KVUndoData record;
    KVUndoSlot slot{5, 0, nullptr, nullptr};
    record.m_changeCode = kKVListInsertedBefore;
    record.m_valueType = KVUndoValueType::buffer;
    record.m_length = sizeof slot;
    record.SetValue(slot);
    list.ApplyUndo(record);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(UndoCollections, MapsHashKeysIntoFixedBuckets)
{
    KVUndoMapDWORDToDWORD map;
    map.SetAt(16, 1);
    map.SetAt(0, 2);
    map.SetAt(272, 3);
    std::vector<uint32_t> keys;
    KVPOSITION pos = map.GetStartPosition();
    while (pos) {
        uint32_t key = 0, value = 0;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{272, 0, 16}));

    KVStringHashTraits traits;
    EXPECT_EQ(traits.Hash(KVString(u"ab")), 3299u);
    EXPECT_EQ(traits.Hash(KVString(u"ab")) % 17, 1u);

    KVUndoMapStringToDWORD texts;
    uint32_t value = 0;
    EXPECT_FALSE(texts.Lookup(KVString(u"absent"), value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    texts.SetCaseSensitive(false);
    texts.SetAt(KVString(u"Key"), 4);
    EXPECT_TRUE(texts.Lookup(KVString(u"KEY"), value));
    EXPECT_EQ(value, 4u);
}

TEST_F(UndoCollections, MapChangesAreRecordedNotifiedAndUndone)
{
    auto objectsRef = MakeUndoable(new KVUndoMapStringToUndoObject);
    auto valuesRef = MakeUndoable(new KVUndoMapStringToDWORD);
    auto byIdRef = MakeUndoable(new KVUndoMapDWORDToUndoObject);
    KVUndoMapStringToUndoObject& objects = *objectsRef;
    KVUndoMapStringToDWORD& values = *valuesRef;
    KVUndoMapDWORDToUndoObject& byId = *byIdRef;
    RecordingListener watcher;
    objects.AddListener(&watcher);
    values.AddListener(&watcher);
    byId.AddListener(&watcher);
    auto a = MakeShape(u"A");
    auto b = MakeShape(u"B");
    objects.SetAt(KVString(u"first"), a.get());
    values.SetAt(KVString(u"n"), 1);
    byId.SetAt(7, a.get());
    watcher.events.clear();
    {
        KVUndoGroup group(u"Edit");
        objects.SetAt(KVString(u"first"), b.get());  // 501
        objects.SetAt(KVString(u"second"), a.get()); // 500
        EXPECT_TRUE(objects.RemoveKey(KVString(u"second")));  // 502
        EXPECT_FALSE(objects.RemoveKey(KVString(u"missing")));
        values.SetAt(KVString(u"n"), 2);             // 401
        values.RemoveKey(KVString(u"n"));            // 402
        byId.SetAt(7, b.get());                      // 301
        byId.SetAt(8, a.get());                      // 300
        byId.RemoveAll();                            // 302, 302: no notification
    }
    EXPECT_EQ(watcher.Codes(), (Codes{501, 500, 502, 401, 402, 301, 300}));
    EXPECT_EQ(watcher.events[0].argument, KVChangeArgOf(b.get()));
    EXPECT_EQ(watcher.events[3].argument, 2u);

    UndoLastAction();
    KVUndoObject* found = nullptr;
    EXPECT_TRUE(objects.Lookup(KVString(u"first"), found));
    EXPECT_EQ(found, a.get());
    EXPECT_FALSE(objects.Lookup(KVString(u"second"), found));
    EXPECT_EQ(found, nullptr);
    uint32_t value = 0;
    EXPECT_TRUE(values.Lookup(KVString(u"n"), value));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(byId.Lookup(7, found));
    EXPECT_EQ(found, a.get());
    EXPECT_EQ(byId.GetCount(), 1);

    RedoLastAction();
    EXPECT_TRUE(byId.IsEmpty());
    EXPECT_TRUE(objects.Lookup(KVString(u"first"), found));
    EXPECT_EQ(found, b.get());

    for (KVUndoObject* map : std::initializer_list<KVUndoObject*>{&objects, &values, &byId})
        map->RemoveListener(&watcher);
}

TEST_F(UndoCollections, MapsRoundTripAndStoreOnlyMarkedEntriesOnRequest)
{
    kvtest::RegisterUndoTestClasses();
    KVUndoMapDWORDToUndoObject byId;
    auto a = MakeShape(u"A", 3);
    auto b = MakeShape(u"B");
    byId.SetAt(1, a.get());
    byId.SetAt(2, b.get());

    const auto noMarks = kvtest::StoreBytes([&](KVArchive& ar) { byId.SerializeMarked(ar); });
    EXPECT_EQ(noMarks, MakeBytes({1, 0, 0, 0, 0, 0}));

    a->SetMark(true);
    const auto marked = kvtest::StoreBytes([&](KVArchive& ar) { byId.SerializeMarked(ar); });
    KVUndoMapDWORDToUndoObject loaded;
    kvtest::LoadBytes(marked, [&](KVArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), 1);
    KVUndoObject* found = nullptr;
    ASSERT_TRUE(loaded.Lookup(1, found));
    auto* shape = dynamic_cast<TestShape*>(found);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetName(), u"A");
    EXPECT_EQ(shape->GetWidth(), 3u);
    EXPECT_TRUE(shape->IsUndoEnabled());
    EXPECT_EQ(shape->GetRefCount(), 1u);  // owned by the map alone

    KVUndoMapDWORDToDWORD numbers;
    numbers.SetAt(5, 50);
    numbers.SetAt(0x10, 60);
    const auto numberBytes = kvtest::StoreBytes([&](KVArchive& ar) { numbers.Serialize(ar); });
    EXPECT_EQ(numberBytes, MakeBytes({1, 0, 0, 0, 2, 0, 5, 0, 0, 0, 50, 0, 0, 0, 0x10, 0, 0, 0, 60, 0, 0, 0}));
    KVUndoMapDWORDToDWORD numbersLoaded;
    kvtest::LoadBytes(numberBytes, [&](KVArchive& ar) { numbersLoaded.Serialize(ar); });
    uint32_t value = 0;
    EXPECT_TRUE(numbersLoaded.Lookup(0x10, value));
    EXPECT_EQ(value, 60u);

    KVUndoMapStringToUndoObject named;
    named.SetAt(KVString(u"b"), b.get());
    named.SetAt(KVString(u"none"), nullptr);
    KVUndoMapStringToUndoObject namedLoaded;
    kvtest::LoadBytes(kvtest::StoreBytes([&](KVArchive& ar) { named.Serialize(ar); }),
                      [&](KVArchive& ar) { namedLoaded.Serialize(ar); });
    EXPECT_EQ(namedLoaded.GetCount(), 2);
    ASSERT_TRUE(namedLoaded.Lookup(KVString(u"b"), found));
    EXPECT_EQ(static_cast<TestShape*>(found)->GetName(), u"B");

    auto badVersion = numberBytes;
    badVersion[0] = 0;
    EXPECT_EQ(kvtest::ArchiveCause([&] {
                  kvtest::LoadBytes(badVersion, [&](KVArchive& ar) { numbersLoaded.Serialize(ar); });
              }),
              KVArchiveException::badSchema);
}

// Keys 0x8001 to 0x8004 share a bucket, so their order in its chain is what a store writes: read
// back and stored again, a map gives the same bytes.
TEST_F(UndoCollections, AMapReadAndStoredAgainGivesTheSameBytes)
{
    kvtest::RegisterUndoTestClasses();
    const uint32_t keys[] = {0x8001, 0x8003, 0x8002, 0x8004};
    KVUndoMapDWORDToDWORD numbers;
    KVUndoMapDWORDToUndoObject objects;
    std::vector<KVRef<TestShape>> shapes;
    for (uint32_t key : keys) {
        numbers.SetAt(key, key & 0xFF);
        shapes.push_back(MakeShape(u"S", key & 0xFF));
        objects.SetAt(key, shapes.back().get());
    }
    const auto again = [](auto& map, auto& loaded) {
        const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { map.Serialize(ar); });
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { loaded.Serialize(ar); }), bytes);
    };
    KVUndoMapDWORDToDWORD numbersLoaded;
    KVUndoMapDWORDToUndoObject objectsLoaded;
    again(numbers, numbersLoaded);
    again(objects, objectsLoaded);
}

TEST_F(UndoCollections, LoadingInsideAGroupRecordsTheInsertions)
{
    KVUndoMapStringToDWORD values;
    values.SetAt(KVString(u"x"), 1);
    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { values.Serialize(ar); });
    auto loadedRef = MakeUndoable(new KVUndoMapStringToDWORD);
    KVUndoMapStringToDWORD& loaded = *loadedRef;
    {
        KVUndoGroup group(u"Load");
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    }
    EXPECT_EQ(loaded.GetCount(), 1);
    UndoLastAction();
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(UndoCollections, TextListRecordsCopiesAndUndoesByPosition)
{
    auto listRef = MakeUndoable(new KVStringUndoList);
    KVStringUndoList& list = *listRef;
    RecordingListener watcher;
    list.AddListener(&watcher);
    list.AddTail(u"b");
    list.AddHead(u"a");
    list.AddTail(u"d");
    {
        KVUndoGroup group(u"Edit");
        list.InsertBefore(list.FindIndex(2), u"c");  // a b c d
        EXPECT_EQ(list.RemoveHead(), u"a");          // b c d
        list.RemoveAt(list.FindIndex(1));            // b d
        EXPECT_EQ(list.RemoveTail(), u"d");          // b
    }
    EXPECT_EQ(watcher.Codes(), (Codes{101, 100, 101, 103, 105, 104, 106}));
    for (const auto& event : watcher.events)
        EXPECT_EQ(event.argument, 0u);
    UndoLastAction();
    std::vector<KVString> texts;
    for (KVPOSITION pos = list.GetHeadPosition(); pos;)
        texts.push_back(list.GetNext(pos));
    EXPECT_EQ(texts, Names({u"a", u"b", u"d"}));

    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(bytes, MakeBytes({1, 0, 0, 0, 3, 0, 0xFF, 0xFE, 0xFF, 1, 'a', 0, 0xFF, 0xFE, 0xFF, 1, 'b', 0,
                                0xFF, 0xFE, 0xFF, 1, 'd', 0}));
    KVStringUndoList loaded;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetCount(), 3);
    list.RemoveListener(&watcher);
}

// A damaged file may hold a list or array where an undoable object belongs: the reader skips it,
// frees it with everything it holds (the leak checker at exit sees the rest), and reads on.
TEST_F(UndoCollections, AStoredListWhereAnObjectBelongsIsSkippedAndFreedWithItsElements)
{
    kvtest::RegisterUndoTestClasses();
    auto shape = MakeShape(u"kept", 7);
    KVObList inner;
    KVObArray middle;
    middle.Add(&inner);
    KVObList outer;
    outer.AddTail(&middle);
    outer.AddTail(new KVObList);  // read back as a second, distinct element
    const auto list = kvtest::StoreBytes([&](KVArchive& ar) {
        KVUndoCollectionIO::WriteHeader(ar, 2);
        ar.WriteObject(&outer);
        KVUndoCollectionIO::Write(ar, shape.get());
    });
    KVUndoObjectUndoList loadedList;
    kvtest::LoadBytes(list, [&](KVArchive& ar) { loadedList.Serialize(ar); });
    EXPECT_EQ(Names(loadedList), Names({u"kept"}));

    const auto byNumber = kvtest::StoreBytes([&](KVArchive& ar) {
        KVUndoCollectionIO::WriteHeader(ar, 2);
        KVUndoCollectionIO::Write(ar, uint32_t{1});
        ar.WriteObject(&outer);
        KVUndoCollectionIO::Write(ar, uint32_t{2});
        KVUndoCollectionIO::Write(ar, shape.get());
    });
    KVUndoMapDWORDToUndoObject loadedById;
    kvtest::LoadBytes(byNumber, [&](KVArchive& ar) { loadedById.Serialize(ar); });
    KVUndoObject* found = nullptr;
    EXPECT_FALSE(loadedById.Lookup(1, found));
    ASSERT_TRUE(loadedById.Lookup(2, found));
    EXPECT_EQ(static_cast<TestShape*>(found)->GetWidth(), 7u);

    const auto byName = kvtest::StoreBytes([&](KVArchive& ar) {
        KVUndoCollectionIO::WriteHeader(ar, 2);
        KVUndoCollectionIO::Write(ar, KVString(u"list"));
        ar.WriteObject(&outer);
        KVUndoCollectionIO::Write(ar, KVString(u"shape"));
        KVUndoCollectionIO::Write(ar, shape.get());
    });
    KVUndoMapStringToUndoObject loadedByName;
    kvtest::LoadBytes(byName, [&](KVArchive& ar) { loadedByName.Serialize(ar); });
    EXPECT_FALSE(loadedByName.Lookup(KVString(u"list"), found));
    EXPECT_TRUE(loadedByName.Lookup(KVString(u"shape"), found));

    delete outer.RemoveTail();
}

} // namespace
