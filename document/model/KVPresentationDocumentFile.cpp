// The tour file's streams: writing them, reading them back (the theme reference, the theme from
// its file or from the tour's own snapshot, the tour's media and the presentation), the theme
// snapshot and the pruning of unused definitions.
#include <algorithm>
#include <map>
#include <vector>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVDocumentObjectReading.h"
#include "document/model/KVDocumentStreams.h"
#include "document/model/KVPresentationDocument.h"
#include "document/model/KVThemeInitOrder.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/settings/KVThemeInfoRecord.h"
#include "presentation/model/KVPresentationLayout.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace S = KVDocumentStreams;

namespace {

void OpenOrFail(KVArchive& ar, const char16_t* name, uint32_t flags)
{
    if (!ar.OpenStream(KVString(name), flags))
        ThrowArchiveException(KVArchiveException::badSchema);
}

// Marks a definition and everything it draws with; the walk's own flags are cleared again.
void MarkWithDependencies(KVRenderDictionary& dictionary, int32_t id)
{
    dictionary.MarkTree(id, true, nullptr);
    dictionary.ClearMarks(true);
}

} // namespace

KVRef<KVOPresentation> ReadPresentation(KVArchive& ar, KVOAssetTheme* theme)
{
    // The theme owns what the presentation refers to: actions find their actors in it, and
    // stored classes unknown here go to it.
    KVArchive::ContextScope scope(ar, theme);
    KVObject* handler = ar.SetUnregisteredTagHandler(theme);
    try {
        KVRef<KVOPresentation> presentation(ReadObjectOf<KVOPresentation>(ar));
        ar.SetUnregisteredTagHandler(handler);
        return presentation;
    } catch (...) {
        ar.SetUnregisteredTagHandler(handler);
        throw;
    }
}

// ---- writing ----

void KVPresentationDocument::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        WriteStreams(ar);
        return;
    }
    const bool recovering = (m_stateFlags & kReadingAutoSave) != 0;
    OpenOrFail(ar, recovering ? S::kAutoSaveVersion : S::kVersion, S::kReadStream);
    const uint32_t version = ar.ReadDWord();
    KVString tag;
    if (version > 1)
        tag = ar.ReadString();
    ar.CloseStream();
    if (version == 0 || version > kDocumentVersion || (version > 1 && tag != S::kTag))
        ThrowArchiveException(KVArchiveException::badSchema);
    LoadDocumentStreams(ar);
}

void KVPresentationDocument::WriteStreams(KVArchive& ar)
{
    const bool autoSave = (m_stateFlags & kWritingAutoSave) != 0;
    OpenOrFail(ar, autoSave ? S::kAutoSaveVersion : S::kVersion, S::kWriteStream);
    ar.WriteDWord(kDocumentVersion);
    ar.WriteString(KVString(S::kTag));
    ar.CloseStream();

    OpenOrFail(ar, autoSave ? S::kAutoSavePresentation : S::kPresentation, S::kWriteStream);
    ar.WriteObject(m_presentation.get());
    ar.CloseStream();

    OpenOrFail(ar, autoSave ? S::kAutoSavePresentationAsset : S::kPresentationAsset, S::kWriteStream);
    ar.WriteObject(m_presentationAsset.get());
    if (KVRenderDictionary* dictionary = GetThemeDictionary()) {
        // What the tour no longer uses stays out: opening the file would drop it, and a save of
        // the reopened tour would differ.
        MarkUsedDefinitions(*dictionary);
        dictionary->ForEachDefinition([](int32_t id, KVRenderDefinition* definition) {
            if (definition && (id < kFirstDocumentId || id > kLastDocumentId))
                definition->SetMark(false);
        });
        dictionary->StoreContents(ar);
        dictionary->ClearMarks(false);
    } else {
        // An empty dictionary, as a reader expects one.
        KVRef<KVRenderDictionary> empty(new KVRenderDictionary);
        empty->EnableUndo();
        empty->StoreContents(ar);
    }
    ar.CloseStream();
    if (autoSave)
        return;

    OpenOrFail(ar, S::kPresentationTheme, S::kWriteThemeStream);
    if (m_theme)
        m_theme->SerializeSummary(ar);
    else
        KVOAssetTheme().SerializeSummary(ar);
    WriteThemeSnapshot(ar);
    ar.CloseStream();

    OpenOrFail(ar, S::kPreviewSnapshot, S::kWriteStream);
    WritePreviewSnapshot(ar);
    ar.CloseStream();

    OpenOrFail(ar, S::kPreviewPresentation, S::kWriteStream);
    WritePreviewPresentation(ar);
    ar.CloseStream();
}

