// The property information form: construction, loading, applying and the data exchange.
#include "listing/ui/KVAppREPropertyInfoView.h"

#include <QLabel>
#include <algorithm>
#include <QPushButton>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "listing/ui/KVAppREPhotoPalette.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/StandardMessageBox.h"

using namespace KVAppREFields;

namespace {

// A new asset as every creator makes one: undo enabled, then shown.
KVRef<KVOAsset> NewAsset()
{
    KVRef<KVOAsset> asset(new KVOAsset);
    asset->EnableUndo();
    asset->ModifyFlags(0, kvasset::kFlagShown);
    return asset;
}

QString LabelText(std::string_view label)
{
    return QString::fromLatin1(label.data(), static_cast<int>(label.size()));
}

// Right-aligned label left of a field, a little wider than the template's so that the longest
// labels fit the fonts found here.
DialogRect LabelRect(const DialogRect& field)
{
    if (field.x < 200)
        return {8, field.y, 78, field.height};
    const int x = field.x >= 260 ? 190 : 195;
    return {x, field.y, field.x - 4 - x, field.height};
}

} // namespace

KVAppREPropertyInfoView::KVAppREPropertyInfoView(QWidget* parent)
    : KVAppREFormView(parent), m_photoList(NewAsset()), m_priceLocale(QLocale::system())
{
    AddGroup(QStringLiteral(" Property Information "), {5, 5, 348, 252});
    AddGroup(QStringLiteral(" IDX Server Logon "), {5, 261, 489, 78});
    AddGroup(QStringLiteral(" IDX Property Photos "), {359, 5, 135, 334});
    for (const ListingField& field : kListingFields) {
        AddLabel(LabelText(field.label), LabelRect(field.rect), Qt::AlignRight);
        AddEdit(field.control, field.kind, field.rect, field.counted);
    }
    for (const LoginField& field : kLoginFields) {
        AddLabel(LabelText(field.label), LabelRect(field.rect), Qt::AlignRight);
        AddEdit(field.control, field.kind, field.rect, false);
    }
    GetControl(kCountLine)->setGeometry(DialogToPixels({91, 242, 255, 11}));
    AddLabel(QStringLiteral("IDX Status:"), LabelRect({91, 323, 255, 11}), Qt::AlignRight);
    AddSunkenLine(kStatusLine, {91, 323, 255, 11});

    auto* photos = new QPushButton(QStringLiteral("Retrieve IDX Photos"), this);
    photos->setGeometry(DialogToPixels({365, 275, 124, 14}));
    RegisterControl(kRetrievePhotos, photos);
    QObject::connect(photos, &QPushButton::clicked, this, [this] { OnRetrievePhotos(); });
    auto* listing = new QPushButton(QStringLiteral("Retrieve IDX Property Information"), this);
    listing->setGeometry(DialogToPixels({365, 292, 124, 14}));
    RegisterControl(kRetrieveListing, listing);
    QObject::connect(listing, &QPushButton::clicked, this, [this] { OnRetrieveListing(); });

    auto* placeholder = new QLabel(this);
    placeholder->setFrameStyle(QFrame::Box | QFrame::Plain);
    placeholder->setGeometry(DialogToPixels({365, 15, 124, 243}));
    RegisterControl(kPhotoPlaceholder, placeholder);

    ReadLogin();
    UpdateData(false);
    m_fieldsChanged = false;  // the form's own first exchange is no change
}

KVAppREPropertyInfoView::~KVAppREPropertyInfoView()
{
    // The palette shows the photo list: it goes before the list does.
    delete m_palette;
    m_palette = nullptr;
}

void KVAppREPropertyInfoView::SetDocumentData(KVOPresentation* presentation, KVOAssetTheme* theme)
{
    m_presentation = presentation;
    m_theme = theme;
}

