// TextFormat and font definitions: the name that follows the definition, instance uses that every
// copy and change balances, and the mark publishing puts on a font that text uses.
#include <gtest/gtest.h>

#include "core/undo/KVRef.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tests/engine/swf/SWFTestSupport.h"

namespace kvtest {
namespace {

using P = KVRenderActionTextFormat::Property;

TEST(TextFormatFont, DefinitionUsesStayBalanced)
{
    KVRenderFontDef sans;
    sans.SetFontName(KVString(u"_sans"));
    KVRenderFontDef serif;
    serif.SetFontName(KVString(u"_serif"));
    {
        KVRenderActionTextFormat a;
        a.SetFontDef(&sans);
        EXPECT_EQ(a.Get(P::kFont).GetStringPayload(), KVString(u"_sans"));
        a.SetFontDef(&sans); // the current one: nothing changes
        EXPECT_EQ(sans.GetInstanceUses(), 1);
        KVRenderActionTextFormat b(a);
        EXPECT_EQ(sans.GetInstanceUses(), 2);

        KVRenderActionTextFormat c;
        c.SetFontDef(&serif);
        b.Merge(c);
        EXPECT_EQ(b.GetFontDef(), &serif);
        EXPECT_EQ(b.Get(P::kFont).GetStringPayload(), KVString(u"_serif"));
        EXPECT_EQ(sans.GetInstanceUses(), 1);

        // A font named by a script without a definition keeps its name and drops the old definition.
        KVRenderActionTextFormat named;
        named.Set(P::kFont, KVRenderActionObject(u"_typewriter"));
        b.Merge(named);
        EXPECT_EQ(b.GetFontDef(), nullptr);
        EXPECT_EQ(b.Get(P::kFont).GetStringPayload(), KVString(u"_typewriter"));

        a.Intersect(c); // different definitions: font becomes null and the definition goes
        EXPECT_EQ(a.GetFontDef(), nullptr);
        EXPECT_TRUE(a.Get(P::kFont).IsNull());
        EXPECT_EQ(sans.GetInstanceUses(), 0);

        c.SetFontDef(nullptr);
        EXPECT_TRUE(c.Get(P::kFont).GetStringPayload().IsEmpty());
    }
    EXPECT_EQ(sans.GetInstanceUses(), 0);
    EXPECT_EQ(serif.GetInstanceUses(), 0);
}

TEST(TextFormatFont, MarkUsedFontMarksTheDictionarysOwnDefinition)
{
    KVRef<KVRenderDictionary> dictionary(Counted(new KVRenderDictionary()));
    KVRef<KVRenderDictionary> target(Counted(new KVRenderDictionary()));
    auto* font = Counted(new KVRenderFontDef());
    font->SetFontName(KVString(u"Body"));
    font->SetCharacterId(7);
    dictionary->SetAt(7, font);
    dictionary->SetName(KVString(u"Body"), 7);
    font->ModifyDefinitionFlags(KVRenderDefinition::kExportedFirstFrame, 0);

    KVRenderActionTextFormat unknown;
    unknown.Set(P::kFont, KVRenderActionObject(u"Missing"));
    unknown.MarkUsedFont(dictionary.get(), target.get());
    EXPECT_FALSE(font->IsMarked());

    KVRenderActionTextFormat byName; // found by its export name
    byName.Set(P::kFont, KVRenderActionObject(u"Body"));
    byName.MarkUsedFont(dictionary.get(), target.get());
    EXPECT_TRUE(font->IsMarked());
    EXPECT_TRUE(font->HasDefinitionFlag(KVRenderDefinition::kExportedFirstFrame));
    EXPECT_GT(font->GetRemapId(), 0);
}

} // namespace
} // namespace kvtest
