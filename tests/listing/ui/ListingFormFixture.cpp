// Fixture of the listing form tests.
#include "tests/listing/ui/ListingFormFixture.h"

#include <QMessageBox>
#include <QPlainTextEdit>

#include "app/KVAppMessageBox.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/settings/KVSettingNames.h"

namespace kvtest {

void ListingFormTest::SetUp()
{
    m_folder = std::make_unique<TempDir>();
    m_data = std::make_unique<KVAppData>();
    m_data->OpenProfile(*m_folder / "profile.ini");
    ASSERT_TRUE(m_data->ImportPasswordKey(*m_folder / "key.pem"));
    BindUndoDocument(&m_undoStack, &m_redoStack, &m_stamp);
    m_presentation.reset(new KVOPresentation);
    m_presentation->EnableUndo();
    m_answerer = std::make_unique<kvp::ModalAnswerer>([this](QDialog& dialog) {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog))
            m_messages.push_back(box->text());
        else if (auto* own = dynamic_cast<KVAppMessageBox*>(&dialog))
            m_messages.push_back(own->GetTextControl()->toPlainText());
        else
            m_messages.push_back(QStringLiteral("?"));
        return 1;
    });
}

void ListingFormTest::TearDown()
{
    m_answerer.reset();
    m_theme = nullptr;
    m_presentation = nullptr;
    BindUndoDocument(nullptr, nullptr, nullptr);
    m_data.reset();
    m_folder.reset();
}

void ListingFormTest::MakeTheme(bool withPhotoFolder)
{
    m_theme.reset(new KVOAssetTheme);
    m_theme->EnableUndo();
    m_theme->CreateRenderers();
    KVRef<KVOAssetPresentation> set(new KVOAssetPresentation);
    set->EnableUndo();
    if (withPhotoFolder)
        set->CreateIDXAssetsFolder();
    m_theme->SetPresentationAsset(set.get());
    m_theme->SetDefaultContainerSize(6000, 4000);
}

KVOAsset* ListingFormTest::PhotoFolder() const
{
    return m_theme ? m_theme->GetPresentationAsset()->FindDescendantByName(u"__KVIDXAssets") : nullptr;
}

KVString ListingFormTest::Stored(std::string_view key) const
{
    return m_data->GetSectionString(KVSettingNames::kCommonData, key);
}

void ListingFormTest::Store(std::string_view key, const KVString& value)
{
    m_data->WriteSectionString(KVSettingNames::kCommonData, key, value);
}

} // namespace kvtest