void KVPresentationDocument::WriteThemeSnapshot(KVArchive& ar)
{
    KVRef<KVRenderDictionary> snapshot(new KVRenderDictionary);
    snapshot->EnableUndo();
    snapshot->SetFlags(snapshot->GetFlags() | KVRenderDictionary::kLockText);
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, snapshot.get());
    root->EnableUndo();
    snapshot->SetAt(KVRenderDictionary::kRootId, root);

    if (KVRenderDictionary* dictionary = GetThemeDictionary()) {
        KVUndoSuppressor quiet;
        dictionary->ClearMarks(false);
        if (m_presentation)
            m_presentation->MarkAllUsedDefinitions(dictionary, nullptr);
        int32_t id = -1;
        if (dictionary->LookupNameId(KVString(u"KVSoundActor"), id)) {
            MarkWithDependencies(*dictionary, id);
            if (KVRenderDefinition* sound = dictionary->Lookup(id))
                sound->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
        }
        if (dictionary->LookupNameId(KVString(u"KVPresentationPointPicker"), id))
            MarkWithDependencies(*dictionary, id);
        // The theme's script classes: the actors kept above are instances of them, and their
        // registrations do not name them as dependencies.
        std::vector<int32_t> classes;
        const KVString packages(KVRenderDoInitAction::kPackagesPrefix);
        dictionary->ForEachName([&](const KVString& name, int32_t classId) {
            if (name.Find(packages) == 0)
                classes.push_back(classId);
        });
        for (int32_t classId : classes)
            MarkWithDependencies(*dictionary, classId);
        snapshot->CopyMarked(dictionary);
        OrderThemeInitActions(*snapshot, *dictionary, nullptr, KVInitOrder::kThemeCopy);
        dictionary->ClearMarks(false);
        snapshot->ClearMarks(false);
    }
    snapshot->Serialize(ar);
    ar.WriteDWord(m_theme ? m_theme->GetBackgroundColor() : 0xFFFFFFFF);
    ar.WriteDWord(m_theme ? m_theme->GetFrameRate() : 0x1E00);
}

void KVPresentationDocument::WritePreviewSnapshot(KVArchive& ar)
{
    KVMemoryDIB* picture = nullptr;
    if (KVPresentationLayout* layout = m_presentation ? m_presentation->GetCurrentLayout() : nullptr)
        picture = layout->GetPointSnapshot(layout->GetChildCount() >= 2 ? 1 : 0);
    // A stop without a picture stores an empty one.
    KVMemoryDIB empty;
    (picture ? picture : &empty)->Serialize(ar);
    ar.WriteDWord(GetStageBackgroundColor());
}

void KVPresentationDocument::WritePreviewPresentation(KVArchive& ar)
{
    ar.WriteDWord(1);
    uint32_t rawSize = 0;
    uint32_t storedSize = 0;
    std::optional<std::vector<uint8_t>> archive = BuildPlaybackArchive(rawSize, storedSize);
    if (!archive) {
        ar.WriteDWord(0);
        ar.WriteDWord(0);
        return;
    }
    ar.WriteDWord(rawSize);
    ar.WriteDWord(storedSize);
    ar.Write(archive->data(), archive->size());
}

// ---- reading ----

void KVPresentationDocument::ReadThemeReference(KVArchive& ar, KVUniqueID& themeId, uint32_t& major,
                                                uint32_t& minor, uint32_t& build)
{
    themeId.SetNull();
    major = minor = build = 0;
    if (ar.OpenStream(KVString(S::kPresentationTheme), S::kReadStream)) {
        const uint32_t version = ar.ReadDWord();
        if (version == 1) {
            themeId.Serialize(ar);
        } else if (version == 2 || version == 3) {
            themeId.Serialize(ar);
            major = ar.ReadDWord();
            minor = ar.ReadDWord();
            build = ar.ReadDWord();
        }
    } else if (ar.OpenStream(KVString(S::kThemeAsset), S::kReadStream)) {
        themeId.Serialize(ar);
    } else if (ar.OpenStream(KVString(S::kThemeInfo), S::kReadStream)) {
        // The oldest files keep the theme information record itself.
        KVThemeInfoRecord record;
        record.Read(ar);
        themeId = record.themeId;
        major = record.versionMajor;
        minor = record.versionMinor;
        build = record.build;
    } else {
        ThrowArchiveException(KVArchiveException::badSchema);
    }
    ar.CloseStream();
}

