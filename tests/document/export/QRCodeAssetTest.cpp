// The QR code generator puts the code into the theme as a named image asset keyed with its text.
#include <gtest/gtest.h>

#include <string>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/sources/KVOAssetSource.h"
#include "document/export/KVQRCodeAsset.h"
#include "document/export/KVSharingWorkspace.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/document/export/ExportTour.h"
#include "tests/document/export/RecordingExportHost.h"

namespace {

TEST(QRCodeAsset, TheCodeBecomesANamedImageAssetKeyedWithItsText)
{
    kvtest::ExportTour tour(80, 60);
    ASSERT_TRUE(tour.IsLoaded());
    kvtest::RecordingExportHost host;
    KVOAssetTheme& theme = tour.Theme();
    KVRenderDictionary* dictionary = theme.GetDictionary();
    const KVString title = u"Harbour map";
    const KVString text = u"https://tours.example.test/Tour.aspx?tour=HARBOUR";
    ASSERT_TRUE(KVSharingWorkspace::CanGenerateQRCode(title, text));

    KVOAsset* asset = GenerateQRCodeAsset(theme, title, text, host);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetKind(), kvasset::kKindImage);
    EXPECT_EQ(asset->GetName(), title);
    EXPECT_EQ(asset->GetDataKey(), text);
    ASSERT_NE(asset->GetDefinition(), nullptr);
    // Filed with the tour's own media (its Media tab), its source among the tour's sources.
    KVOAssetPresentation* tourAssets = theme.GetPresentationAsset();
    ASSERT_NE(tourAssets, nullptr);
    EXPECT_EQ(asset->GetOwner(), tourAssets->GetDefaultAssets());
    ASSERT_NE(asset->GetSource(), nullptr);
    EXPECT_EQ(asset->GetSource()->GetOwner(), tourAssets->GetSourceFolder());
    const int definitions = dictionary->GetCount();

    // Generating again under the title replaces the picture of the same asset.
    KVOAsset* again = GenerateQRCodeAsset(theme, title, u"https://tours.example.test/Tour.aspx?tour=OTHER", host);
    EXPECT_EQ(again, asset);
    EXPECT_EQ(asset->GetDataKey(), u"https://tours.example.test/Tour.aspx?tour=OTHER");
    EXPECT_EQ(dictionary->GetCount(), definitions);

    EXPECT_TRUE(host.errors.empty());

    // The upload's form: imported as "KVQRCode", named and keyed with the address text.
    const KVString label = u"Virtual Tour URL: \"https://tours.example.test/Tour.aspx?tour=HARBOUR\"";
    KVOAsset* tourCode = ImportTourQRCodeAsset(theme, u"https://tours.example.test/Tour.aspx?tour=HARBOUR");
    ASSERT_NE(tourCode, nullptr);
    EXPECT_NE(tourCode, asset);
    EXPECT_EQ(tourCode->GetName(), label);
    EXPECT_EQ(tourCode->GetDataKey(), label);
    EXPECT_EQ(tourCode->GetOwner(), tourAssets->GetDefaultAssets());
    // The next upload replaces the code, though the asset was renamed.
    KVOAsset* nextCode = ImportTourQRCodeAsset(theme, u"https://tours.example.test/Tour.aspx?tour=NEXT");
    EXPECT_EQ(nextCode, tourCode);
    EXPECT_EQ(tourCode->GetDataKey(), u"Virtual Tour URL: \"https://tours.example.test/Tour.aspx?tour=NEXT\"");
}

TEST(QRCodeAsset, MissingOrUnencodableTextsChangeNothing)
{
    kvtest::ExportTour tour(80, 60);
    ASSERT_TRUE(tour.IsLoaded());
    kvtest::RecordingExportHost host;
    KVRenderDictionary* dictionary = tour.Theme().GetDictionary();
    const int definitions = dictionary->GetCount();
    const KVString tooLong = KVString::FromUtf8(std::string(2400, 'q'));
    const struct {
        KVString title, text;
    } cases[] = {{u"", u"text"}, {u"title", u""}, {u"title", tooLong}};
    for (const auto& c : cases) {
        EXPECT_EQ(KVSharingWorkspace::CanGenerateQRCode(c.title, c.text), !c.title.IsEmpty() && !c.text.IsEmpty());
        EXPECT_EQ(GenerateQRCodeAsset(tour.Theme(), c.title, c.text, host), nullptr);
    }
    EXPECT_EQ(dictionary->GetCount(), definitions);
    // Only the text too long for a code is told: empty edits keep the command disabled.
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("too long"), std::string::npos) << host.errors[0];
}

} // namespace
