// An asset that owns a movie: its dictionary with every imported definition, the sources that
// brought them, the assets made from them, the font families, the inspection players and the
// standard folders.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/base/KVOAsset.h"
#include "core/collections/KVStringList.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/undo/KVUndoMapDWORDToUndoObject.h"
#include "core/undo/KVUndoMapStringToUndoObject.h"

class KVPresentationRenderer;
class KVFont;
class KVMemoryDIB;
class KVOAssetImage;
class KVOAssetSource;
class KVOAssetSourceImage;
class KVRenderFontDef;

class KVOAssetBase : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetBase)
public:
    static constexpr uint32_t kVersion = 1;
    using ProgressCallback = void (*)(void* argument, int32_t percent, const char16_t* text);

    // ClassifyDefinition results (each the asset kind of its class plus one).
    enum Classification : int32_t {
        kNoAsset = 0,
        kDesignElementAsset = 3,
        kImageAsset = 4,
        kSoundAsset = 5,
        kVideoAsset = 6,
        kMovieClipAsset = 7,
        kFontAsset = 8,
    };

    // Folder slots.
    enum Folder : int {
        kActorsFolder,
        kMiscellaneousFolder,
        kInternalActorsFolder,
        kDisplayedMediaFolder,
        kSourceFolder,
        kImportedMediaFolder,
        kFontsFolder,
        kMediaFolder,
        kMovieClipsFolder,
        kSoundsFolder,
        kVideosFolder,
        kFolderCount,
    };

    KVOAssetBase();
    ~KVOAssetBase() override;

    KVRenderDictionary* GetDictionary() const { return m_dictionary.get(); }
    KVUndoMapDWORDToUndoObject& GetSourceMap() const { return *m_sourceMap; }
    KVUndoMapStringToUndoObject& GetNameMap() const { return *m_nameMap; }
    KVFontFamilyList& GetFontFamilies() { return m_fontFamilies; }
    KVOAsset* GetFolder(Folder folder) const { return m_folders[folder]; }
    void SetFolder(Folder folder, KVOAsset* asset) { m_folders[folder] = asset; }
    const KVString& GetBasePath() const { return m_basePath; }
    void SetBasePath(const KVString& path) { m_basePath = path; }
    uint32_t GetBaseFlags() const { return m_baseFlags; }
    void SetBaseFlags(uint32_t flags) { m_baseFlags = flags; }
    uint32_t GetNextSourceId() const { return m_nextSourceId; }
    uint32_t TakeNextSourceId() { return m_nextSourceId++; }
    uint32_t GetNextThemeSourceId() const { return m_nextThemeSourceId; }

    KVPresentationRenderer* GetInspectionRenderer() const { return m_inspectionRenderer.get(); }
    KVPresentationRenderer* GetSecondRenderer() const { return m_secondRenderer.get(); }
    KVPresentationRenderer* GetPreviewRenderer() const { return m_previewRenderer.get(); }

    void SetProgressCallback(ProgressCallback callback, void* argument)
    {
        m_progressCallback = callback;
        m_progressArgument = argument;
    }
    void CallProgress(const char16_t* text);
    // The import's optional questions: the warning bit (0x80 clashing names, 0x100 shared
    // resources recovered) and the text; true goes on. Without one every import goes on.
    using ImportQuestion = std::function<bool(uint32_t warningBit, const KVString& text)>;
    void SetImportQuestion(ImportQuestion question) { m_importQuestion = std::move(question); }
    static constexpr uint32_t kWarningDuplicateNames = 0x80;
    static constexpr uint32_t kWarningSharedResources = 0x100;

    // ---- assets from definitions ----
    int32_t ClassifyDefinition(KVRenderDictionary* dictionary, const KVString& name);
    KVOAsset* CreateAssetForDefinition(KVRenderDictionary* dictionary, const KVString& name, int32_t sourceId,
                                       KVOAsset* folder);
    KVString UniqueAssetName(const KVString& name);
    void BuildAssetsFromDictionary(int32_t sourceId, const KVString* filter, KVOAsset* folder, bool recreateClips);
    void AddUses(KVUndoMapStringToUndoObject& madeAssets);
    bool ReleaseSourceUse(KVOAsset* asset);
    void RebuildFontFamilies();
    KVRenderFontDef* FindFontDefinition(const KVString& fontName);
    // A font definition made from an installed face, entered under a unique name with its font
    // asset; null when no unique name is left or the face cannot be read.
    KVRenderFontDef* AddFont(const KVString& fontName, const KVFont& face);

    // ---- sources ----
    // Imports a media file as a source; false with the user's message (may be empty) on failure.
    bool ImportAssetFile(const KVString& path, int idRange, bool asBlob, const KVString* definitionName,
                         bool takeBackground, bool takeStageSize, KVString* message);
    bool RemoveSource(KVOAssetSource* source, KVString* message);
    int RemoveSources(const std::vector<KVOAssetSource*>& sources, KVString* message);
    bool UpdateFromSource(KVOAsset* asset, bool force);
    bool MergeReimportedSource(KVOAssetSource* source, KVRenderDictionary* dictionary);
    void RebaseSourcePaths(const KVString& newPath);
    KVOAsset* ImportImage(const KVMemoryDIB& image, const KVString& name);
    // Keeps a definition that leaves the dictionary alive until the players are gone: their
    // clips may still show it.
    void RetireDefinition(KVRenderDefinition* definition);
    // The folder part of a path: up to the last backslash, else the last colon, else empty.
    static KVString FolderOf(const KVString& path);

    // ---- overridable ----
    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;
    bool IsAssetBase() const override { return true; }
    virtual bool ManageSources(const KVString& path, int idRange, KVString* message);
    virtual void SetBackgroundColor(uint32_t color) { (void)color; }
    virtual void SetStageSize(int32_t width, int32_t height) { (void)width, (void)height; }
    virtual void CreateRenderer();
    virtual void UpdateNextSourceID();
    // UI thread, from a timer: passes on the progress of background conversions and takes the
    // finished ones over (their definitions and assets); texts to show are appended.
    virtual void DeliverConversions(KVStringList& messages);
    virtual void RemoveSupportDefinitions(KVRenderDictionary* dictionary) { (void)dictionary; }
    virtual void ResolveFolders();