void KVPresentationDocument::RebuildThemeFromSnapshot(KVArchive& ar, const KVUniqueID& themeId)
{
    if (!m_theme)
        AdoptTheme(new KVOAssetTheme);
    KVString text;
    text.LoadString(22001);
    m_host->ShowMessage(text, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Information);
    if (ar.OpenStream(KVString(S::kPresentationTheme), S::kReadStream)) {
        m_theme->SerializeSummary(ar);
        m_theme->LoadThemeStream(ar);
        ar.CloseStream();
    } else {
        m_theme->CreateRenderers();
    }
    uint8_t bytes[KVUniqueID::kSize] = {};
    themeId.GetBytes(bytes, KVUniqueID::kSize);
    m_theme->SetThemeIdBytes(bytes, KVUniqueID::kSize);
}

void KVPresentationDocument::LoadDocumentStreams(KVArchive& ar)
{
    KVUndoSuppressor quiet;
    const bool recovering = (m_stateFlags & kReadingAutoSave) != 0;
    KVUniqueID themeId;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    ReadThemeReference(ar, themeId, major, minor, build);

    m_stateFlags &= ~kThemeBuildChanged;
    uint32_t installedBuild = 0;
    std::optional<KVString> themeFile;
    if (!themeId.IsNull())
        themeFile = FindThemeCatalogEntry(themeId, major, minor, &installedBuild);
    bool bound = false;
    if (themeFile) {
        if (installedBuild != build)
            m_stateFlags |= kThemeBuildChanged;
        // A catalogued file that cannot be read is treated as a missing theme: the tour's own
        // snapshot still lets it be edited.
        bound = LoadThemeFile(*themeFile, themeId, false, false) && m_theme;
        if (!bound)
            m_stateFlags &= ~kThemeBuildChanged;
    }
    if (!bound)
        RebuildThemeFromSnapshot(ar, themeId);

    m_presentationAsset = nullptr;
    OpenOrFail(ar, recovering ? S::kAutoSavePresentationAsset : S::kPresentationAsset, S::kReadStream);
    KVRef<KVOAssetPresentation> asset(ReadObjectOf<KVOAssetPresentation>(ar));
    // The document's definitions follow the tour's media asset.
    ReadDefinitionsInto(ar, m_theme->GetDictionary());
    ar.CloseStream();
    m_presentationAsset = asset;
    m_theme->SetPresentationAsset(asset.get());
    if (bound)
        m_theme->ReloadSupportElements();

    m_presentation = nullptr;
    OpenOrFail(ar, recovering ? S::kAutoSavePresentation : S::kPresentation, S::kReadStream);
    m_presentation = ReadPresentation(ar, m_theme.get());
    ar.CloseStream();
    m_host->LoadListingFields();
    RemoveUnusedDefinitions();
}

void KVPresentationDocument::MarkUsedDefinitions(KVRenderDictionary& dictionary)
{
    dictionary.ClearMarks(false);
    if (m_presentation)
        m_presentation->MarkAllUsedDefinitions(&dictionary, nullptr);
    if (m_presentationAsset)
        m_presentationAsset->MarkUsedDefinitions(&dictionary);
    KVString qrName;
    qrName.Format(u"__%s__", u"KVQRCode");
    int32_t id = -1;
    if (dictionary.LookupNameId(qrName, id))
        MarkWithDependencies(dictionary, id);
}

void KVPresentationDocument::RemoveUnusedDefinitions()
{
    KVRenderDictionary* dictionary = GetThemeDictionary();
    if (!dictionary)
        return;
    MarkUsedDefinitions(*dictionary);
    dictionary->RemoveUnmarkedIdRange(kFirstDocumentId, kLastDocumentId);
    dictionary->ClearMarks(false);
}
