// The character dictionary: lookups, id ranges, fonts, storage, pruning, merging and copying.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoMapDWORDToUndoObject.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/swf/SWFTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

// A sprite entered under the id, placing the given characters in its first frame.
KVRenderSpriteDef* AddSprite(KVRenderDictionary& dictionary, int32_t id, std::initializer_list<int32_t> shows = {})
{
    auto* sprite = new KVRenderSpriteDef(id, 1, &dictionary);
    sprite->EnableUndo();
    int32_t depth = 1;
    for (int32_t shown : shows) {
        auto* place = new KVRenderPlaceObject(shown, depth++, KVRenderMatrix());
        place->EnableUndo();
        sprite->AddTag(place);
    }
    dictionary.SetAt(id, sprite);
    return sprite;
}

KVRenderFontDef* AddFont(KVRenderDictionary& dictionary, int32_t id, const char16_t* name, bool bold, bool italic,
                         uint32_t bodyLength = 10)
{
    auto* font = new KVRenderFontDef();
    font->EnableUndo();
    font->SetCharacterId(id);
    font->SetDictionary(&dictionary);
    font->SetFontName(name);
    font->SetFlagsFromDefineFont2(static_cast<uint8_t>(0x80 | (italic ? 0x02 : 0) | (bold ? 0x01 : 0)));
    std::vector<uint8_t> body(bodyLength, 0);
    font->KVRenderDefinition::SetTagData(body.data(), bodyLength);
    dictionary.SetAt(id, font);
    return font;
}

int32_t PlacedId(KVRenderDefinition* definition, int index = 0)
{
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition);
    auto* place = sprite ? dynamic_cast<KVRenderPlaceObject*>(sprite->GetFrame(0)->GetTagAt(index)) : nullptr;
    return place ? place->m_characterId : -99;
}

} // namespace

TEST(Dictionary, LookupsAndFreeIds)
{
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    AddSprite(*dictionary, 1);
    AddSprite(*dictionary, 2);
    AddSprite(*dictionary, 4);
    dictionary->SetName(u"MyClip", 2);
    EXPECT_EQ(dictionary->LookupName(u"myclip"), dictionary->Lookup(2));
    EXPECT_EQ(dictionary->Lookup(2)->GetClassName(), KVString(u"MyClip"));
    EXPECT_EQ(dictionary->LookupName(KVString()), nullptr);
    EXPECT_EQ(dictionary->FindFreeId(), 3);
    EXPECT_EQ(dictionary->GetNextFreeId(2), 3);
    EXPECT_EQ(dictionary->GetMaxId(), 4);
    EXPECT_EQ(dictionary->FindFreeHighId(), 32769);
    EXPECT_EQ(dictionary->FindFreeTopId(), 49153);
    EXPECT_EQ(dictionary->AllocateId(), 3);
    EXPECT_EQ(dictionary->AllocateId(), 5) << "an id handed out is not handed out again";
}

TEST(Dictionary, FindFontTable)
{
    struct Case {
        const char16_t* present;
        bool bold;
        bool italic;
        bool registered;
    };
    // Asking for Arial bold: each present font is the answer, for a different reason.
    const Case cases[] = {
        {u"Arial", true, false, true},         // registered under the name with the style asked for
        {u"Arial Black", false, false, false}, // a substring whose italic flag matches scores 25
        {u"Arial Black", false, true, false},  // matches neither flag: taken as the first candidate
    };
    for (const Case& c : cases) {
        KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
        KVRenderFontDef* font = AddFont(*dictionary, 5, c.present, c.bold, c.italic);
        if (c.registered)
            dictionary->SetName(c.present, 5);
        EXPECT_EQ(dictionary->FindFont(u"Arial", true, false), font) << KVString(c.present).ToUtf8();
    }
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    AddFont(*dictionary, 1, u"Arial Black", false, true);
    KVRenderFontDef* better = AddFont(*dictionary, 2, u"Arial", true, true);
    EXPECT_EQ(dictionary->FindFont(u"Arial", true, false), better);
    EXPECT_EQ(dictionary->FindFont(u"Courier", true, false), nullptr);
}

TEST(Dictionary, StoresOnlyMarkedDefinitions)
{
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    AddSprite(*dictionary, 1);
    AddSprite(*dictionary, 50)->SetClassName(u"Kept");
    AddSprite(*dictionary, 200);
    dictionary->MarkIdRange(1, 100);
    kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { dictionary->StoreContents(ar); });

    KVRef<KVRenderDictionary> loaded(kvtest::Counted(new KVRenderDictionary()));
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded->Serialize(ar); });
    EXPECT_EQ(loaded->GetCount(), 2);
    EXPECT_NE(loaded->Lookup(1), nullptr);
    EXPECT_NE(loaded->Lookup(50), nullptr);
    EXPECT_EQ(loaded->LookupName(u"kept"), loaded->Lookup(50));
    EXPECT_EQ(loaded->Lookup(50)->GetDictionary(), loaded.get());
}

