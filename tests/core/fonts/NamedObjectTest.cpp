// Named objects, their sorted list, font records and families: stored forms, version checks,
// sorted insertion and the style fallbacks of a family.
#include <gtest/gtest.h>

#include <memory>

#include "core/file/KVArchive.h"
#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/fonts/KVNamedObject.h"
#include "core/fonts/KVNamedObjectList.h"
#include "core/fonts/RegisterFontClasses.h"
#include "core/object/KVException.h"
#include "tests/support/ArchiveBytes.h"

using kvtest::Bytes;

namespace {

class FontRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterFontClasses(); }
};

KVFont MakeFont(const char16_t* fullName, int weight, bool italic)
{
    kvp::EnumLogFont face;
    kvp::CopyFaceText(face.logFont.faceName, u"Family");
    kvp::CopyFaceText(face.fullName, fullName);
    kvp::CopyFaceText(face.style, u"Style");
    face.logFont.weight = weight;
    face.logFont.italic = italic ? 255 : 0;
    face.logFont.outPrecision = kvp::kOutputPrecisionOutline;
    kvp::NewTextMetric metric;
    metric.sizeEM = 2048;
    metric.ascent = 1901;
    metric.breakChar = u' ';
    metric.charSet = 0;
    metric.avgWidth = 0x12345678;
    return KVFont(face, metric);
}

int ArchiveCause(const std::function<void()>& action)
{
    try {
        action();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        auto* archive = dynamic_cast<KVArchiveException*>(e);
        return archive ? archive->m_cause : -1;
    }
    return 0;
}

} // namespace

TEST_F(FontRecords, NamedObjectGoldenBytesAndRoundTrip)
{
    KVNamedObject object;
    object.SetValue(5);
    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&object); });
    EXPECT_EQ(stored, kvtest::MakeBytes({0xD3, 0x07, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x00,
                                         0xFF, 0xFE, 0xFF, 0x00, 5, 0, 0, 0}));

    KVNamedObject named;
    named.SetName(u"Name");
    named.SetFullName(u"Full name");
    named.SetValue(7);
    std::unique_ptr<KVObject> loaded;
    const Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&named); });
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.reset(ar.ReadObject()); });
    auto* back = dynamic_cast<KVNamedObject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), KVString(u"Name"));
    EXPECT_EQ(back->GetFullName(), KVString(u"Full name"));
    EXPECT_EQ(back->GetValue(), 7u);

    back->ClearName();
    EXPECT_TRUE(back->GetName().IsEmpty());
    EXPECT_EQ(back->GetValue(), 0u);
    EXPECT_EQ(back->GetFullName(), KVString(u"Full name"));
}

TEST_F(FontRecords, FontStoresBothRecordsAndChecksEachVersion)
{
    KVFont font = MakeFont(u"Family Bold", 700, false);
    EXPECT_EQ(font.GetName(), KVString(u"Family Bold"));
    EXPECT_EQ(font.GetFullName(), KVString(u"Family Bold"));

    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { font.Serialize(ar); });
    // Version, named part (version, "Family Bold" twice, value), reserved, 284 + 76 bytes.
    const size_t namedPart = 4 + 2 * (4 + 2 * 11) + 4;
    ASSERT_EQ(stored.size(), 4 + namedPart + 4 + KVFont::kFaceRecordSize + KVFont::kTextMetricSize);
    const size_t metricAt = stored.size() - KVFont::kTextMetricSize;
    // Weight at offset 16 of the face record; the size of the em square at 64 of the metrics.
    EXPECT_EQ(stored[metricAt - KVFont::kFaceRecordSize + 16], 0xBC);
    EXPECT_EQ(stored[metricAt - KVFont::kFaceRecordSize + 17], 0x02);
    EXPECT_EQ(stored[metricAt + 64], 0x00);
    EXPECT_EQ(stored[metricAt + 65], 0x08);
    EXPECT_EQ(stored[metricAt + 72], 0x78);

    KVFont back;
    kvtest::LoadBytes(stored, [&](KVArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetFaceFullName(), KVString(u"Family Bold"));
    EXPECT_EQ(back.GetFaceName(), KVString(u"Family"));
    EXPECT_EQ(back.GetLogFont().weight, 700);
    EXPECT_EQ(back.GetTextMetric().sizeEM, 2048u);
    EXPECT_EQ(back.GetTextMetric().ascent, 1901);
    EXPECT_EQ(back.GetTextMetric().breakChar, u' ');
    EXPECT_EQ(back.GetTextMetric().avgWidth, 0x12345678u);

    // The outer version, then the named part's own version.
    for (size_t at : {size_t{0}, size_t{4}}) {
        Bytes wrong = stored;
        wrong[at] = 2;
        KVFont target;
        EXPECT_EQ(ArchiveCause([&] { kvtest::LoadBytes(wrong, [&](KVArchive& ar) { target.Serialize(ar); }); }),
                  KVArchiveException::badSchema)
            << at;
    }
}

