// The root of a theme's asset tree: the theme's settings, identity, designer texts, version,
// aspects, property records, blob sources and the attached presentation asset.
#pragma once

#include <array>
#include <cstdint>

#include "assets/library/KVOAssetBase.h"
#include "assets/theme/KVRealEstateFields.h"
#include "core/object/KVUniqueID.h"
#include "core/undo/KVNamedUndoObjectList.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationProperty.h"

class KVOAssetPresentation;
class KVOAssetSourceBlob;

class KVOAssetTheme : public KVOAssetBase {
    KV_DECLARE_SERIAL(KVOAssetTheme)
public:
    static constexpr uint32_t kVersion = 4;
    static constexpr uint32_t kSummaryVersion = 3;
    // Summary flag: the start page lists tours of this theme (the catalogue's listing bit).
    static constexpr uint32_t kSummaryListed = 0x2;
    static constexpr int kPropertyCount = 50;
    // The longer side of the preview player's view, in pixels.
    static constexpr int32_t kPreviewSide = 256;
    // Theme flags.
    static constexpr uint32_t kAutoIncrement = 0x1;
    static constexpr uint32_t kIncrementBuild = 0x2;
    static constexpr uint32_t kRealEstateTheme = 0x4;
    static constexpr uint32_t kHasDefaultContainer = 0x8;
    // Preview state.
    static constexpr uint32_t kPreviewMuted = 0x1;
    static constexpr uint32_t kFromThemeStream = 0x80000000;

    KVOAssetTheme();
    ~KVOAssetTheme() override;

    // Default aspect, inspection and preview players and the standard folders.
    void CreateRenderers();
    // Reads a theme stream: the movie dictionary, background colour and frame rate.
    void LoadThemeStream(KVArchive& ar);
    void SerializeSummary(KVArchive& ar);

    KVUniqueID GetThemeID() const { return m_themeId; }
    const KVUniqueID& GetDesignerID() const { return m_designerId; }
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    uint32_t GetFrameRate() const { return m_frameRate; }
    uint32_t GetThemeFlags() const { return m_themeFlags; }
    void SetThemeFlagsDirect(uint32_t flags) { m_themeFlags = flags; }
    const KVString& GetDesignerName() const { return m_designerName; }
    const KVString& GetDesignerCompany() const { return m_designerCompany; }
    const KVString& GetDesignerContact() const { return m_designerContact; }
    const KVString& GetDesignerNotes() const { return m_designerNotes; }
    void GetVersion(uint32_t& major, uint32_t& minor, uint32_t& build) const
    {
        major = m_versionMajor, minor = m_versionMinor, build = m_versionBuild;
    }
    uint32_t GetSummaryFlags() const { return m_summaryFlags; }
    // The flags of the installed theme file's catalogue record; its listing bit goes into every
    // summary written, so the start page lists the tours made with a listed theme.
    uint32_t GetRecordFlags() const { return m_recordFlags; }
    void SetRecordFlags(uint32_t flags) { m_recordFlags = flags; }
    const KVPresentationProperty& GetProperty(int index) const { return m_properties[static_cast<size_t>(index)]; }
    KVPresentationProperty& GetProperty(int index) { return m_properties[static_cast<size_t>(index)]; }
    int32_t GetDefaultContainerWidth() const { return m_defaultContainerSize[0]; }
    int32_t GetDefaultContainerHeight() const { return m_defaultContainerSize[1]; }
    const KVString& GetDefaultMediaPrefix() const { return m_defaultMediaPrefix; }
    uint32_t GetPreviewState() const { return m_previewState; }
    // The asset preview pane's size: word 0 its width, word 1 its height (-1 unknown). Named apart
    // from the preview interface's SetPreviewSize (cx, cy), which a theme's thumbnail still follows.
    int32_t GetPreviewPaneSize(int word) const { return m_previewSize[word != 0 ? 1 : 0]; }
    void SetPreviewPaneSize(int word, int32_t value) { m_previewSize[word != 0 ? 1 : 0] = value; }
    void SetPreviewState(uint32_t state) { m_previewState = state; }
    bool IsBuiltFromThemeStream() const { return (m_previewState & kFromThemeStream) != 0; }
    int32_t GetOperatingMode() const { return m_operatingMode; }
    KVNamedUndoObjectList& GetAspects() const { return *m_aspects; }
    KVPresentationAspect* GetDefaultAspect() const { return m_defaultAspect; }
    KVOAssetSourceBlob* GetBlob(int which) const { return which == 0 ? m_blob1.get() : m_blob2.get(); }
    KVOAssetPresentation* GetPresentationAsset() const { return m_presentationAsset.get(); }
    KVOAsset* GetOwnSourceFolder() const { return m_ownSourceFolder; }