protected:
    void DeliverConversionsIn(KVOAsset* folder, KVStringList& messages);
    void TakeConvertedSource(KVOAssetSource* source);
    // The base part stored after the version word.
    void SerializeBasePart(KVArchive& ar);
    // Makes a renderer slot's player (every slot holds an inspection player).
    static std::unique_ptr<KVPresentationRenderer> MakeRenderer();
    void SetInspectionRenderer(std::unique_ptr<KVPresentationRenderer> renderer);
    void SetSecondRenderer(std::unique_ptr<KVPresentationRenderer> renderer);
    void SetPreviewRenderer(std::unique_ptr<KVPresentationRenderer> renderer);
    // Recreates both inspection players over the dictionary.
    void RecreateInspectionRenderers();
    KVOAsset* FindSourceWithPath(const KVString& storedPath);
    // Resolves the names the incoming movie shares with the base, the new ones replacing the
    // old; with a file path the user is asked first (and after shared resources were recovered),
    // and false means the import was refused.
    bool CheckDuplicateNames(KVRenderDictionary* incoming, KVOAssetSource* source, const KVString* path);

    std::unique_ptr<KVPresentationRenderer> m_inspectionRenderer;
    std::unique_ptr<KVPresentationRenderer> m_secondRenderer;
    std::unique_ptr<KVPresentationRenderer> m_previewRenderer;

private:
    void RemoveSourceNow(KVOAssetSource* source);

    KVRef<KVUndoMapStringToUndoObject> m_nameMap;
    KVString m_basePath;
    KVRef<KVRenderDictionary> m_dictionary;
    KVFontFamilyList m_fontFamilies;
    uint32_t m_baseWord = 0;
    KVRef<KVUndoMapDWORDToUndoObject> m_sourceMap;
    uint32_t m_baseFlags = 0;
    uint32_t m_nextSourceId = 0x10000000;
    uint32_t m_nextThemeSourceId = 0x20000;
    KVOAsset* m_folders[kFolderCount] = {};
    std::vector<KVRef<KVRenderDefinition>> m_retired;
    ProgressCallback m_progressCallback = nullptr;
    void* m_progressArgument = nullptr;
    ImportQuestion m_importQuestion;
};