TEST_F(FontRecords, FamilyRoundTripKeepsEmptySlotsAndDropsForeignObjects)
{
    KVFontFamily family;
    family.SetName(u"Family");
    family.SetFullName(u"Family");
    family.SetRegularFace(MakeFont(u"Family", 400, false));
    family.SetBoldItalicFace(MakeFont(u"Family Bold Italic", 700, true));

    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&family); });
    std::unique_ptr<KVObject> loaded;
    kvtest::LoadBytes(stored, [&](KVArchive& ar) { loaded.reset(ar.ReadObject()); });
    auto* back = dynamic_cast<KVFontFamily*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), KVString(u"Family"));
    EXPECT_EQ(back->GetFace(KVFontFamily::kBold), nullptr);
    EXPECT_EQ(back->GetFace(KVFontFamily::kItalic), nullptr);
    ASSERT_NE(back->GetFace(KVFontFamily::kBoldItalic), nullptr);
    EXPECT_EQ(back->GetFace(KVFontFamily::kBoldItalic)->GetName(), KVString(u"Family Bold Italic"));
    ASSERT_NE(back->GetFace(KVFontFamily::kRegular), nullptr);

    // Loading into a family that has faces replaces them; a named object in a face slot is
    // dropped rather than taken for a font.
    KVNamedObject stray;
    Bytes withStray = kvtest::StoreBytes([&](KVArchive& ar) {
        ar.WriteDWord(1);
        family.KVNamedObject::Serialize(ar);
        ar.WriteDWord(0);
        ar.WriteObject(&stray);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
    });
    kvtest::LoadBytes(withStray, [&](KVArchive& ar) { back->Serialize(ar); });
    for (int slot = 0; slot < KVFontFamily::kSlotCount; ++slot)
        EXPECT_EQ(back->GetFace(static_cast<KVFontFamily::Slot>(slot)), nullptr) << slot;

    Bytes wrong = stored;
    wrong[8] = 2;   // after class id and length: the family's version
    EXPECT_EQ(ArchiveCause([&] { kvtest::LoadBytes(wrong, [&](KVArchive& ar) { delete ar.ReadObject(); }); }),
              KVArchiveException::badSchema);
}

