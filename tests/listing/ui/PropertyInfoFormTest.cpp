// The property information form: the encrypted login, the listing fields and their records, and
// the photo palette.
#include <QLabel>
#include <QLineEdit>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "listing/ui/KVAppREPhotoPalette.h"
#include "listing/ui/KVAppREPropertyInfoView.h"
#include "tests/listing/ui/ListingFormFixture.h"

namespace {

using namespace KVAppREFields;

class PropertyInfoFormTest : public kvtest::ListingFormTest {};

TEST_F(PropertyInfoFormTest, TheLoginIsStoredEncryptedAndEmptiedFieldsKeepTheStoredValues)
{
    {
        KVAppREPropertyInfoView form;
        form.SetControlText(1076, KVString(u"https://rets.example/login"));
        form.SetControlText(1078, KVString(u"agent"));
        form.SetControlText(1080, KVString(u"s3cret pass"));
        form.SetControlText(1092, KVString(u"A1"));
        form.ApplyChanges();
    }
    for (const LoginField& field : kLoginFields) {
        const KVString stored = Stored(field.settingsKey);
        EXPECT_FALSE(stored.IsEmpty()) << field.settingsKey;
        EXPECT_EQ(stored.ToUtf8().find("s3cret"), std::string::npos);
        EXPECT_EQ(stored.ToUtf8().find("agent"), std::string::npos);
    }
    KVAppREPropertyInfoView again;
    EXPECT_EQ(again.GetLoginText(kLoginServer), KVString(u"https://rets.example/login"));
    EXPECT_EQ(again.GetLoginText(kLoginPassword), KVString(u"s3cret pass"));
    EXPECT_EQ(again.GetLoginText(kLoginAgent), KVString(u"A1"));

    again.SetControlText(1080, KVString());
    again.SetControlText(1078, KVString());
    again.ApplyChanges();
    EXPECT_EQ(KVAppREPropertyInfoView().GetLoginText(kLoginPassword), KVString(u"s3cret pass"))
        << "an emptied password keeps the stored one";
    EXPECT_EQ(KVAppREPropertyInfoView().GetLoginText(kLoginUser), KVString(u"agent"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PropertyInfoFormTest, AValueThatDoesNotDecryptIsNeverTakenForTheLogin)
{
    Store("IDXPassword", KVString(u"bm90LWVuY3J5cHRlZA"));  // base64url, but not our key's
    Store("IDXUserName", KVString(u"Failed to decrypt passed string."));
    KVAppREPropertyInfoView form;
    EXPECT_TRUE(form.GetLoginText(kLoginPassword).IsEmpty());
    EXPECT_TRUE(form.GetLoginText(kLoginUser).IsEmpty());
    EXPECT_EQ(static_cast<QLineEdit*>(form.GetControl(1080))->text(), QString());
    EXPECT_TRUE(form.GetStatusText().contains(QStringLiteral("could not be read"))) << form.GetStatusText().toStdString();

    form.ApplyChanges();
    EXPECT_EQ(Stored("IDXPassword"), KVString(u"bm90LWVuY3J5cHRlZA")) << "kept until a new one is typed";
    form.SetControlText(1080, KVString(u"new pass"));
    form.ApplyChanges();
    EXPECT_NE(Stored("IDXPassword"), KVString(u"bm90LWVuY3J5cHRlZA"));
    EXPECT_EQ(KVAppREPropertyInfoView().GetLoginText(kLoginPassword), KVString(u"new pass"));
}

TEST_F(PropertyInfoFormTest, ALoginThatCannotBeEncryptedIsNeverStoredInTheClear)
{
    Store("IDXUserName", KVString(u"stored-before"));
    KVAppREPropertyInfoView form;
    m_data->ReleasePasswordKey();
    form.SetControlText(1078, KVString(u"agent"));
    form.SetControlText(1080, KVString(u"s3cret pass"));
    form.ApplyChanges();
    EXPECT_EQ(Stored("IDXUserName"), KVString(u"stored-before"));
    EXPECT_TRUE(Stored("IDXPassword").IsEmpty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("could not be stored")));
    EXPECT_FALSE(m_messages[0].contains(QStringLiteral("s3cret")));
}

TEST_F(PropertyInfoFormTest, ListingFieldsReachTheRecordsExceptNotAvailable)
{
    MakeTheme();
    KVAppREPropertyInfoView form;
    form.SetDocumentData(m_presentation.get(), m_theme.get());
    m_presentation->GetProperty(5).m_value = KVString(u"$199,000");
    m_presentation->GetProperty(6).m_value = KVString(u"Line one\rLine two");
    form.LoadFields();
    form.UpdateData(false);
    form.ClearFlags();
    EXPECT_FALSE(form.ApplyChanges()) << "nothing changed";

    form.SetControlText(1075, KVString(kNotAvailable.data(), static_cast<int>(kNotAvailable.size())));
    form.SetControlText(1086, KVString(u"2"));
    EXPECT_TRUE(form.ApplyChanges());
    EXPECT_EQ(m_presentation->GetProperty(5).m_value, KVString(u"$199,000")) << "<Not Available> is no value";
    EXPECT_EQ(m_presentation->GetProperty(9).m_value, KVString(u"2"));
    EXPECT_EQ(m_presentation->GetProperty(6).m_value, KVString(u"Line one\rLine two"));

    form.ClearFlags();
    form.SetControlText(1071, KVString(u"L100"));
    m_presentation->GetProperty(2).m_value = KVString(u"L100");
    EXPECT_TRUE(form.ApplyChanges()) << "typing in the listing id counts although no record changes";
    EXPECT_FALSE(form.GetRecordsChanged());
}

TEST_F(PropertyInfoFormTest, TheFormMakesOnePaletteAndOnlyWhenTheTourHasAPhotoFolder)
{
    MakeTheme(false);
    KVAppREPropertyInfoView form;
    form.SetDocumentData(m_presentation.get(), m_theme.get());
    form.LoadFields();
    EXPECT_EQ(form.GetPalette(), nullptr);
    EXPECT_FALSE(form.GetControl(kPhotoPlaceholder)->isVisibleTo(&form));
    form.OnRetrievePhotos();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("The current theme is not implemented")));

    MakeTheme(true);
    KVRef<KVOAsset> photo(new KVOAsset);
    photo->EnableUndo();
    photo->SetName(KVString(u"IDXPhoto01"));
    photo->SetLinkageName(KVString(u"IDXPhoto01"));
    photo->GetThumbnail().Create(8, 6, 32);
    PhotoFolder()->AddChild(photo.get(), true);
    form.SetDocumentData(m_presentation.get(), m_theme.get());
    form.LoadFields();
    KVAppREPhotoPalette* palette = form.GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->count(), 1);
    EXPECT_EQ(palette->geometry(), form.GetControl(kPhotoPlaceholder)->geometry());
    form.LoadFields();
    EXPECT_EQ(form.GetPalette(), palette) << "a second load reuses the palette";
    EXPECT_EQ(form.GetPhotoList()->GetChildren().GetCount(), 1);
    EXPECT_EQ(palette->count(), 1);
}

} // namespace
