// The document of one open tour without its windows: the presentation, the theme, the tour's
// media and the stage player it owns, its undo history, its file (streams, open, save, auto-save
// and recovery), the binding to its theme file, its answers to change notifications and its
// import and undo commands. The framework document (document/ui) delegates to it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/object/KVUniqueID.h"
#include "core/string/KVString.h"
#include "core/undo/KVChangeListener.h"
#include "core/undo/KVListenerList.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoStack.h"
#include "document/model/KVDocumentHost.h"

class KVArchive;
class KVException;
class KVStorage;
class KVFile;
class KVFont;
class KVOAsset;
class KVOAssetPresentation;
class KVOAssetSource;
class KVOAssetTheme;
class KVOPresentation;
class KVPresentationAspect;
class KVPresentationRenderer;
class KVRenderDictionary;

// Reads the tagged presentation of a tour or theme stream against its theme.
KVRef<KVOPresentation> ReadPresentation(KVArchive& ar, KVOAssetTheme* theme);

class KVPresentationDocument : public KVChangeListener {
public:
    // State flags.
    static constexpr uint32_t kHasAutoSaveStreams = 0x1;
    static constexpr uint32_t kWritingAutoSave = 0x2;
    static constexpr uint32_t kReadingAutoSave = 0x4;
    static constexpr uint32_t kOpening = 0x8;
    static constexpr uint32_t kThemeBuildChanged = 0x10;
    static constexpr uint32_t kSettingVariation = 0x20;
    // A recovered auto-save copy that the user has not saved yet: no auto-save may replace it.
    static constexpr uint32_t kRestoredAwaitsSave = 0x20000000;
    static constexpr uint32_t kNoPathWarningShown = 0x40000000;
    static constexpr uint32_t kReadOnlyWarningShown = 0x80000000;

    // The file version the document writes; 1 (no tag) is read too.
    static constexpr uint32_t kDocumentVersion = 2;
    // Character ids of the tour's own definitions in the theme dictionary.
    static constexpr int32_t kFirstDocumentId = 0x8000;
    static constexpr int32_t kLastDocumentId = 0xBFFF;
    // Accelerator tables.
    static constexpr uint32_t kMainAccelerators = 134;
    static constexpr uint32_t kStageAccelerators = 5004;
    // What closing may do.
    enum class CloseDecision { AskToSave, CloseWithoutSaving, KeepOpen };

    // Builds the publish dictionary of the presentation (a new dictionary, one reference for the
    // caller), or null; the playback archive of the preview stream uses it without the shell.
    using PublishDictionaryBuilder =
        std::function<KVRef<KVRenderDictionary>(KVPresentationDocument& document, bool withShell, bool freeSnapshots)>;

    // Without a host the document uses one that does nothing.
    explicit KVPresentationDocument(KVDocumentHost* host = nullptr);
    KVPresentationDocument(const KVPresentationDocument&) = delete;
    KVPresentationDocument& operator=(const KVPresentationDocument&) = delete;
    ~KVPresentationDocument() override;

    void SetHost(KVDocumentHost* host);
    KVDocumentHost& GetHost() const { return *m_host; }
    void SetPublishDictionaryBuilder(PublishDictionaryBuilder builder) { m_publishBuilder = std::move(builder); }
    const PublishDictionaryBuilder& GetPublishDictionaryBuilder() const { return m_publishBuilder; }

    // ---- what the document owns ----
    KVOPresentation* GetPresentation() const { return m_presentation.get(); }
    KVOAssetTheme* GetTheme() const { return m_theme.get(); }
    KVOAssetPresentation* GetPresentationAsset() const { return m_presentationAsset.get(); }
    KVPresentationRenderer* GetRenderer() const { return m_renderer.get(); }
    // The theme's movie dictionary, or null.
    KVRenderDictionary* GetThemeDictionary() const;
    KVUndoStack& GetUndoStack() { return m_undoStack; }
    KVUndoStack& GetRedoStack() { return m_redoStack; }
    uint32_t GetChangeStamp() const { return m_changeStamp; }
    KVListenerList& GetListenerList() { return m_listeners; }