TEST_F(FontRecords, AddSortedKeepsCodeUnitOrderAndRefusesDuplicates)
{
    KVNamedObjectList list;
    auto make = [](const char16_t* name) {
        auto* object = new KVNamedObject;
        object->SetName(name);
        return object;
    };
    for (const char16_t* name : {u"Mono", u"Arial", u"Zed", u"arial", u"Courier"})
        ASSERT_NE(list.AddSorted(make(name)), nullptr);
    std::unique_ptr<KVNamedObject> duplicate(make(u"Courier"));
    EXPECT_EQ(list.AddSorted(duplicate.get()), nullptr);
    EXPECT_EQ(list.GetCount(), 5);

    std::vector<KVString> order;
    for (KVPOSITION pos = list.GetHeadPosition(); pos; pos = KVNamedObjectList::Next(pos))
        order.push_back(KVNamedObjectList::NamedAt(list, pos)->GetName());
    const std::vector<KVString> expected = {u"Arial", u"Courier", u"Mono", u"Zed", u"arial"};
    EXPECT_EQ(order, expected);
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(FontRecords, FindByNameTriesNameThenFullName)
{
    KVNamedObjectList list;
    KVNamedObject a, b;
    a.SetName(u"First");
    a.SetFullName(u"Second");
    b.SetName(u"Second");
    list.AddTail(&a);
    list.AddTail(&b);
    // Each object is tested on both names before the next object.
    EXPECT_EQ(list.GetAt(list.FindByName(u"Second")), &a);
    EXPECT_EQ(list.GetAt(list.FindByName(u"First")), &a);
    EXPECT_EQ(list.FindByName(u"first"), nullptr);
    list.RemoveAll();
}

TEST_F(FontRecords, FamilyStyleFallbacks)
{
    struct Case {
        bool bold, boldItalic, italic, regular;
        // Expected slot for: GetBoldFont(false), GetBoldFont(true), GetNonBoldFont(false),
        // GetNonBoldFont(true), GetItalicFont(false), GetItalicFont(true), GetNonItalicFont(false),
        // GetNonItalicFont(true); -1 for none.
        int expected[8];
    };
    using F = KVFontFamily;
    const Case cases[] = {
        // Regular only: every getter gives the regular face.
        {false, false, false, true, {F::kRegular, F::kRegular, F::kRegular, F::kRegular, F::kRegular, F::kRegular,
                                     F::kRegular, F::kRegular}},
        // Bold and italic but no bold italic: bold wanted with italic gives bold.
        {true, false, true, true, {F::kBold, F::kBold, F::kRegular, F::kItalic, F::kItalic, F::kItalic, F::kRegular,
                                   F::kBold}},
        {true, true, true, true, {F::kBold, F::kBoldItalic, F::kRegular, F::kItalic, F::kItalic, F::kBoldItalic,
                                  F::kRegular, F::kBold}},
        // No regular face: the plain getters find nothing.
        {true, false, false, false, {F::kBold, F::kBold, -1, -1, -1, -1, -1, F::kBold}},
    };
    for (const Case& c : cases) {
        KVFontFamily family;
        if (c.bold)
            family.SetBoldFace(MakeFont(u"B", 700, false));
        if (c.boldItalic)
            family.SetBoldItalicFace(MakeFont(u"BI", 700, true));
        if (c.italic)
            family.SetItalicFace(MakeFont(u"I", 400, true));
        if (c.regular)
            family.SetRegularFace(MakeFont(u"R", 400, false));
        const KVFont* got[8] = {family.GetBoldFont(false),    family.GetBoldFont(true),
                                family.GetNonBoldFont(false), family.GetNonBoldFont(true),
                                family.GetItalicFont(false),  family.GetItalicFont(true),
                                family.GetNonItalicFont(false), family.GetNonItalicFont(true)};
        for (int i = 0; i < 8; ++i) {
            const KVFont* want = c.expected[i] < 0 ? nullptr : family.GetFace(static_cast<F::Slot>(c.expected[i]));
            EXPECT_EQ(got[i], want) << "getter " << i << " regular " << c.regular << " italic " << c.italic;
        }
    }
}

TEST_F(FontRecords, SetFaceCopiesIntoAnExistingSlot)
{
    KVFontFamily family;
    family.SetRegularFace(MakeFont(u"One", 400, false));
    KVFont* slot = family.GetFace(KVFontFamily::kRegular);
    family.SetRegularFace(MakeFont(u"Two", 400, false));
    EXPECT_EQ(family.GetFace(KVFontFamily::kRegular), slot);
    EXPECT_EQ(slot->GetName(), KVString(u"Two"));
    EXPECT_TRUE(family.HasFaceNamed(u"Two"));
    EXPECT_FALSE(family.HasFaceNamed(u"One"));
}

TEST_F(FontRecords, FindFontFamilyFallsBackOnFaceNames)
{
    KVFontFamilyList families;
    auto* family = new KVFontFamily;
    family->SetName(u"Family");
    family->SetFullName(u"Family");
    family->SetBoldFace(MakeFont(u"Family Heavy", 700, false));
    ASSERT_NE(families.AddSorted(family), nullptr);
    EXPECT_EQ(families.FindFontFamily(u"Family"), family);
    EXPECT_EQ(families.FindFontFamily(u"Family Heavy"), family);
    EXPECT_EQ(families.FindFontFamily(u"Family Light"), nullptr);
}
