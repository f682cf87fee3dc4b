// The base of source assets: one imported media file, what it looked like when imported, the
// definitions and assets it produced and the other sources that depend on it.
#pragma once

#include "assets/base/KVOAsset.h"
#include "assets/sources/KVFileStatus.h"
#include "core/collections/KVStringList.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "core/undo/KVUndoMapStringToUndoObject.h"

// Called on the UI thread with the observer's context and the percentage of a running conversion.
using KVSourceProgressObserver = void (*)(void* context, int32_t percent);

// What a delivery of conversion events found: nothing new, progress only, or the end of a job
// that failed or whose definitions are now in the document's dictionary.
enum class KVConversionState { Idle, Running, Failed, Made };

class KVConversionJob;

class KVOAssetSource : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetSource)
public:
    static constexpr uint32_t kVersion = 3;

    KVOAssetSource();

    const KVString& GetFileName() const { return m_fileName; }
    // Undoable (7900); nothing when equal.
    void SetFileName(const KVString& text);
    // Stores a file-system path in the stored form, relative to the document's folder.
    void SetFilePath(const KVString& path);
    // The stored absolute path, and the file-system path of the file.
    KVString GetAbsolutePath();
    KVString GetNativePath();
    const KVFileStatus& GetFileStatus() const { return m_fileStatus; }
    // User sources: reads the file's status and records a change (7901).
    void UpdateFileStatus(KVChangeArg argument = 0);
    bool IsFileChanged();
    void CollectDependents(KVStringList& names);
    KVUndoMapDWORDToDWORD& GetDependencyMap() const { return *m_dependencies; }
    KVUndoMapStringToUndoObject& GetMadeAssets() const { return *m_madeAssets; }
    int32_t GetProgress() const { return m_progress; }
    // A source imported into a tour (an id of the document range; -1 is no id at all).
    bool IsUserSource() const { return GetSourceId() >= 0x8000000; }

    void SetProgressObserver(KVSourceProgressObserver observer, void* context)
    {
        m_observer = observer;
        m_observerContext = context;
    }

    // The folder the asset of a conversion still running goes to once it is made: the category
    // the user imported into, which is no longer in force by then. Not stored.
    void SetTargetFolder(KVOAsset* folder) { m_targetFolder = KVRef<KVOAsset>(folder); }
    KVOAsset* GetTargetFolder() const { return m_targetFolder.get(); }

    virtual bool IsBusy() { return false; }
    // UI thread: hands a running conversion's progress to the observer and, at its end, takes
    // its definitions into the dictionary; texts for the user are appended to `messages`.
    virtual KVConversionState DeliverConversion(KVStringList& messages)
    {
        (void)messages;
        return KVConversionState::Idle;
    }
    // "%s.%u" of the text and the number as the file name, then as Import.
    virtual bool MakeUniqueFileName(uint32_t number, const KVString& text, KVRenderDictionary* dictionary,
                                    const KVString& name);
    virtual bool Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId);
    virtual bool Reimport(KVRenderDictionary* dictionary);

    void AttachTree(KVChangeListener* listener) override;
    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;

protected:
    // The document's folder, from the theme's base path.
    KVString GetDocumentFolder();
    // Base Import from step 1 on, for kinds that set the file name themselves.
    bool FinishImport(const KVString& path, KVRenderDictionary* dictionary);
    void SerializeSourcePart(KVArchive& ar);
    void SetProgress(int32_t percent);
    // Passes the job's queued progress on; Failed or Made once the job ended (Made: it succeeded).
    KVConversionState TakeJobEvents(KVConversionJob* job);
    // A kind's Serialize: u32 1, then the source part.
    void SerializeVersionOneSource(KVArchive& ar);

private:
    KVString m_fileName;
    KVFileStatus m_fileStatus;
    KVRef<KVUndoMapDWORDToDWORD> m_dependencies;
    KVRef<KVUndoMapStringToUndoObject> m_madeAssets;
    int32_t m_progress = 100;
    uint32_t m_reservedWord = 0;
    KVSourceProgressObserver m_observer = nullptr;
    void* m_observerContext = nullptr;
    KVRef<KVOAsset> m_targetFolder;
};