namespace {

// The archive error's cause when the bytes are loaded into the dictionary, -1 when they load.
int ArchiveCauseOfLoading(const kvtest::Bytes& bytes, KVRenderDictionary& dictionary)
{
    try {
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { dictionary.Serialize(ar); });
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (auto* archive = dynamic_cast<KVArchiveException*>(e))
            return archive->m_cause;
    }
    return -1;
}

} // namespace

TEST(Dictionary, LoadingAnotherVersionIsAnArchiveError)
{
    kvtest::Bytes bytes = kvtest::MakeBytes({2, 0, 0, 0});
    KVRef<KVRenderDictionary> dictionary(kvtest::Counted(new KVRenderDictionary()));
    EXPECT_EQ(ArchiveCauseOfLoading(bytes, *dictionary), KVArchiveException::badSchema);
}

// A damaged file can store any class, or nothing, under an id beside a sprite.
TEST(Dictionary, AnEntryThatIsNoDefinitionIsAnArchiveError)
{
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no object" : "an action block");
        kvtest::Bytes bytes = kvtest::StoreBytes([empty](KVArchive& ar) {
            ar.WriteDWord(1);
            ar.WriteString(KVString(u"movie"));
            KVRef<KVUndoMapDWORDToUndoObject> ids(kvtest::Counted(new KVUndoMapDWORDToUndoObject(10)));
            KVRef<KVRenderDictionary> owner = kvtest::NewMovieDictionary();
            ids->SetAt(1, AddSprite(*owner, 1));
            ids->SetAt(2, empty ? nullptr : kvtest::Counted(new KVRenderDoAction()));
            ids->Serialize(ar);
        });
        KVRef<KVRenderDictionary> dictionary(kvtest::Counted(new KVRenderDictionary()));
        EXPECT_EQ(ArchiveCauseOfLoading(bytes, *dictionary), KVArchiveException::badSchema);
        EXPECT_EQ(dictionary->GetCount(), 0);
    }
}

TEST(Dictionary, RemoveWithDependenciesKeepsTheRoot)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);
    root->SetFrameCount(1);
    root->AddTag(kvtest::Counted(new KVRenderPlaceObject(2, 1, KVRenderMatrix())));
    KVRef<KVRenderDefinition> two(AddSprite(*dictionary, 2, {3}));
    KVRef<KVRenderDefinition> three(AddSprite(*dictionary, 3));
    two->SetClassName(u"Two");
    dictionary->SetName(u"Two", 2);
    AddSprite(*dictionary, 4);
    dictionary->RemoveWithDependencies(KVRenderDictionary::kRootId);
    EXPECT_EQ(dictionary->GetRoot(), root);
    EXPECT_EQ(dictionary->Lookup(2), nullptr);
    EXPECT_EQ(dictionary->Lookup(3), nullptr);
    EXPECT_NE(dictionary->Lookup(4), nullptr);
    EXPECT_EQ(dictionary->LookupName(u"Two"), nullptr);
    EXPECT_TRUE(two->HasDefinitionFlag(KVRenderDefinition::kWritten));
    EXPECT_TRUE(three->HasDefinitionFlag(KVRenderDefinition::kWritten));
}

TEST(Dictionary, MergeRenumbersAfterTheTargetsIds)
{
    KVRef<KVRenderDictionary> target = kvtest::NewMovieDictionary();
    KVRef<KVRenderDictionary> source = kvtest::NewMovieDictionary();
    for (int32_t id = 1; id <= 10; ++id) {
        AddSprite(*target, id);
        AddSprite(*source, id, {id == 10 ? 3 : id});
    }
    std::vector<int32_t> walk;
    source->ForEachDefinition([&](int32_t id, KVRenderDefinition*) {
        if (id > 0)
            walk.push_back(id);
    });
    KVRenderIdMap remap;
    ASSERT_TRUE(target->Merge(source.get(), nullptr, &remap, false, false));
    EXPECT_EQ(target->GetCount(), 21);
    int32_t expected = 11;
    for (int32_t old : walk) {
        uint32_t mapped = 0;
        ASSERT_TRUE(remap.Lookup(static_cast<uint32_t>(old), mapped));
        EXPECT_EQ(static_cast<int32_t>(mapped), expected++);
        KVRenderDefinition* moved = target->Lookup(static_cast<int32_t>(mapped));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetCharacterId(), static_cast<int32_t>(mapped));
        EXPECT_EQ(moved->GetDictionary(), target.get());
        EXPECT_FALSE(moved->HasDefinitionFlag(KVRenderDefinition::kRenumbered));
        uint32_t shown = 0;
        remap.Lookup(old == 10 ? 3u : static_cast<uint32_t>(old), shown);
        EXPECT_EQ(PlacedId(moved), static_cast<int32_t>(shown));
    }
    EXPECT_EQ(PlacedId(target->Lookup(1)), -99);
}

