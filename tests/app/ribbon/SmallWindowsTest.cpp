// The information pop-up and the aspect and variation dialogs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "app/ribbon/KVAppDialogEditAspect.h"
#include "app/ribbon/KVAppDialogEditVariation.h"
#include "app/ribbon/KVAppInformationTextWindow.h"
#include "app/ribbon/KVIntegerKeyStrokeEdit.h"
#include "app/ribbon/KVSimpleEdit.h"
#include "app/ribbon/KVSpinButtonControl.h"

namespace {

TEST(InformationText, EmptyTextShowsEmptyAndTheWindowFitsTheText)
{
    QWidget owner;
    KVAppInformationTextWindow window(&owner);
    EXPECT_EQ(window.GetText(), QStringLiteral("Empty"));
    window.SetText(QStringLiteral("00:01.50"));
    const QFontMetrics font(window.font());
    EXPECT_EQ(window.size(), QSize(font.horizontalAdvance(QStringLiteral("00:01.50")) + 6, font.height() + 6));
    window.SetText(QString());
    EXPECT_EQ(window.GetText(), QStringLiteral("Empty"));
}

TEST(EditAspect, TypedSizesAreTakenAsTheyStand)
{
    KVAppDialogEditAspect dialog({QStringLiteral("Wide"), 1024, 576});
    EXPECT_EQ(dialog.GetWidthEdit().text(), QStringLiteral("1024"));
    EXPECT_EQ(dialog.GetHeightSpin().GetPos(), 576);
    dialog.GetWidthEdit().clear();
    QTest::keyClicks(&dialog.GetWidthEdit(), QStringLiteral("5000"));
    // Return in the height edit moves its spin to the typed value.
    dialog.GetHeightEdit().clear();
    QTest::keyClicks(&dialog.GetHeightEdit(), QStringLiteral("0"));
    QTest::keyClick(&dialog.GetHeightEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.GetHeightSpin().GetPos(), 0);
    dialog.GetNameEdit().setText(QStringLiteral("Poster"));
    dialog.accept();
    EXPECT_EQ(dialog.GetAspect().name, QStringLiteral("Poster"));
    EXPECT_EQ(dialog.GetAspect().width, 5000);  // beyond the spin's 4096
    EXPECT_EQ(dialog.GetAspect().height, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(EditVariation, TheNameComesBackAsEdited)
{
    KVAppDialogEditVariation dialog(QStringLiteral("Summer"));
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Summer"));
    dialog.GetNameEdit().setText(QStringLiteral("Winter"));
    dialog.accept();
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Winter"));
}

} // namespace

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/KVAppFontDisplayWindow.h"
#include "app/ribbon/KVAppDialogAddFont.h"
#include "player/core/KVRenderer.h"
#include "player/raster/KVRasterizer.h"
#include "tests/support/GoldenImage.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"

namespace {

KVFont Face(const char16_t* fullName)
{
    kvp::EnumLogFont record;
    std::u16string_view name(fullName);
    std::copy(name.begin(), name.end(), record.fullName);
    return KVFont(record, kvp::NewTextMetric{});
}

// A family with the faces of the slots given.
KVFontFamily* Family(const char16_t* name, std::initializer_list<KVFontFamily::Slot> slots)
{
    auto* family = new KVFontFamily;
    family->SetName(KVString(name));
    static constexpr const char16_t* kSuffix[] = {u" Bold", u" Bold Italic", u" Italic", u""};
    for (KVFontFamily::Slot slot : slots)
        family->SetFace(slot, Face((std::u16string(name) + kSuffix[slot]).c_str()));
    return family;
}

TEST(AddFont, FaceRules)
{
    using F = KVFontFamily;
    std::unique_ptr<F> full(Family(u"Full", {F::kRegular, F::kBold, F::kItalic, F::kBoldItalic}));
    std::unique_ptr<F> italicOnly(Family(u"Slant", {F::kItalic}));
    std::unique_ptr<F> boldOnly(Family(u"Heavy", {F::kBold}));
    std::unique_ptr<F> boldItalicOnly(Family(u"Both", {F::kBoldItalic, F::kItalic}));
    std::unique_ptr<F> noBoldItalic(Family(u"Pair", {F::kRegular, F::kBold, F::kItalic}));
    const struct {
        const F* family;
        bool bold, italic;
        int slot;
        bool boldTicked, italicTicked, boldEnabled, italicEnabled;
    } cases[] = {
        {full.get(), false, false, F::kRegular, false, false, true, true},
        {full.get(), true, false, F::kBold, true, false, true, true},
        {full.get(), false, true, F::kItalic, false, true, true, true},
        {full.get(), true, true, F::kBoldItalic, true, true, true, true},
        {noBoldItalic.get(), true, true, F::kRegular, true, true, true, true},
        {italicOnly.get(), false, false, F::kItalic, false, true, false, false},
        {boldOnly.get(), false, false, F::kBold, true, false, false, false},
        {boldItalicOnly.get(), false, false, F::kBoldItalic, true, true, false, false},
        {italicOnly.get(), true, false, F::kItalic, true, true, false, false},  // the missing style's tick stays
    };
    for (const auto& c : cases) {
        const auto choice = KVAppDialogAddFont::ChooseFace(*c.family, c.bold, c.italic);
        SCOPED_TRACE(c.family->GetName().ToUtf8() + (c.bold ? " b" : "") + (c.italic ? " i" : ""));
        EXPECT_EQ(choice.slot, c.slot);
        EXPECT_EQ(choice.boldTicked, c.boldTicked);
        EXPECT_EQ(choice.italicTicked, c.italicTicked);
        EXPECT_EQ(choice.boldEnabled, c.boldEnabled);
        EXPECT_EQ(choice.italicEnabled, c.italicEnabled);
    }
}

TEST(AddFont, AFacePresentInTheThemeDisablesOk)
{
    using F = KVFontFamily;
    KVFontFamilyList installed;
    installed.AddSorted(Family(u"Alpha", {F::kRegular, F::kBold}));
    installed.AddSorted(Family(u"Slant", {F::kItalic}));
    KVFontFamilyList theme;
    theme.AddSorted(Family(u"Alpha", {F::kRegular}));
    KVAppDialogAddFont dialog(installed, &theme);
    ASSERT_EQ(dialog.GetFamilyBox().count(), 2);
    EXPECT_EQ(dialog.GetFamilyBox().currentText(), QStringLiteral("Alpha"));
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
    EXPECT_FALSE(dialog.GetWarning().isHidden());
    dialog.GetBoldBox().click();  // Alpha Bold is not in the theme
    EXPECT_TRUE(dialog.GetOkButton().isEnabled());
    EXPECT_TRUE(dialog.GetWarning().isHidden());
    ASSERT_NE(dialog.GetChosenFace(), nullptr);
    EXPECT_EQ(dialog.GetChosenFace()->GetFaceFullName().ToUtf8(), "Alpha Bold");
    dialog.GetFamilyBox().setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetItalicBox().isChecked());
    EXPECT_FALSE(dialog.GetItalicBox().isEnabled());
    ASSERT_NE(dialog.GetChosenFace(), nullptr);
    EXPECT_EQ(dialog.GetChosenFace()->GetFaceFullName().ToUtf8(), "Slant Italic");
    installed.DeleteAll();
    theme.DeleteAll();
}

// The installed families; the registry the sheet's labels come from is filled too.
const KVFontFamilyList& InstalledFamilies()
{
    EnumerateSystemFonts(false);
    return GetFontFamilyRegistry();
}

// The installed DejaVu family of that name (every machine has them).
const KVFontFamily& Installed(const char16_t* name)
{
    const KVFontFamilyList& families = InstalledFamilies();
    const KVPOSITION pos = families.FindByName(KVString(name));
    EXPECT_NE(pos, nullptr) << KVString(name).ToUtf8();
    return *dynamic_cast<const KVFontFamily*>(KVNamedObjectList::NamedAt(families, pos));
}

TEST(FontDisplay, ASecondFontReplacesTheWholeSheet)
{
    InstalledFamilies();
    KVAppFontDisplayWindow window;
    ASSERT_NE(window.GetLabelFont(), nullptr);
    KVRenderDictionary& dictionary = *window.GetPlayer().GetMovie(0);
    const char16_t* names[] = {KVAppFontDisplayWindow::kSpriteName, KVAppFontDisplayWindow::kSampleTextName,
                               KVAppFontDisplayWindow::kFontName, KVAppFontDisplayWindow::kDescriptionName};
    auto sheet = [&] {
        std::vector<const KVRenderDefinition*> found;
        for (const char16_t* name : names) {
            found.push_back(dictionary.LookupName(KVString(name)));
            EXPECT_NE(found.back(), nullptr) << KVString(name).ToUtf8();
        }
        return found;
    };

    window.SetFont(Installed(u"DejaVu Sans").GetFace(KVFontFamily::kRegular));
    ASSERT_NE(window.GetSampleFont(), nullptr);
    EXPECT_EQ(window.GetSampleFont()->GetFontName().ToUtf8(), "DejaVu Sans");
    const std::vector<const KVRenderDefinition*> first = sheet();
    const int32_t highest = dictionary.GetMaxId();
    KVRenderActionMovieClip* root = window.GetPlayer().GetLevelClip(0);
    EXPECT_NE(root->FindChildByName(KVString(KVAppFontDisplayWindow::kInstanceName)), nullptr);
    kvtest::ExpectMatchesGolden(window.GetPlayer().GetRasterizer().GetOutput(), OW_RIBBON_GOLDEN_DIR,
                                "font-sheet.png");

    window.SetFont(Installed(u"DejaVu Serif").GetFace(KVFontFamily::kBold));
    EXPECT_TRUE(window.GetSampleFont()->IsBold());
    EXPECT_EQ(window.GetSampleFont()->GetFontName().ToUtf8(), "DejaVu Serif Bold");
    // Every name leads to a new definition; the old ones left the dictionary.
    const std::vector<const KVRenderDefinition*> second = sheet();
    for (size_t i = 0; i < second.size(); ++i)
        EXPECT_NE(second[i], first[i]) << i;
    EXPECT_EQ(dictionary.GetMaxId(), highest);
    EXPECT_NE(root->FindChildByName(KVString(KVAppFontDisplayWindow::kInstanceName)), nullptr);
    // Nothing happens without a face.
    window.SetFont(nullptr);
    EXPECT_EQ(sheet(), second);
}

TEST(AddFont, OkTakesTheSampleFontOfTheChosenStyle)
{
    KVAppDialogAddFont dialog(InstalledFamilies(), nullptr);
    dialog.GetFamilyBox().setCurrentText(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(dialog.GetFamilyBox().currentText(), QStringLiteral("DejaVu Sans"));
    dialog.GetBoldBox().click();
    dialog.accept();
    ASSERT_NE(dialog.GetChosenFont(), nullptr);
    EXPECT_TRUE(dialog.GetChosenFont()->IsBold());
    EXPECT_EQ(dialog.GetChosenFont(), dialog.GetSample().GetSampleFont());
}

} // namespace
