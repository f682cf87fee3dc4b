// The property form's two fetches from the listing server: the listing's fields and its photos.
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "app/KVAppMessageBox.h"
#include "listing/KVListingPhoto.h"
#include "listing/rets/DmqlQuery.h"
#include "listing/rets/RetsSession.h"
#include "listing/ui/KVAppREPhotoPalette.h"
#include "listing/ui/KVAppREPropertyInfoView.h"
#include "listing/ui/KVListingPrice.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/StandardMessageBox.h"

using namespace KVAppREFields;

namespace {

std::string WithArgument(uint32_t id, const std::string& argument)
{
    std::string text = KVString::FromTable(id).ToUtf8();
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

void ShowExclamation(QWidget* parent, const std::string& text)
{
    kvp::ShowMessageBox(parent, text, KVString::FromTable(128).ToUtf8(), kvp::MessageButtons::Ok, kvp::MessageIcon::Warning);
}

// Whether the theme's default content container crops its media ("KVContainerScale" "crop").
bool IsDefaultContainerCrop(KVOAssetTheme& theme)
{
    KVOAsset* element = theme.FindDescendantByName(u"KVDefaultContainer");
    if (!element)
        return false;
    bool crop = false;
    std::function<void(KVOAsset*)> walk = [&](KVOAsset* asset) {
        if (auto* container = dynamic_cast<KVOAssetContentContainer*>(asset))
            crop = crop || (container->GetContainerFlags() & KVOAssetContentContainer::kCropFlag) != 0;
        KVOAssetList& children = asset->GetChildren();
        for (KVPOSITION pos = children.GetHeadPosition(); pos && !crop;)
            if (KVOAsset* child = children.GetNextAsset(pos))
                walk(child);
    };
    walk(element);
    return crop;
}

// How one result column reaches the form.
enum class Target { Replace, Price, AddressStart, AddressPart };

struct Column {
    const char* status;
    const char* name;
    int field;
    Target target;
    const char16_t* separator;  // after an address part
};

constexpr Column kColumns[] = {
    {"Parsing price...", "ListPrice", kPrice, Target::Price, u""},
    {"Parsing bedrooms...", "Beds", kBedrooms, Target::Replace, u""},
    {"Parsing bathrooms...", "Baths", kBathrooms, Target::Replace, u""},
    {"Parsing notes...", "PublicNotes", kDescription, Target::Replace, u""},
    {"Parsing street number...", "StreetNumber", kAddress, Target::AddressStart, u" "},
    {"Parsing street prefix...", "StreetDirPrefix", kAddress, Target::AddressPart, u" "},
    {"Parsing street name...", "StreetName", kAddress, Target::AddressPart, u", "},
    {"Parsing city...", "City", kAddress, Target::AddressPart, u", "},
    {"Parsing state or province...", "StateOrProvince", kAddress, Target::AddressPart, u" "},
    {"Parsing postal code...", "PostalCode", kAddress, Target::AddressPart, u""},
    {"Parsing property type...", "Property.Type.Condo", kType, Target::Replace, u""},
    {"Parsing community type...", "Community.CommunityName", kArea, Target::Replace, u""},
    {"Parsing school district...", "SchoolDistrict", kSchool, Target::Replace, u""},
    {"Parsing year built...", "YearBuilt", kYearBuilt, Target::Replace, u""},
    {"Parsing square footage...", "LivingArea", kLivingArea, Target::Replace, u""},
    {"Parsing garage...", "Garage", kGarage, Target::Replace, u""},
};

KVString TwoDigits(const char16_t* format, int number)
{
    KVString text;
    text.Format(format, number);
    return text;
}

} // namespace

bool KVAppREPropertyInfoView::CheckPhotoFolder()
{
    if (m_photoFolder)
        return true;
    KVAppMessageBox box(KVAppMessageBox::kOk, this, KVString::FromTable(20125).ToUtf8(), KVString::FromTable(20009).ToUtf8(),
                        KVAppMessageBox::kIconAsterisk, false);
    box.DoModal();
    return false;
}

bool KVAppREPropertyInfoView::CheckTheme()
{
    SetStatus("Checking Theme...");
    return m_photoFolder->GetTheme() != nullptr;
}

bool KVAppREPropertyInfoView::CheckLogin()
{
    SetStatus("Checking IDX login...");
    const bool complete = !m_login[kLoginServer].IsEmpty() && !m_login[kLoginUser].IsEmpty() &&
                          !m_login[kLoginPassword].IsEmpty() && !m_listing[kListingId].IsEmpty() &&
                          !m_login[kLoginAgent].IsEmpty();
    if (!complete)
        ShowExclamation(this, KVString::FromTable(20123).ToUtf8());
    return complete;
}

void KVAppREPropertyInfoView::ShowFetchError(uint32_t messageId, const std::string& report)
{
    ShowExclamation(this, messageId == 20122 ? WithArgument(20122, report) : KVString::FromTable(messageId).ToUtf8());
}

void KVAppREPropertyInfoView::OnRetrieveListing()
{
    kvp::WaitCursor wait;
    if (!CheckPhotoFolder())
        return;
    SetStatus("Updating page data...");
    UpdateData(true);
    if (!CheckTheme() || !CheckLogin())
        return;
    RunListingFetch();
}

void KVAppREPropertyInfoView::OnRetrievePhotos()
{
    kvp::WaitCursor wait;
    if (!CheckPhotoFolder())
        return;
    SetStatus("Updating page data...");
    UpdateData(true);
    if (!CheckLogin() || !CheckTheme())
        return;
    RunPhotoFetch();
}

bool KVAppREPropertyInfoView::SearchListing(std::shared_ptr<kvrets::RetsSession>& session,
                                            kvrets::SearchResultSet& results)
{
    SetStatus("Preparing login...");
    const std::string server = m_login[kLoginServer].ToUtf8();
    const std::string user = m_login[kLoginUser].ToUtf8();
    const std::string password = m_login[kLoginPassword].ToUtf8();
    // Ids are checked before they enter the query, so a typed value cannot widen the search.
    const std::string query = kvrets::FormatQuery(
        "(ListingID=%s),(AgentID=%s)", {m_listing[kListingId].ToUtf8(), m_login[kLoginAgent].ToUtf8()});
    SetStatus("Creating session...");
    session = std::make_shared<kvrets::RetsSession>(server, m_sessionOptions);
    SetStatus("Attempting session login...");
    if (!session->Login(user, password)) {
        ShowFetchError(20121, {});
        return false;  // no logout after a refused login
    }
    SetStatus("Verifying version...");
    SetStatus("Searching for listing...");
    kvrets::SearchRequest request("Property", "RES", query);
    request.SetStandardNames(true);
    results = session->Search(request);
    return true;
}

void KVAppREPropertyInfoView::RunListingFetch()
{
    try {
        std::shared_ptr<kvrets::RetsSession> session;
        kvrets::SearchResultSet results;
        if (!SearchListing(session, results))
            return;
        if (results.HasNext()) {
            SetStatus("Parsing results...");
            for (const Column& column : kColumns) {
                SetStatus(column.status);
                KVString& field = m_listing[static_cast<size_t>(column.field)];
                try {
                    const KVString value = KVString::FromUtf8(results.GetString(column.name));
                    switch (column.target) {
                    case Target::Replace: field = value; break;
                    case Target::Price: field = KVListingPrice::Format(value, m_priceLocale); break;
                    case Target::AddressStart: field = value + column.separator; break;
                    case Target::AddressPart: field += value + column.separator; break;
                    }
                } catch (const std::exception&) {
                    const bool addressPart = column.target == Target::AddressStart || column.target == Target::AddressPart;
                    if (!addressPart && field.IsEmpty())
                        field = KVString(kNotAvailable.data(), static_cast<int>(kNotAvailable.size()));
                }
            }
            SetStatus("Data retrieved successfully.");
        } else {
            ShowFetchError(20120, {});
        }
        SetStatus("Session logout...");
        session->Logout();
        m_fieldsChanged = true;
        UpdateData(false);
        SetStatus(QString());
    } catch (const kvrets::RetsException& failure) {
        ShowFetchError(20122, failure.GetFullReport());
    } catch (const std::exception&) {
        ShowFetchError(20124, {});
    }
}

void KVAppREPropertyInfoView::RunPhotoFetch()
{
    std::vector<std::string> skipped;
    try {
        std::shared_ptr<kvrets::RetsSession> session;
        kvrets::SearchResultSet results;
        if (!SearchListing(session, results))
            return;
        if (results.HasNext()) {
            SetStatus("Retrieving photos...");
            KVOAssetTheme* theme = m_photoFolder->GetTheme();
            const int32_t width = theme->GetDefaultContainerWidth();
            const int32_t height = theme->GetDefaultContainerHeight();
            const bool crop = IsDefaultContainerCrop(*theme);

            KVOAssetList& photos = m_photoList->GetChildren();
            while (KVOAsset* first = photos.IsEmpty() ? nullptr : photos.GetAssetAt(photos.GetHeadPosition()))
                m_photoList->RemoveChild(first);
            if (m_palette)
                m_palette->Refresh();

            if (!session->GetMetadata().GetResource("Property")) {
                session->Logout();
                return;
            }
            kvrets::GetObjectRequest objects("Property", "Photo");
            objects.AddAllObjects(results.GetString("ListingID"));
            kvrets::GetObjectResponse response = session->GetObject(objects);
            while (kvrets::ObjectDescriptor* object = response.GetNextObject()) {
                const int id = object->GetObjectId();
                SetStatus(KVAppREFormView::ToQString(TwoDigits(u"Retrieving photo: %0.2d", id)));
                const KVString name = TwoDigits(u"IDXPhoto%0.2d", id);
                // A photo whose bytes are no picture is left out and reported at the end.
                KVMemoryDIB decoded;
                const std::vector<uint8_t>& data = object->GetData();
                if (!KVListingPhoto::Decode(data.data(), data.size(), decoded)) {
                    skipped.push_back(name.ToUtf8());
                    continue;
                }
                KVPOSITION existing = photos.FindByName(name);
                KVRef<KVOAsset> photo(existing ? photos.GetAssetAt(existing) : nullptr);
                if (!photo) {
                    photo.reset(new KVOAsset);
                    photo->EnableUndo();
                    photo->ModifyFlags(0, kvasset::kFlagShown);
                    photo->SetName(name);
                    photo->SetLinkageName(name);
                    photo->SetDataKey(KVString::FromUtf8(object->GetDescription()));
                    m_photoList->AddChild(photo.get(), true);
                }
                std::unique_ptr<KVMemoryDIB> fitted = KVListingPhoto::Fit(decoded, width, height, crop);
                photo->GetThumbnail().CopyFrom(fitted ? *fitted : decoded);
                photo->UpdatePreview();
                photo->ModifyFlags(0, kImportMark);
            }
            if (m_palette)
                m_palette->Refresh();
        } else {
            ShowFetchError(20120, {});
        }
        SetStatus("Session logout...");
        session->Logout();
        m_photosFetched = true;
        SetStatus(QString());
    } catch (const kvrets::RetsException& failure) {
        if (m_palette)
            m_palette->Refresh();
        ShowFetchError(20122, failure.GetFullReport());
        return;
    } catch (const std::exception&) {
        if (m_palette)
            m_palette->Refresh();
        ShowFetchError(20124, {});
        return;
    }
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& name : skipped)
            names += (names.empty() ? "" : ", ") + name;
        KVString count;
        count.Format(u"%u", static_cast<unsigned>(skipped.size()));
        std::string text = WithArgument(20127, count.ToUtf8());
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, names);
        ShowExclamation(this, text);
    }
}