TEST(Dictionary, MergeKeepsTheLongerFontOfAName)
{
    KVRef<KVRenderDictionary> target = kvtest::NewMovieDictionary();
    KVRef<KVRenderDictionary> source = kvtest::NewMovieDictionary();
    KVRenderFontDef* kept = AddFont(*target, 1, u"Verdana", false, false, 100);
    target->SetName(u"Verdana", 1);
    AddFont(*source, 4, u"Verdana", false, false, 50);
    source->SetName(u"Verdana", 4);
    AddSprite(*source, 5, {4});
    KVRenderNameMap seen;
    KVRenderIdMap remap;
    ASSERT_TRUE(target->Merge(source.get(), &seen, &remap, false, false));
    EXPECT_EQ(target->Lookup(1), kept);
    uint32_t ignored = 0;
    EXPECT_TRUE(seen.Lookup(u"Verdana", ignored));
    uint32_t spriteId = 0;
    ASSERT_TRUE(remap.Lookup(5, spriteId));
    EXPECT_EQ(PlacedId(target->Lookup(static_cast<int32_t>(spriteId))), 1);

    // A longer incoming font replaces the present one under the present id.
    KVRef<KVRenderDictionary> third = kvtest::NewMovieDictionary();
    KVRenderFontDef* longer = AddFont(*third, 2, u"Verdana", false, false, 300);
    third->SetName(u"Verdana", 2);
    ASSERT_TRUE(target->Merge(third.get(), nullptr, nullptr, false, false));
    EXPECT_EQ(target->Lookup(1), longer);
    EXPECT_EQ(longer->GetCharacterId(), 1);
}

TEST(Dictionary, CopyMarkedRenumberedTakesTheRemapIds)
{
    KVRef<KVRenderDictionary> target = kvtest::NewMovieDictionary();
    KVRef<KVRenderDictionary> source = kvtest::NewMovieDictionary();
    KVRenderSpriteDef* user = AddSprite(*source, 1, {2});
    KVRenderSpriteDef* used = AddSprite(*source, 2);
    AddSprite(*source, 3);
    source->SetName(u"User", 1);
    source->MarkIdRange(1, 2);
    user->SetRemapId(101);
    used->SetRemapId(102);
    ASSERT_TRUE(target->CopyMarkedRenumbered(source.get()));
    ASSERT_NE(target->Lookup(101), nullptr);
    ASSERT_NE(target->Lookup(102), nullptr);
    EXPECT_EQ(target->Lookup(3), nullptr);
    EXPECT_EQ(PlacedId(target->Lookup(101)), 102);
    EXPECT_EQ(target->LookupName(u"User"), target->Lookup(101));
    EXPECT_EQ(user->GetRemapId(), -1);
    EXPECT_EQ(PlacedId(user), 2);

    KVRef<KVRenderDictionary> rootless(kvtest::Counted(new KVRenderDictionary()));
    EXPECT_FALSE(rootless->CopyMarked(source.get()));
}

TEST(Dictionary, OwnersAndNameConflicts)
{
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    AddSprite(*dictionary, 1)->SetOwnerTag(7);
    AddSprite(*dictionary, 2)->SetOwnerTag(7 | KVRenderDefinition::kOwnerVariant);
    AddSprite(*dictionary, 3)->SetOwnerTag(8);
    dictionary->SetName(u"One", 1);
    dictionary->SetName(u"Three", 3);

    KVRef<KVRenderDictionary> other = kvtest::NewMovieDictionary();
    AddSprite(*other, 9);
    other->SetName(u"One", 9);
    other->SetName(u"Three", 9);
    KVStringList conflicts;
    EXPECT_FALSE(dictionary->CheckNameConflicts(other.get(), &conflicts, 7));
    ASSERT_EQ(conflicts.GetCount(), 1);
    EXPECT_EQ(conflicts.GetHead(), KVString(u"Three"));
    EXPECT_TRUE(dictionary->CheckNameConflicts(nullptr, &conflicts, 7));

    KVRenderNameMap names;
    dictionary->RemoveOwnerDefinitions(7, true, &names);
    EXPECT_EQ(dictionary->Lookup(1), nullptr);
    EXPECT_EQ(dictionary->Lookup(2), nullptr);
    EXPECT_NE(dictionary->Lookup(3), nullptr);
    EXPECT_EQ(dictionary->LookupName(u"One"), nullptr);
    uint32_t id = 0;
    EXPECT_TRUE(names.Lookup(u"One", id));
    EXPECT_EQ(id, 1u);
}
