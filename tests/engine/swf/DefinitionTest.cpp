// The definition and control-tag bases, and RemoveObject, StartSound and DoInitAction.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderRemoveObject.h"
#include "swf/model/KVRenderStartSound.h"
#include "tests/engine/swf/SWFTestSupport.h"
#include "tests/support/ArchiveBytes.h"

using kvtest::Bytes;
using kvtest::MakeBytes;

namespace {

int g_destroyed = 0;

class ProbeDefinition : public KVRenderDefinition {
public:
    ProbeDefinition() { SetKind(kTagDefineSound); }
    ~ProbeDefinition() override { ++g_destroyed; }
    KVRenderDefinition* Clone() const override
    {
        auto* copy = new ProbeDefinition();
        copy->CopyFrom(*this);
        return copy;
    }
};

} // namespace

TEST(Definition, UncountedDefinitionIsNeverDeletedByItself)
{
    g_destroyed = 0;
    ProbeDefinition definition;
    EXPECT_EQ(definition.AddRef(), 1u);
    definition.Release();
    definition.AttachInstance();
    definition.DetachInstance();
    EXPECT_EQ(g_destroyed, 0);
}

TEST(Definition, InstanceUsesKeepACountedDefinitionAlive)
{
    g_destroyed = 0;
    auto* definition = new ProbeDefinition();
    definition->EnableUndo();
    definition->AddRef();
    definition->AttachInstance();
    definition->Release();
    EXPECT_EQ(g_destroyed, 0);
    definition->DetachInstance();
    EXPECT_EQ(g_destroyed, 1);
}

TEST(Definition, CountedOnceAttachesOnce)
{
    KVRef<KVRenderDictionary> dictionary(kvtest::Counted(new KVRenderDictionary()));
    ProbeDefinition definition;
    definition.SetDictionary(dictionary.get());
    definition.SetDefinitionFlags(KVRenderDefinition::kCountedOnce);
    uint32_t before = dictionary->GetRefCount();
    definition.AttachInstance();
    definition.AttachInstance();
    EXPECT_EQ(definition.GetInstanceUses(), 1);
    EXPECT_EQ(dictionary->GetRefCount(), before + 1);
    definition.DetachInstance();
    EXPECT_EQ(dictionary->GetRefCount(), before);
}

TEST(Definition, PatchTagWordStaysInsideTheBytes)
{
    ProbeDefinition definition;
    const uint8_t bytes[4] = {1, 2, 3, 4};
    definition.SetTagData(bytes, 4);
    definition.PatchTagWord(0xBEEF, 2);
    definition.PatchTagWord(0x1234, 3);
    EXPECT_EQ(Bytes(definition.GetTagData(), definition.GetTagData() + 4), MakeBytes({1, 2, 0xEF, 0xBE}));
    definition.SetTagData(nullptr, 9);
    EXPECT_EQ(definition.GetTagData(), nullptr);
    definition.PatchTagWord(1, 0);
}

TEST(Definition, ApplyIdRemapNeedsTheRenumberedFlag)
{
    ProbeDefinition definition;
    definition.SetCharacterId(5);
    definition.SetRemapId(9);
    KVRenderIdMap map;
    definition.ApplyIdRemap(map);
    EXPECT_EQ(definition.GetCharacterId(), 5);
    definition.ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    definition.ApplyIdRemap(map);
    EXPECT_EQ(definition.GetCharacterId(), 9);
    EXPECT_EQ(definition.GetRemapId(), -1);
    definition.ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    definition.ApplyIdRemap(map);
    EXPECT_EQ(definition.GetCharacterId(), 9);
    EXPECT_FALSE(definition.HasDefinitionFlag(KVRenderDefinition::kRenumbered));
}

TEST(Definition, NamesAndOwners)
{
    ProbeDefinition definition;
    definition.SetClassName(u"__KVButton");
    definition.SetExportName(u"plain");
    definition.ReplaceNamePrefix(KVString(), u"__OW");
    EXPECT_EQ(definition.GetClassName(), KVString(u"__OWButton"));
    EXPECT_EQ(definition.GetExportName(), KVString(u"plain"));
    EXPECT_FALSE(definition.IsVariantOfOwner(7));
    definition.SetOwnerTag(7);
    EXPECT_FALSE(definition.IsVariantOfOwner(7));
    definition.SetOwnerTag(7 | KVRenderDefinition::kOwnerVariant);
    EXPECT_TRUE(definition.IsVariantOfOwner(7));
    EXPECT_FALSE(definition.IsVariantOfOwner(8));
}

TEST(ControlTags, RemoveObjectReadAsCodeFiveIsWrittenAsCode28)
{
    // RemoveObject: character 3, depth 7.
    Bytes v1 = MakeBytes({0x44, 0x01, 0x03, 0x00, 0x07, 0x00});
    std::unique_ptr<KVObject> object;
    kvtest::LoadBytes(v1, [&](KVArchive& ar) { object.reset(ar.ReadObject()); }, KVArchive::modeSWF);
    auto* remove = dynamic_cast<KVRenderRemoveObject*>(object.get());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetDepth(), 7);
    Bytes written = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(remove); }, KVArchive::modeSWF);
    EXPECT_EQ(written, MakeBytes({0x02, 0x07, 0x07, 0x00}));
}