    uint32_t GetStateFlags() const { return m_stateFlags; }
    void ModifyStateFlags(uint32_t remove, uint32_t add) { m_stateFlags = (m_stateFlags & ~remove) | add; }
    // The file's path (native, UTF-16) and the title; empty for a tour never saved.
    const KVString& GetPathName() const { return m_path; }
    void SetPathName(const KVString& path);
    const KVString& GetTitle() const { return m_title; }
    void SetTitle(const KVString& title) { m_title = title; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    const KVRect& GetStageRect() const { return m_stageRect; }
    int32_t GetStageZoom() const { return m_stageZoom; }
    void SetStageZoom(int32_t percent) { m_stageZoom = percent; }
    bool IsUploadRunning() const { return m_uploadRunning != 0; }
    void SetUploadRunning(bool running) { m_uploadRunning = running ? 1 : 0; }
    // Texts the publishing commands keep with the document.
    std::array<KVString, 5>& GetPublishingTexts() { return m_publishingTexts; }

    // ---- life of the document ----
    // Releases everything the document holds (the undo history included).
    void DeleteContents();
    // An empty tour on an empty theme.
    bool NewDocument();
    // After every load or creation: panes, the stage player, snapshots.
    void PrepareDocument();
    void CreateRenderer();
    // Binds (or unbinds) the undo manager and the application-wide listeners to this document.
    bool ConnectPanes(bool bindListeners);
    bool DisconnectPanes(bool unbindListeners);
    CloseDecision CanClose();
    void PreClose();
    // Closing: the auto-save copies leave the file, playback stops.
    void CloseDocument();
    uint32_t GetDefaultAcceleratorId() const;
    bool IsFileCommandEnabled() const;
    // Only http and https links (any case) reach the browser, unchanged.
    static bool IsOpenableLink(const KVString& url);
    void OpenLink(const KVString& url);

    // ---- changes made without undo ----
    // Presentation options and print settings are set without an undo record; they still make
    // the tour modified, so that closing asks to save them. Each answers whether it changed.
    bool SetPresentationOptions(uint32_t options);
    bool SetPrintOptions(uint32_t options);
    bool SetPrintTitle(const KVString& title);
    // Any other change made without undo.
    void NoteUnrecordedChange() { SetModifiedFlag(true); }

    // ---- the stage ----
    KVPoint GetStageSize() const;
    void SetStageRect(const KVRect& rect);
    void ApplyBackgroundColor();
    void ApplyStageSize(bool rebuild);
    // The colour and aspect the stage shows: the current layout's, else the presentation's.
    uint32_t GetStageBackgroundColor() const;
    const KVPresentationAspect* GetStageAspect() const;

    // ---- the file ----
    bool OpenDocument(const KVString& path);
    // Why `path` cannot be opened as a tour at all (not a storage file, its version or
    // presentation stream missing or unreadable), asked before anything is closed or asked for
    // it; nothing when it may open (loading it can still fail on what this does not read).
    static std::optional<KVString> CheckTourFile(const KVString& path);
    // Writes the whole file beside the old one and renames it over it.
    bool SaveDocument(const KVString& path);
    // Save (path given, replace), Save As (no path, replace: a new tour id) and Save a Copy
    // (replace false). Without a path the host is asked for one.
    bool DoSave(const KVString* path, bool replace);
    void Serialize(KVArchive& ar);
    void LoadDocumentStreams(KVArchive& ar);
    void WriteThemeSnapshot(KVArchive& ar);
    void RemoveUnusedDefinitions();
    // Marks the definitions the tour uses (its presentation, its media, the QR code); the
    // tour's file keeps those of them in the document's id range.
    void MarkUsedDefinitions(KVRenderDictionary& dictionary);
    // The message of a failed open or save (null exception: the file could not be opened).
    static KVString FormatFileError(const KVException* exception, const KVString& path, bool saving,
                                    uint32_t defaultId);
    void ReportFileError(const KVException* exception, const KVString& path, bool saving, uint32_t defaultId);
    // The message of a tour that could not be opened: the file's name and why (the file's
    // error, or the exception met reading it; neither: the file does not exist).
    static KVString FormatOpenError(const KVException* exception, const KVString& path);
    // The streams of an opened tour file that cannot be read through (the previews, which
    // opening does not read, included).
    static std::vector<KVString> FindUnreadableStreams(KVStorage& storage);

    // The playback archive: the publish dictionary, colour, frame rate and playback tree, zlib
    // compressed; nothing without a publish dictionary.
    std::optional<std::vector<uint8_t>> BuildPlaybackArchive(uint32_t& rawSize, uint32_t& storedSize);

    // ---- auto-save ----
    bool AutoSave();
    bool DeleteAutoSaveStreams();
    // The timer's tick: auto-saves unless opening; true when the timer is to be re-armed.
    bool OnAutoSaveTimer(uint32_t armedInterval);
    // "AutoSaveInterval" in ms (default 5 minutes), and the period the timer is armed with.
    static uint32_t GetAutoSaveInterval();
    static uint32_t GetAutoSaveTimerPeriod();
    // The ribbon's interval text: minutes, commas ignored, clamped to 1..10; stored as ms.
    static uint32_t ParseAutoSaveMinutes(const KVString& text);
    static void StoreAutoSaveIntervalText(const KVString& text);
    static KVString GetAutoSaveIntervalText();

    // ---- the theme ----
    // Binds the theme file: reads its theme and, for a new tour, the starting or default
    // presentation into objects of their own, and replaces the document's only when all was read.
    bool LoadThemeFile(const KVString& path, const KVUniqueID& themeId, bool useDefault, bool newDocument);
    void SyncPresentationWithTheme();
    // Line list of message 20004: at most eleven names, then "(more)...".
    static KVString FormatVanishedAssets(const std::vector<KVString>& names);
    static void ReportThemeProgress(void* document, int32_t percent, const char16_t* text);

    // ---- change handling ----
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void RebuildAfterSourceChange();
    void UpdateSceneIndicator();

    // ---- import and undo commands ----
    bool ImportAssets(int idRange, bool asBlob);
    void ImportDroppedFiles(const std::vector<KVString>& paths, bool asBlob);
    bool ImportAssetFile(const KVString& path, int idRange, bool asBlob);
    void RefreshAssetPanes(bool stopPlayback);
    void RefreshGallery(bool rebuild);
    bool UpdateAssetFromSource(KVOAsset* asset);
    bool RemoveAssetSource(KVOAssetSource* source);
    int RemoveAssetSources(const std::vector<KVOAssetSource*>& sources);
    // Marks the imported sources whose files changed; true when any was newly marked.
    bool CheckChangedSources();
    bool AddThemeFont(const KVString& fontName, const KVFont& face);
    bool CanUndo() const { return m_undoStack.GetGroupCount() > 0; }
    bool CanRedo() const { return m_redoStack.GetGroupCount() > 0; }
    void OnEditUndo();
    void OnEditRedo();
    void RefreshUndoLists();

private:
    void UndoOrRedo(bool redo);
    void ReadThemeReference(KVArchive& ar, KVUniqueID& themeId, uint32_t& major, uint32_t& minor, uint32_t& build);
    void RebuildThemeFromSnapshot(KVArchive& ar, const KVUniqueID& themeId);
    void WriteStreams(KVArchive& ar);
    void WritePreviewSnapshot(KVArchive& ar);
    void WritePreviewPresentation(KVArchive& ar);
    bool WriteStorageFile(const KVString& path);
    void AdoptTheme(KVOAssetTheme* theme);
    void AdoptPresentationAsset(KVOAssetPresentation* asset);
    void AdoptPresentation(KVOPresentation* presentation);
    void OnUndoChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument);
    void OnEditChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument);
    void OnCommonChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument);
    void NotifyActionDataChange(KVChangeObject* source, KVChangeCode code, bool flag);
    void QueueSnapshotUpdate();
    void UpdateSnapshots(bool fromCurrent);

    KVDocumentHost m_quietHost;
    KVDocumentHost* m_host;
    std::unique_ptr<KVPresentationRenderer> m_renderer;
    KVRef<KVOPresentation> m_presentation;
    KVRef<KVOAssetTheme> m_theme;
    KVRef<KVOAssetPresentation> m_presentationAsset;
    KVUndoStack m_redoStack{1024};
    KVUndoStack m_undoStack{1024};
    uint32_t m_changeStamp = 0;
    KVListenerList m_listeners{16};
    KVRect m_stageRect{0, 0, 0, 0};
    int32_t m_stageZoom = 100;
    uint32_t m_stateFlags = 0;
    int32_t m_uploadRunning = 0;
    std::array<KVString, 5> m_publishingTexts;
    KVString m_path;
    KVString m_title;
    bool m_modified = false;
    bool m_takingSnapshots = false;
    PublishDictionaryBuilder m_publishBuilder;
};
