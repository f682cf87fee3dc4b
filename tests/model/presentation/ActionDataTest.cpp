// Action data: value rules, the changed bit under undo, stored forms of every kind and version, and
// the members their script emits.
#include <cmath>

#include <gtest/gtest.h>

#include "core/undo/KVUndoManager.h"
#include "presentation/script/KVPresentationDefinition.h"
#include "tests/model/presentation/ScriptRun.h"
#include "tests/model/presentation/StoredRecords.h"
#include "tests/model/presentation/TestTour.h"
#include "tests/model/presentation/UndoDocument.h"

namespace kvtest {
namespace {

template <class T>
KVRef<T> Make()
{
    auto* data = new T;
    data->EnableUndo();
    return KVRef<T>(data);
}

TEST(ActionDataTest, SettersKeepValuesInRange)
{
    KVRef<KVActionGeneralData> general = Make<KVActionGeneralData>();
    general->SetSoundVolume(150);
    general->SetSoundBalance(-300);
    EXPECT_EQ(general->GetSoundVolume(), 100);
    EXPECT_EQ(general->GetSoundBalance(), -100);
    KVRef<KVActionTransformData> tween = Make<KVActionTransformData>();
    struct Case {
        double in;
        double rotation;
    };
    for (const Case c : {Case{-90, 270}, Case{-450, -90}, Case{30, 30}}) {
        tween->SetRotation(c.in);
        EXPECT_EQ(tween->GetRotation(), c.rotation) << c.in;
    }
    tween->SetAlpha(-5);
    EXPECT_EQ(tween->GetAlpha(), 0);
    tween->SetAlpha(NAN);
    EXPECT_TRUE(std::isnan(tween->GetAlpha()));
}

TEST(ActionDataTest, ChangedBitFollowsUndoAndRedo)
{
    ModelUndoDocument document;
    KVRef<KVActionGeneralData> data = Make<KVActionGeneralData>();
    data->SetFlags(KVActionData::kStoredCopy);
    {
        KVUndoGroup group(u"Media");
        data->SetMedia(KVString(u"Beacon"));
    }
    EXPECT_EQ(data->GetFlags(), KVActionData::kChanged);
    {
        KVUndoGroup group(u"Media");
        data->SetMedia(KVString(u"Lamp"));
    }
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(data->GetMedia(), u"Beacon");
    EXPECT_TRUE(data->IsChanged());
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(data->GetMedia(), u"");
    EXPECT_FALSE(data->IsChanged());
    ASSERT_TRUE(RedoLastAction());
    EXPECT_EQ(data->GetMedia(), u"Beacon");
    EXPECT_TRUE(data->IsChanged());
    // A reset takes the values back to the defaults and the data is no longer the user's.
    data->SetSoundVolume(40);
    data->ResetValues();
    EXPECT_EQ(data->GetMedia(), u"");
    EXPECT_EQ(data->GetSoundVolume(), 100);
    EXPECT_FALSE(data->IsChanged());
    // A text change leaves the bit alone outside undo and redo.
    KVRef<KVActionTextFieldData> text = Make<KVActionTextFieldData>();
    text->SetText(KVRenderActionTextFormatBlockList());
    EXPECT_FALSE(text->IsChanged());
}

// The base part of version 4 with default values.
void WriteBase(ByteWriter& w, std::u16string_view name, uint32_t flags)
{
    w.U32(4).Named(name).Str(u"box").U32(flags).I32(0).U32(1).U8(1).Str(u"").I32(100).Str(u"");
}

TEST(ActionDataTest, EveryKindIsStoredFieldByField)
{
    struct Case {
        const char* name;
        KVRef<KVActionData> data;
        Bytes expected;
        uint32_t mode;
    };
    KVRef<KVActionGeneralData> general = Make<KVActionGeneralData>();
    general->KVNamedUndoObject::SetName(u"mPhoto");
    general->SetContainerName(KVString(u"box"));
    general->SetMedia(KVString(u"Beacon"));
    general->SetMediaRect(KVRect(-20, 0, 4000, 3000));
    general->SetFlags(0);
    ByteWriter generalBytes;
    generalBytes.U32(2);
    WriteBase(generalBytes, u"mPhoto", 0x2);
    generalBytes.Str(u"Beacon").Rect(KVRect(-20, 0, 4000, 3000));

    KVRef<KVActionTransformData> tween = Make<KVActionTransformData>();
    tween->KVNamedUndoObject::SetName(u"mTween");
    tween->SetContainerName(KVString(u"box"));
    tween->SetX(12.5);
    ByteWriter tweenBytes;
    tweenBytes.U32(1);
    WriteBase(tweenBytes, u"mTween", 0);
    tweenBytes.Double(1.0).Double(0).Double(1.0).Double(1.0).U32(2000).Double(12.5).Double(0);

    KVRef<KVActionSoundData> sound = Make<KVActionSoundData>();
    sound->KVNamedUndoObject::SetName(u"mMusic");
    sound->SetContainerName(KVString(u"box"));
    sound->SetEffectDuration(700);
    ByteWriter soundBytes;
    soundBytes.U32(2);
    WriteBase(soundBytes, u"mMusic", KVActionData::kSoundOption);
    soundBytes.U32(700);

    KVRef<KVActionTextFieldData> text = Make<KVActionTextFieldData>();
    text->KVNamedUndoObject::SetName(u"mCaption");
    text->SetContainerName(KVString(u"box"));
    text->SetFieldFlags(5);
    ByteWriter textBytes;
    textBytes.U32(2);
    WriteBase(textBytes, u"mCaption", 0);
    textBytes.Raw(EmptyTextBlocks()).U32(5);

    Case cases[] = {
        {"general, copy for the clipboard", KVRef<KVActionData>(general.get()), generalBytes.Get(), KVArchive::modeUser1},
        {"transform", KVRef<KVActionData>(tween.get()), tweenBytes.Get(), 0},
        {"sound", KVRef<KVActionData>(sound.get()), soundBytes.Get(), 0},
        {"text field", KVRef<KVActionData>(text.get()), textBytes.Get(), 0},
    };
    for (Case& c : cases) {
        EXPECT_EQ(StoreBytes([&](KVArchive& ar) { c.data->Serialize(ar); }, c.mode), c.expected) << c.name;
        auto* made = static_cast<KVActionData*>(c.data->GetRuntimeClass()->CreateObject());
        made->EnableUndo();
        KVRef<KVActionData> copy(made);
        EXPECT_EQ(LoadBytesUnread(c.expected, [&](KVArchive& ar) { copy->Serialize(ar); }), 0u) << c.name;
        EXPECT_EQ(StoreBytes([&](KVArchive& ar) { copy->Serialize(ar); }, c.mode), c.expected) << c.name;
    }
}

TEST(ActionDataTest, OlderVersionsLoad)
{
    // Base versions 1-3 inside a general data of version 1 (no rectangle).
    for (uint32_t base = 1; base <= 3; ++base) {
        ByteWriter w;
        w.U32(1).U32(base).Named(u"mPhoto").Str(u"box");
        if (base >= 2)
            w.U32(KVActionData::kLinkOption);
        if (base >= 3)
            w.I32(-40).U32(3).U8(0).Str(u"Gulls").I32(60);
        w.Str(u"Beacon");
        KVActionGeneralData data;
        EXPECT_EQ(LoadBytesUnread(w.Get(), [&](KVArchive& ar) { data.Serialize(ar); }), 0u) << base;
        EXPECT_EQ(data.GetMedia(), u"Beacon");
        EXPECT_EQ(data.GetMediaRect(), KVRect::Unset());
        EXPECT_EQ(data.HasLinkOption(), base >= 2);
        EXPECT_EQ(data.GetSoundName(), base >= 3 ? u"Gulls" : u"");
        EXPECT_EQ(data.GetSoundVolume(), base >= 3 ? 60 : 100);
    }
    // A version-1 text field has no field flags.
    ByteWriter text;
    text.U32(1).U32(1).Named(u"mCaption").Str(u"box").Raw(EmptyTextBlocks());
    KVActionTextFieldData field;
    EXPECT_EQ(LoadBytesUnread(text.Get(), [&](KVArchive& ar) { field.Serialize(ar); }), 0u);
    EXPECT_EQ(field.GetFieldFlags(), 0xFFFFFFFFu);
    // A version-1 sound keeps its settings after the base part and takes the sound option.
    ByteWriter sound;
    sound.U32(1).U32(2).Named(u"mMusic").Str(u"box").U32(0).I32(25).U32(900).U32(4).U8(0).Str(u"Waves").I32(80);
    KVActionSoundData music;
    EXPECT_EQ(LoadBytesUnread(sound.Get(), [&](KVArchive& ar) { music.Serialize(ar); }), 0u);
    EXPECT_EQ(music.GetSoundBalance(), 25);
    EXPECT_EQ(music.GetEffectDuration(), 900u);
    EXPECT_EQ(music.GetSoundLoops(), 4u);
    EXPECT_EQ(music.GetSoundName(), u"Waves");
    EXPECT_TRUE(music.HasSoundOption());
    // Unknown versions.
    for (uint32_t version : {0u, 5u}) {
        ByteWriter w;
        w.U32(version);
        KVActionData base;
        EXPECT_EQ(ArchiveCause([&] { LoadBytes(w.Get(), [&](KVArchive& ar) { base.Serialize(ar); }); }),
                  KVArchiveException::badSchema);
    }
}

// The bytes a data's script adds between the constant pool and the End action.
Bytes ScriptOf(const KVActionData& data, bool* ok = nullptr)
{
    KVPresentationDefinition definition;
    definition.BeginBlock(nullptr);
    data.CollectConstants(definition);
    definition.WriteConstantPool();
    KVArchive* ar = definition.GetArchive();
    const uint64_t start = ar->GetPosition();
    data.WriteScript(definition);
    const uint64_t length = ar->GetPosition() - start;
    Bytes bytes;
    const bool done = definition.EndBlock(bytes);
    if (ok)
        *ok = done;
    if (!done)
        return {};
    return Bytes(bytes.end() - 1 - static_cast<long>(length), bytes.end() - 1);
}

TEST(ActionDataTest, ScriptCoversWhatTheDataHolds)
{
    KVRef<KVActionGeneralData> empty = Make<KVActionGeneralData>();
    bool ok = false;
    EXPECT_TRUE(ScriptOf(*empty, &ok).empty());
    EXPECT_TRUE(ok);
    // A copied sound keeps its option bits, so its script and its constants agree.
    KVRef<KVActionSoundData> music = Make<KVActionSoundData>();
    music->SetSoundName(KVString(u"Waves"));
    KVRef<KVActionData> copy(music->Clone());
    EXPECT_TRUE(copy->HasSoundOption());
    EXPECT_FALSE(ScriptOf(*copy, &ok).empty());
    EXPECT_TRUE(ok);
    // A text field with a sound but no text makes its container and the sound members only.
    KVRef<KVActionTextFieldData> text = Make<KVActionTextFieldData>();
    text->KVNamedUndoObject::SetName(u"mCaption");
    text->SetFlags(KVActionData::kSoundOption);
    text->SetSoundName(KVString(u"Bell"));
    text->SetFlags(KVActionData::kSoundOption);
    const Bytes script = ScriptOf(*text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::count(script.begin(), script.end(), KVPresentationDefinition::kActionNewObject), 1);
    EXPECT_EQ(std::count(script.begin(), script.end(), KVPresentationDefinition::kActionSetMember), 5);
}

// In a published movie the container's sound and link are members of its value: a picture's
// media text stays a String object when something rides on it, a plain string otherwise.
TEST(ActionDataTest, PublishedContainersKeepTheirSoundAndLink)
{
    constexpr uint8_t kActionTypeOf = 0x44;
    struct Case {
        const char* what;
        uint32_t options;
        std::vector<std::string> traces;
    };
    const Case cases[] = {
        {"sound and link", KVActionData::kSoundOption | KVActionData::kLinkOption,
         {"Beacon", "object", "https://example.org/beacon", "Gulls", "60", "200"}},
        {"link only", KVActionData::kLinkOption,
         {"Beacon", "object", "https://example.org/beacon", "undefined", "undefined", "200"}},
        {"neither", 0, {"Beacon", "string", "undefined", "undefined", "undefined", "200"}},
    };
    for (const Case& c : cases) {
        KVRef<KVActionGeneralData> data = Make<KVActionGeneralData>();
        data->KVNamedUndoObject::SetName(u"mPhoto");
        data->SetMedia(KVString(u"Beacon"));
        data->SetMediaRect(KVRect(0, 0, 4000, 3000));
        data->SetSoundName(KVString(u"Gulls"));
        data->SetSoundVolume(60);
        data->SetContainerURL(KVString(u"https://example.org/beacon"));
        data->SetFlags(c.options);
        const Bytes program = SceneProgram(
            [&](KVPresentationDefinition& d) {
                data->CollectConstants(d);
                for (const char16_t* name : {u"mPhoto", u"KVURLContainer", u"KVSoundName", u"KVSoundVolume"})
                    d.AddConstant(KVString(name));
            },
            [&](KVPresentationDefinition& d) {
                using V = KVPushValue;
                d.PushValues(true, true, {V::Double(0.0), V::Constant(KVString(u"Object"))});
                d.WriteAction(KVPresentationDefinition::kActionNewObject);
                d.StoreRegister(6, true);
                data->WriteScript(d);
                TracePath(d, 6, Keys({u"mPhoto"}));
                // trace(typeof r6.mPhoto)
                d.PushValues(true, true, {V::Register(6), V::Constant(KVString(u"mPhoto"))});
                d.WriteAction(KVPresentationDefinition::kActionGetMember);
                d.WriteAction(kActionTypeOf);
                d.WriteAction(KVPresentationDefinition::kActionTrace);
                TracePath(d, 6, Keys({u"mPhoto", u"KVURLContainer"}));
                TracePath(d, 6, Keys({u"mPhoto", u"KVSoundName"}));
                TracePath(d, 6, Keys({u"mPhoto", u"KVSoundVolume"}));
                TracePath(d, 6, Keys({u"KVMediaWidth"}));
            });
        ASSERT_FALSE(program.empty()) << c.what;
        EXPECT_EQ(RunActions(program), c.traces) << c.what;
    }
}

} // namespace
} // namespace kvtest
