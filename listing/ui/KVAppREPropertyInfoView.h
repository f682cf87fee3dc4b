// The "Property Information" form: a tour's listing texts (mirrored in the presentation's property
// records), the listing server's login (stored encrypted in the "CommonData" settings), the
// listing's photos in a palette, and the fetch of fields and photos from a RETS server.
#pragma once

#include <QLocale>
#include <array>
#include <memory>
#include <string>

#include "core/undo/KVRef.h"
#include "listing/rets/SearchResultSet.h"
#include "listing/rets/SessionOptions.h"
#include "listing/ui/KVAppREFormView.h"

class KVAppREPhotoPalette;
class KVOAsset;
class KVOAssetTheme;
class KVOPresentation;
class QPushButton;
namespace kvrets {
class RetsSession;
}

class KVAppREPropertyInfoView : public KVAppREFormView {
public:
    static constexpr int kTemplateId = 9682;
    // Name of the listing-photo folder below the theme's presentation asset.
    static constexpr const char16_t* kPhotoFolderName = u"__KVIDXAssets";
    // State flag of a fetched photo that the next apply imports.
    static constexpr uint32_t kImportMark = 0x10;

    // Reads and decrypts the login; makes the photo list.
    explicit KVAppREPropertyInfoView(QWidget* parent = nullptr);
    ~KVAppREPropertyInfoView() override;

    // The document's presentation and theme (either may be null).
    void SetDocumentData(KVOPresentation* presentation, KVOAssetTheme* theme);

    // The presentation's records into the form's texts, and the listing-photo folder's photos
    // into the palette.
    void LoadFields();
    // Writes the login, imports fetched photos, writes changed fields; true when records changed,
    // photos were fetched or fields changed since the flags were last cleared.
    bool ApplyChanges();
    // The document has acted on a true ApplyChanges.
    void ClearFlags();

    // The two fetches (buttons 1030 and 1031).
    void OnRetrieveListing();
    void OnRetrievePhotos();

    // Data exchange: true takes the controls' texts into the form, false puts them into the controls.
    void UpdateData(bool fromControls);

    // ---- state, for the document and tests ----
    const KVString& GetLoginText(int index) const { return m_login[static_cast<size_t>(index)]; }
    const KVString& GetListingText(int index) const { return m_listing[static_cast<size_t>(index)]; }
    bool GetRecordsChanged() const { return m_recordsChanged; }
    bool GetFieldsChanged() const { return m_fieldsChanged; }
    bool GetPhotosFetched() const { return m_photosFetched; }
    KVOAsset* GetPhotoList() const { return m_photoList.get(); }
    KVOAsset* GetPhotoFolder() const { return m_photoFolder; }
    KVAppREPhotoPalette* GetPalette() const { return m_palette; }
    QString GetStatusText() const;
    // Whether a stored login value did not decrypt (it is then neither shown nor used).
    bool IsLoginUnreadable(int index) const { return m_loginUnreadable[static_cast<size_t>(index)]; }

    // Session settings of the fetches (time limits, trusted certificates).
    void SetSessionOptions(const kvrets::SessionOptions& options) { m_sessionOptions = options; }
    // The locale prices are formatted in (the user's by default).
    void SetPriceLocale(const QLocale& locale) { m_priceLocale = locale; }

protected:
    void OnFieldChange(int control) override;

private:
    void ReadLogin();
    bool WriteLogin();
    void CopyFolderPhotos();
    void ImportFetchedPhotos();
    void SetStatus(const char* text);
    void SetStatus(const QString& text);
    // The shared start of both fetches; false when the fetch stops there.
    bool CheckPhotoFolder();
    bool CheckTheme();
    bool CheckLogin();
    // Login and search, the steps both fetches share; false when the login was refused (reported).
    bool SearchListing(std::shared_ptr<kvrets::RetsSession>& session, kvrets::SearchResultSet& results);
    // The fetch's steps after the login, inside the guard.
    void RunListingFetch();
    void RunPhotoFetch();
    void ShowFetchError(uint32_t messageId, const std::string& report);

    std::array<KVString, 4> m_login;
    std::array<bool, 4> m_loginUnreadable{};
    std::array<KVString, 13> m_listing;
    KVOPresentation* m_presentation = nullptr;
    KVOAssetTheme* m_theme = nullptr;
    KVOAsset* m_photoFolder = nullptr;
    KVRef<KVOAsset> m_photoList;
    KVAppREPhotoPalette* m_palette = nullptr;
    bool m_recordsChanged = false;
    bool m_fieldsChanged = false;
    bool m_photosFetched = false;
    kvrets::SessionOptions m_sessionOptions;
    QLocale m_priceLocale;
};