TEST(ControlTags, StartSoundRecords)
{
    KVRenderStartSound plain(3);
    EXPECT_EQ(plain.GetOutPoint(), 0x7FFFFFFFu);
    Bytes written = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&plain); }, KVArchive::modeSWF);
    EXPECT_EQ(written, MakeBytes({0xFF, 0x03, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00}));

    // Ten envelope points: the record is read to its end and the first eight are kept.
    Bytes body = MakeBytes({0x05, 0x00, 0x08, 10});
    for (int i = 0; i < 10; ++i) {
        Bytes point = MakeBytes({i, 0, 0, 0, i, 0, 2 * i, 0});
        body.insert(body.end(), point.begin(), point.end());
    }
    Bytes record = MakeBytes({0xFF, 0x03, static_cast<int>(body.size()), 0, 0, 0});
    record.insert(record.end(), body.begin(), body.end());
    record.insert(record.end(), {0x02, 0x07, 0x09, 0x00});
    std::unique_ptr<KVObject> first;
    std::unique_ptr<KVObject> second;
    kvtest::LoadBytes(record, [&](KVArchive& ar) {
        first.reset(ar.ReadObject());
        second.reset(ar.ReadObject());
    }, KVArchive::modeSWF);
    auto* sound = dynamic_cast<KVRenderStartSound*>(first.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetSoundId(), 5);
    EXPECT_EQ(sound->GetEnvelopeCount(), 8);
    EXPECT_EQ(sound->GetEnvelopePoint(7).rightLevel, 14);
    auto* remove = dynamic_cast<KVRenderRemoveObject*>(second.get());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetDepth(), 9);

    KVRenderIdMap map;
    map.SetAt(5, 40);
    sound->RemapCharacterIds(map);
    EXPECT_EQ(sound->GetSoundId(), 40);
    KVRenderIdList ids;
    sound->CollectDependencies(nullptr, ids);
    EXPECT_EQ(ids.Pop(), 40);
}

TEST(ControlTags, DoInitActionKeepsClassNamesOnlyInTheOwnFormat)
{
    KVRenderDoInitAction init(12);
    init.SetDefinedClassName(u"Widget");
    init.SetDependencyName(u"Base");
    const uint8_t actions[] = {0x07, 0x00};
    init.SetActionBytes(actions, 2);
    Bytes swf = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&init); }, KVArchive::modeSWF);
    EXPECT_EQ(swf, MakeBytes({0xFF, 0x0E, 4, 0, 0, 0, 12, 0, 0x07, 0x00}));

    Bytes own = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&init); });
    std::unique_ptr<KVObject> object;
    kvtest::LoadBytes(own, [&](KVArchive& ar) { object.reset(ar.ReadObject()); });
    auto* read = dynamic_cast<KVRenderDoInitAction*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSpriteId(), 12);
    EXPECT_EQ(read->GetDefinedClassName(), KVString(u"Widget"));
    EXPECT_EQ(read->GetDependencyName(), KVString(u"Base"));
    EXPECT_EQ(read->GetLength(), 2u);
}

// Init actions moved into a timeline's first frame: a class's init action goes before the first one
// that waits for it; one that defines no class keeps its turn, so registrations follow their classes.
TEST(ControlTags, InitActionsGoBeforeOnlyTheClassesThatWaitForThem)
{
    struct Init {
        const char16_t* defines;
        const char16_t* dependsOn;
    };
    struct Case {
        std::vector<Init> moved;
        std::vector<Init> present;
        std::vector<int> order; // the moved ones by index, the present ones by 100 + index
    };
    const Case cases[] = {
        // In order already: nothing moves ahead.
        {{{u"Base", u""}, {u"Widget", u"Base"}, {u"", u""}}, {}, {0, 1, 2}},
        // Registrations without a class stay after the classes they register.
        {{{u"", u""}, {u"", u""}}, {{u"Base", u""}, {u"Widget", u""}}, {100, 101, 0, 1}},
        // A superclass arriving late goes before its subclass, not before everything.
        {{{u"Base", u""}}, {{u"", u""}, {u"Widget", u"Base"}, {u"Other", u"Base"}}, {100, 0, 101, 102}},
        // No one waits for the class: it goes last.
        {{{u"Lone", u""}}, {{u"Widget", u"Base"}, {u"", u""}}, {100, 101, 0}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        const Case& test = cases[c];
        KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
        auto sprite = [&]() {
            auto* made = new KVRenderSpriteDef(-1, 1, dictionary.get());
            made->EnableUndo();
            return KVRef<KVRenderSpriteDef>(made);
        };
        KVRef<KVRenderSpriteDef> from = sprite();
        KVRef<KVRenderSpriteDef> into = sprite();
        std::map<KVRenderDoInitAction*, int> index;
        auto add = [&](KVRenderSpriteDef& sprite, const Init& init, int number) {
            auto* tag = new KVRenderDoInitAction(number);
            tag->EnableUndo();
            tag->SetDefinedClassName(init.defines);
            tag->SetDependencyName(init.dependsOn);
            sprite.GetFrame(0)->AddTag(tag);
            index[tag] = number;
        };
        for (size_t i = 0; i < test.present.size(); ++i)
            add(*into, test.present[i], 100 + static_cast<int>(i));
        for (size_t i = 0; i < test.moved.size(); ++i)
            add(*from, test.moved[i], static_cast<int>(i));
        ASSERT_TRUE(into->TakeInitActions(from.get(), dictionary.get(), true, false));
        std::vector<int> order;
        for (int i = 0; KVRenderControlTag* tag = into->GetFrame(0)->GetTagAt(i); ++i)
            order.push_back(index[static_cast<KVRenderDoInitAction*>(tag)]);
        EXPECT_EQ(order, test.order);
        EXPECT_EQ(from->GetFrame(0)->GetTagAt(0), nullptr);
    }
}