void KVAppREPropertyInfoView::ReadLogin()
{
    KVAppData* data = KVAppData::Get();
    for (size_t i = 0; i < kLoginFields.size(); ++i) {
        const KVString stored =
            data ? data->GetSectionString(KVSettingNames::kCommonData, kLoginFields[i].settingsKey) : KVString();
        if (stored.IsEmpty())
            continue;
        // A value that does not decrypt is never shown or sent as if it were the login.
        const std::optional<KVString> clear = DecryptString(stored);
        if (clear) {
            m_login[i] = *clear;
            continue;
        }
        m_loginUnreadable[i] = true;
    }
    if (std::find(m_loginUnreadable.begin(), m_loginUnreadable.end(), true) != m_loginUnreadable.end()) {
        KVString text;
        text.LoadString(20126);
        SetStatus(ToQString(text));
    }
}

void KVAppREPropertyInfoView::UpdateData(bool fromControls)
{
    for (size_t i = 0; i < kLoginFields.size(); ++i) {
        if (fromControls)
            m_login[i] = GetControlText(kLoginFields[i].control);
        else
            SetControlText(kLoginFields[i].control, m_login[i]);
    }
    for (size_t i = 0; i < kListingFields.size(); ++i) {
        if (fromControls)
            m_listing[i] = GetControlText(kListingFields[i].control);
        else
            SetControlText(kListingFields[i].control, m_listing[i]);
    }
}

void KVAppREPropertyInfoView::OnFieldChange(int control)
{
    for (const ListingField& field : kListingFields)
        if (field.control == control)
            m_fieldsChanged = true;
    KVAppREFormView::OnFieldChange(control);
}

QString KVAppREPropertyInfoView::GetStatusText() const
{
    return static_cast<QLabel*>(GetControl(kStatusLine))->text();
}

void KVAppREPropertyInfoView::SetStatus(const char* text)
{
    SetStatus(QString::fromUtf8(text));
}

void KVAppREPropertyInfoView::SetStatus(const QString& text)
{
    auto* line = static_cast<QLabel*>(GetControl(kStatusLine));
    line->setText(text);
    line->repaint();
}

void KVAppREPropertyInfoView::LoadFields()
{
    m_recordsChanged = false;
    m_photoFolder = nullptr;
    if (m_theme && m_theme->GetPresentationAsset())
        m_photoFolder = m_theme->GetPresentationAsset()->FindDescendantByName(kPhotoFolderName);
    if (m_presentation)
        for (size_t i = 0; i < kListingFields.size(); ++i)
            m_listing[i] = m_presentation->GetProperty(kListingFields[i].record).m_value;

    // The palette takes the placeholder's place; without a photo folder the place stays empty.
    QWidget* placeholder = GetControl(kPhotoPlaceholder);
    placeholder->hide();
    if (!m_photoFolder) {
        if (m_palette)
            m_palette->hide();
        return;
    }
    // One palette for the form's life; later loads show the new folder's photos in it.
    if (!m_palette) {
        m_palette = new KVAppREPhotoPalette(this);
        m_palette->setGeometry(placeholder->geometry());
    }
    m_palette->show();
    m_palette->raise();
    KVOAssetList& children = m_photoFolder->GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        KVOAsset* child = children.GetNextAsset(pos);
        child->UpdatePreview();
        child->RefreshPreview();
    }
    CopyFolderPhotos();
    m_palette->SetAssetFolder(m_photoList.get());
}

void KVAppREPropertyInfoView::CopyFolderPhotos()
{
    KVOAssetList& children = m_photoFolder->GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        KVOAsset* child = children.GetNextAsset(pos);
        if (!child || m_photoList->GetChildren().FindByName(child->GetLinkageName()))
            continue;
        // Each copy starts from nothing, so a photo without pixels never shows the one before it.
        KVMemoryDIB working;
        bool copied = false;
        if (dynamic_cast<KVOAssetImage*>(child) && !child->GetName().IsEmpty()) {
            KVRenderDictionary* dictionary = child->GetThemeDictionary();
            auto* bitmap = dictionary ? dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(child->GetLinkageName()))
                                      : nullptr;
            if (bitmap) {
                bitmap->AttachInstance();
                const KVRenderBitmap* pixels = bitmap->GetBitmap();
                if (pixels && pixels->GetPixels())
                    copied = working.CreateFromSpans(pixels->GetPixels(), pixels->GetWidth(), pixels->GetHeight(),
                                                     false, false);
                bitmap->DetachInstance();
            }
        }
        if (!copied && child->GetThumbnail().IsValid())
            working.CopyFrom(child->GetThumbnail());
        KVRef<KVOAsset> copy = NewAsset();
        copy->SetName(child->GetLinkageName());
        copy->SetLinkageName(child->GetLinkageName());
        if (working.IsValid())
            copy->GetThumbnail().CopyFrom(working);
        copy->UpdatePreview();
        m_photoList->AddChild(copy.get(), true);
    }
}

