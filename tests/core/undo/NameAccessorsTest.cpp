// The name accessors of named objects hand out copies that later renames do not reach.
#include <gtest/gtest.h>

#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "core/undo/KVNamedUndoObject.h"

namespace {

TEST(NameAccessorsTest, NamesAreCopiesThatStayAsTheyWere)
{
    KVNamedUndoObject named;
    KVFont face;
    KVFontFamily family;
    EXPECT_TRUE(named.GetName().IsEmpty());
    EXPECT_TRUE(face.GetFullName().IsEmpty());

    named.SetName(u"Act 1");
    face.SetFullName(KVString(u"DejaVu Sans Bold"));
    family.SetFullName(KVString(u"DejaVu Sans"));
    KVString name = named.GetName();
    KVString faceName = face.GetFullName();
    const KVString familyName = family.GetFullName();

    named.SetName(u"Act 2");
    face.SetFullName(KVString(u"DejaVu Serif"));
    family.SetFullName(KVString());
    EXPECT_EQ(name, KVString(u"Act 1"));
    EXPECT_EQ(faceName, KVString(u"DejaVu Sans Bold"));
    EXPECT_EQ(familyName, KVString(u"DejaVu Sans"));

    // Changing a copy leaves the object's name alone.
    name += u" (copy)";
    faceName.MakeUpper();
    EXPECT_EQ(named.GetName(), KVString(u"Act 2"));
    EXPECT_EQ(face.GetFullName(), KVString(u"DejaVu Serif"));
}

} // namespace
