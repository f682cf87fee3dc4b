// Opening and saving a tour file: recovery of auto-saved streams on open, saving through a file
// written beside the old one, Save As and Save a Copy, and the messages of failed opens and saves.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"
#include "core/util/KVStoredPath.h"
#include "document/model/KVDocumentStreams.h"
#include "document/model/KVFileReplacement.h"
#include "document/model/KVPresentationDocument.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace S = KVDocumentStreams;

namespace {

KVString FileTitle(const KVString& path)
{
    const int slash = path.ReverseFind(u'/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

KVString FormatWithName(uint32_t id, const KVString& name)
{
    KVString text = KVString::FromTable(id);
    if (text.Find(u"%1") >= 0) {
        text.Replace(u"%1", name);
        return text;
    }
    KVString formatted;
    formatted.Format(text, name.GetString());
    return formatted;
}

bool HasAutoSaveStreams(const KVStorage& storage)
{
    return storage.HasStream(KVString(S::kAutoSaveVersion)) && storage.HasStream(KVString(S::kAutoSavePresentation)) &&
           storage.HasStream(KVString(S::kAutoSavePresentationAsset));
}

void ShowProgressText(KVDocumentHost& host, const char16_t* text)
{
    host.SetProgress(0, KVString(text));
}

} // namespace

// ---- messages ----

KVString KVPresentationDocument::FormatFileError(const KVException* exception, const KVString& path, bool saving,
                                                 uint32_t defaultId)
{
    const KVString title = FileTitle(path);
    if (const auto* archive = dynamic_cast<const KVArchiveException*>(exception)) {
        const int cause = archive->m_cause;
        if (cause == 3 || cause == 6 || cause == 7 || cause == 8)
            return FormatWithName(20003, title);
    } else if (const auto* file = dynamic_cast<const KVFileException*>(exception)) {
        const KVString name = file->m_fileName.IsEmpty() ? path : file->m_fileName;
        char16_t own[257] = {};
        if (file->GetErrorMessage(own, 257) && own[0] != 0)
            return KVString(own);
        switch (file->m_cause) {
        case KVFileException::fileNotFound:
        case KVFileException::badPath:
            return FormatWithName(61729, name);
        case KVFileException::accessDenied:
            return FormatWithName(saving ? 61732 : 61731, name);
        case KVFileException::diskFull:
            return KVString::FromTable(61730);
        default:
            break;
        }
    }
    return FormatWithName(defaultId, title);
}

KVString KVPresentationDocument::FormatOpenError(const KVException* exception, const KVString& path)
{
    const char16_t* reason = u"the file is damaged or is not an Ostrand Walk tour";
    if (!exception) {
        reason = u"the file does not exist";
    } else if (const auto* file = dynamic_cast<const KVFileException*>(exception)) {
        switch (file->m_cause) {
        case KVFileException::fileNotFound:
        case KVFileException::badPath:
            reason = u"the file does not exist";
            break;
        case KVFileException::accessDenied:
        case KVFileException::sharingViolation:
        case KVFileException::lockViolation:
            reason = u"the file cannot be read (it is protected or in use)";
            break;
        case KVFileException::badStorageFile:
        case KVFileException::noStorageFile:
        case KVFileException::invalidFile: {
            std::error_code failed;
            const bool empty = std::filesystem::file_size(std::filesystem::path(path.ToUtf8()), failed) == 0 && !failed;
            reason = empty ? u"the file is empty" : u"the file is not an Ostrand Walk tour";
            break;
        }
        case KVFileException::damagedStream:
        case KVFileException::foreignBlock:
        case KVFileException::endOfFile:
        case KVFileException::hardIO:
            reason = u"the file is damaged: part of its contents cannot be read";
            break;
        default:
            break;
        }
    } else if (const auto* archive = dynamic_cast<const KVArchiveException*>(exception)) {
        if (archive->m_cause == KVArchiveException::endOfFile)
            reason = u"the file is damaged: its contents end early";
        else if (archive->m_cause == KVArchiveException::badSchema)
            reason = u"the file is damaged, or was written by a later version of the program";
    }
    KVString text;
    text.Format(u"The tour \"%s\" could not be opened: %s.\n\n%s", FileTitle(path).GetString(), reason,
                path.GetString());
    return text;
}

std::vector<KVString> KVPresentationDocument::FindUnreadableStreams(KVStorage& storage)
{
    std::vector<KVString> unreadable;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < storage.GetStreamCount(); ++i) {
        const KVString name = storage.GetStreamName(i);
        try {
            KVStreamFile part;
            bool read = part.OpenStream(&storage, name, KVFile::modeRead);
            if (read) {
                bytes.resize(static_cast<size_t>(part.GetLength()));
                read = bytes.empty() || part.Read(bytes.data(), bytes.size()) == bytes.size();
                part.Close();
            }
            if (!read)
                unreadable.push_back(name);
        } catch (KVException* e) {
            KVCaughtException guard(e);
            unreadable.push_back(name);
        }
    }
    return unreadable;
}

void KVPresentationDocument::ReportFileError(const KVException* exception, const KVString& path, bool saving,
                                             uint32_t defaultId)
{
    m_host->ShowMessage(FormatFileError(exception, path, saving, defaultId), KVDocumentHost::Buttons::Ok,
                        KVDocumentHost::Icon::Exclamation);
}

// ---- open ----

std::optional<KVString> KVPresentationDocument::CheckTourFile(const KVString& path)
{
    KVStorage storage;
    KVFileException openError;
    if (!storage.Open(path, S::kReadFile, &openError))
        return FormatOpenError(openError.m_cause == KVFileException::none ? nullptr : &openError, path);
    std::optional<KVString> problem;
    const std::vector<KVString> unreadable = FindUnreadableStreams(storage);
    for (const char16_t* needed : {S::kVersion, S::kPresentation}) {
        const KVString name(needed);
        const bool missing = !storage.HasStream(name);
        if (missing || std::find(unreadable.begin(), unreadable.end(), name) != unreadable.end()) {
            const KVFileException damaged(missing ? KVFileException::invalidFile : KVFileException::damagedStream,
                                          -1, path);
            problem = FormatOpenError(&damaged, path);
            break;
        }
    }
    storage.Abort();
    return problem;
}

bool KVPresentationDocument::OpenDocument(const KVString& path)
{
    m_host->ShowProgress(true, false);
    ShowProgressText(*m_host, u"Opening storage...");
    SetModifiedFlag(true);

    KVStorage storage;
    KVFileException openError;
    if (!storage.Open(path, S::kReadFile, &openError)) {
        m_host->ShowProgress(false, false);
        m_host->ShowMessage(FormatOpenError(openError.m_cause == KVFileException::none ? nullptr : &openError, path),
                            KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
        return false;
    }

    ShowProgressText(*m_host, u"Opening document...");
    DisconnectPanes(true);
    DeleteContents();
    m_stateFlags |= kOpening;
    bool loaded = false;
    std::vector<KVString> damaged;
    try {
        KVArchive ar(&storage, KVArchive::modeLoad);
        if (HasAutoSaveStreams(storage)) {
            const int answer = m_host->ShowMessage(KVString::FromTable(22072), KVDocumentHost::Buttons::YesNo,
                                                   KVDocumentHost::Icon::Warning);
            if (answer == KVDocumentHost::kIdYes)
                m_stateFlags |= kReadingAutoSave;
        }
        ShowProgressText(*m_host, u"Serializing document...");
        Serialize(ar);
        if (m_stateFlags & kReadingAutoSave) {
            m_host->ShowMessage(KVString::FromTable(22073), KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
            // No auto-save may overwrite the restored copy before the user saves; the flag holds
            // also against a timer armed by windows made after the opening.
            m_host->KillAutoSaveTimer();
            m_stateFlags |= kRestoredAwaitsSave;
        }
        ar.Close();
        // Streams that opening does not read (the start page's previews) are read through
        // once, so that damage shows now rather than when the start page or a save meets it.
        damaged = FindUnreadableStreams(storage);
        storage.Close();
        SetModifiedFlag(false);
        loaded = true;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        storage.Abort();
        DeleteContents();
        m_host->ShowProgress(false, false);
        m_host->ShowMessage(FormatOpenError(e, path), KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
    } catch (...) {
        storage.Abort();
        DeleteContents();
        m_host->ShowProgress(false, false);
        const KVArchiveException unknown;
        m_host->ShowMessage(FormatOpenError(&unknown, path), KVDocumentHost::Buttons::Ok,
                            KVDocumentHost::Icon::Exclamation);
    }
    m_stateFlags &= ~(kHasAutoSaveStreams | kReadingAutoSave | kOpening);
    if (!loaded) {
        m_host->ShowProgress(false, false);
        return false;
    }
    if (!damaged.empty()) {
        KVString names;
        for (const KVString& name : damaged)
            names += (names.IsEmpty() ? u"\"" : u", \"") + name + u"\"";
        KVString text;
        text.Format(u"The tour \"%s\" was opened, but part of it is damaged and cannot be read: %s. Check the "
                    u"tour, and save it under a new name to keep what could be read.",
                    FileTitle(path).GetString(), names.GetString());
        m_host->ShowMessage(text, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
    }

    SetPathName(path);
    if (m_theme)
        m_theme->SetBasePath(ToStoredPath(path.ToUtf8()));
    ShowProgressText(*m_host, u"Preparing document...");
    PrepareDocument();
    ShowProgressText(*m_host, u"Preparing theme for use...");
    if (m_theme)
        m_theme->RefreshDesignValues(m_theme.get(), -1);
    if (m_stateFlags & kThemeBuildChanged) {
        ShowProgressText(*m_host, u"Syncronizing theme...");
        SyncPresentationWithTheme();
        m_stateFlags &= ~kThemeBuildChanged;
    }
    // The variation the tour was saved with is the one edited and played.
    ShowProgressText(*m_host, u"Preparing last variation...");
    if (KVOPresentation* presentation = GetPresentation())
        if (const int index = presentation->GetLayoutList()->GetIndexOf(presentation->GetPresentationLayout()); index >= 0)
            m_host->SetCurrentVariation(index);
    m_host->ShowProgress(false, false);
    return true;
}

// ---- save ----

bool KVPresentationDocument::WriteStorageFile(const KVString& path)
{
    if (KVFileReplacement::IsReadOnly(path)) {
        ReportFileError(nullptr, path, true, 20007);
        return false;
    }
    KVFileReplacement replacement(path);
    int osError = 0;
    if (!replacement.Prepare(false, &osError)) {
        KVFileException error(KVFileException::CauseFromOsError(osError), osError, path);
        ReportFileError(&error, path, true, 20007);
        return false;
    }
    KVStorage storage;
    if (!storage.Open(replacement.GetTemporaryPath(), S::kCreateFile)) {
        ReportFileError(nullptr, path, true, 20007);
        return false;
    }
    try {
        KVArchive ar(&storage, KVArchive::modeStore);
        Serialize(ar);
        ar.Close();
        storage.Close();
    } catch (KVException* e) {
        // The old file is untouched; the half-written copy goes with the replacement.
        KVCaughtException guard(e);
        storage.Abort();
        ReportFileError(dynamic_cast<KVFileException*>(e), path, true, 20007);
        return false;
    }
    if (!replacement.Commit(&osError)) {
        KVFileException error(KVFileException::CauseFromOsError(osError), osError, path);
        ReportFileError(&error, path, true, 20007);
        return false;
    }
    return true;
}

bool KVPresentationDocument::SaveDocument(const KVString& path)
{
    if (m_theme && m_theme->HasBusySources()) {
        m_host->ShowMessage(KVString::FromTable(22053), KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
        return false;
    }
    bool played = false;
    if (m_presentation && m_renderer && (m_presentation->GetStateFlags() & KVPresentation::kStatePlaying)) {
        KVPresentationPlayback(*m_presentation, *m_renderer).StopPlaying();
        played = true;
    }
    const bool layoutPlayback = m_presentation && m_presentation->PlaybackShowsLayoutPoint();
    if (m_host->HasStageView() && m_presentation) {
        if (layoutPlayback && m_presentation->GetPlaybackRoot())
            m_presentation->GetPlaybackRoot()->InvalidateSnapshots(-1);
        const bool finished = m_host->FinishPendingEdit();
        if ((finished || layoutPlayback) && m_renderer)
            KVPresentationPlayback(*m_presentation, *m_renderer).UpdateSnapshots();
    }

    const bool saved = WriteStorageFile(path);
    if (saved)
        m_stateFlags &= ~(kHasAutoSaveStreams | kRestoredAwaitsSave);
    m_host->ArmAutoSaveTimer();
    if (saved)
        SetModifiedFlag(false);
    if (played && layoutPlayback)
        m_host->PlayFromBeginning();
    return saved;
}

bool KVPresentationDocument::DoSave(const KVString* path, bool replace)
{
    KVString newName = path ? *path : KVString();
    if (newName.IsEmpty()) {
        newName = m_path;
        if (replace && newName.IsEmpty()) {
            newName = m_title;
            const int cut = newName.FindOneOf(u":/\\");
            if (cut >= 0)
                newName = newName.Left(cut);
            // A tour never saved has no title of its own yet.
            if (newName.IsEmpty())
                newName = u"Untitled";
            newName += u".kvos";
        }
        std::optional<KVString> chosen = m_host->PromptSavePath(newName, replace);
        if (!chosen)
            return false;
        newName = *chosen;
    }
    const bool renamed = !(newName == m_path);
    if (renamed && m_theme)
        m_theme->RebaseSourcePaths(ToStoredPath(newName.ToUtf8()));
    // A "Save As" copy is a new tour; a failed one leaves the tour the one it was.
    std::optional<KVUniqueID> previousId;
    if (replace && !path && m_presentation) {
        previousId = m_presentation->GetID();
        m_presentation->GenerateID();
    }

    if (!SaveDocument(newName)) {
        // Nothing was written over the chosen file, so nothing is removed either.
        if (renamed && m_theme)
            m_theme->RebaseSourcePaths(ToStoredPath(m_path.ToUtf8()));
        if (previousId && m_presentation)
            m_presentation->SetID(*previousId);
        return false;
    }
    if (replace)
        SetPathName(newName);
    else if (renamed && m_theme)
        m_theme->RebaseSourcePaths(ToStoredPath(m_path.ToUtf8()));
    return true;
}