bool KVAppREPropertyInfoView::ApplyChanges()
{
    kvp::WaitCursor wait;
    UpdateData(true);
    m_recordsChanged = false;
    if (!WriteLogin()) {
        KVString text;
        text.LoadString(20128);
        const std::string reason = KVAppData::Get() ? KVAppData::Get()->GetPasswordKey().GetError() : std::string();
        std::string message = text.ToUtf8();
        if (const size_t at = message.find("%s"); at != std::string::npos)
            message.replace(at, 2, reason);
        KVString caption;
        caption.LoadString(20009);
        kvp::ShowMessageBox(this, message, caption.ToUtf8(), kvp::MessageButtons::Ok, kvp::MessageIcon::Warning);
    }
    if (m_photoFolder && m_photoFolder->GetTheme() && m_photosFetched)
        ImportFetchedPhotos();
    if (m_presentation) {
        for (size_t i = 0; i < kListingFields.size(); ++i) {
            if (m_listing[i].View() == kNotAvailable)
                continue;
            KVString& record = m_presentation->GetProperty(kListingFields[i].record).m_value;
            const KVString value = CrLfToCr(m_listing[i]);
            if (record == value)
                continue;
            record = value;
            m_recordsChanged = true;
        }
    }
    return m_recordsChanged || m_photosFetched || m_fieldsChanged;
}

bool KVAppREPropertyInfoView::WriteLogin()
{
    KVAppData* data = KVAppData::Get();
    KVAppSettings* settings = data ? data->GetSettings() : nullptr;
    if (!settings)
        return true;
    bool stored = true;
    for (size_t i = 0; i < kLoginFields.size(); ++i) {
        const std::string_view key = kLoginFields[i].settingsKey;
        // An emptied field keeps its stored value (a value that could not be read stays too,
        // until the user types a new one).
        if (m_login[i].IsEmpty())
            continue;
        if (data->GetPasswordKey().StorePassword(*settings, KVSettingNames::kCommonData, key, m_login[i]))
            m_loginUnreadable[i] = false;
        else
            stored = false;  // the value stored before stays; nothing is written in the clear
    }
    return stored;
}

void KVAppREPropertyInfoView::ImportFetchedPhotos()
{
    KVOAssetTheme* theme = m_photoFolder->GetTheme();
    KVOAssetList& photos = m_photoList->GetChildren();
    for (KVPOSITION pos = photos.GetHeadPosition(); pos;) {
        KVOAsset* photo = photos.GetNextAsset(pos);
        if (!photo || !(photo->GetFlags() & kImportMark))
            continue;
        const KVString name = photo->GetName();
        const KVString dataKey = photo->GetDataKey();
        KVOAsset* imported = theme->ImportImage(photo->GetThumbnail(), name);
        if (!imported)
            continue;
        if (imported->GetOwner() != m_photoFolder)
            m_photoFolder->AdoptChild(imported);
        imported->SetDataKey(dataKey);
        if (dynamic_cast<KVOAssetImage*>(imported)) {
            KVString exportName;
            exportName.Format(u"__%s__%s__", name.GetString(), u"KV");
            imported->CopyDefinitionAs(exportName, KVString(), KVRect(), true);
        }
    }
}

void KVAppREPropertyInfoView::ClearFlags()
{
    m_recordsChanged = false;
    m_fieldsChanged = false;
    m_photosFetched = false;
}