    // Undoable setters; nothing when the value is unchanged.
    void SetBackgroundColor(uint32_t color) override;
    void SetFrameRate(uint32_t rate);
    void SetOperatingMode(int32_t mode);
    void SetDesignerName(const KVString& text);
    void SetDesignerCompany(const KVString& text);
    void SetDesignerContact(const KVString& text);
    void SetDesignerNotes(const KVString& text);
    void SetVersion(uint32_t major, uint32_t minor, uint32_t build);
    void SetThemeIdBytes(const uint8_t* bytes, int count);
    void SetRealEstateTheme(bool on);
    void SetHasDefaultContainer(bool on);
    void SetAutoIncrementFlag(bool on);
    void SetDefaultContainerSize(int32_t width, int32_t height);
    void SetDefaultMediaPrefix(const KVString& prefix);
    void SetDefaultAspect(KVPresentationAspect* aspect);
    KVPresentationAspect* DeleteDefaultAspect();
    // The largest size of the default aspect's ratio inside the size; the size without one.
    KVPoint FitToDefaultAspect(const KVPoint& size) const;
    // Gives the preview player the default aspect's extents and preview size; true when the
    // preview size changed (the previews were then refreshed and 7154 sent).
    bool RefitPreviewRenderer();

    void SetPresentationAsset(KVOAssetPresentation* asset);
    bool HasBusySources();
    bool ReimportSource(KVOAssetSource* source);
    void ReloadSupportElements();

    // ---- overrides ----
    void Serialize(KVArchive& ar) override;
    void OnUnregisteredTag(KVArchive& ar, uint32_t classId, uint32_t length) override;
    void ApplyUndo(KVUndoData& record) override;
    KVOAsset* FindDescendant(const char16_t* name) override;
    KVOAsset* FindDescendantByName(const char16_t* linkageName) override;
    void RefreshDesignValues(KVOAssetTheme* theme, int32_t sourceId) override;
    bool ManageSources(const KVString& path, int idRange, KVString* message) override;
    void SetStageSize(int32_t width, int32_t height) override;
    void CreateRenderer() override;
    void UpdateNextSourceID() override;
    void DeliverConversions(KVStringList& messages) override;
    void RemoveSupportDefinitions(KVRenderDictionary* dictionary) override;
    void ResolveFolders() override;
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

private:
    void CreateFolders();
    void SetDesignerText(KVString& field, const KVString& text, KVChangeCode code, uint32_t undoText);
    void ReadVersionOnePart(KVArchive& ar);
    void ListenToAspects();
    void FillRealEstateRecords(int first, int last);

    KVOAsset* m_ownSourceFolder = nullptr;
    KVRef<KVOAssetPresentation> m_presentationAsset;
    uint32_t m_backgroundColor = 0xFFFFFFFF;
    uint32_t m_frameRate = 0x1E00;
    uint32_t m_themeFlags = 0;
    KVUniqueID m_themeId;
    KVUniqueID m_designerId;
    KVString m_designerName;
    KVString m_designerCompany;
    KVString m_designerContact;
    KVString m_designerNotes;
    KVRef<KVOAssetSourceBlob> m_blob1;
    KVRef<KVOAssetSourceBlob> m_blob2;
    uint32_t m_versionMajor = 1;
    uint32_t m_versionMinor = 0;
    uint32_t m_versionBuild = 1;
    uint32_t m_summaryFlags = 0;
    uint32_t m_recordFlags = 0;
    std::array<KVPresentationProperty, kPropertyCount> m_properties;
    int32_t m_defaultContainerSize[2] = {-1, -1};
    KVString m_defaultMediaPrefix;
    int32_t m_previewSize[2] = {-1, -1};
    uint32_t m_previewState = 0;
    KVPresentationAspect* m_defaultAspect = nullptr;
    KVRef<KVNamedUndoObjectList> m_aspects;
    int32_t m_operatingMode = 0;
};
