// The document's import commands (files chosen or dropped become sources of the theme), the
// updates around them, and undo and redo over the document's own stacks.
#include "assets/base/KVOAssetList.h"
#include "assets/library/KVImportCategoryScope.h"
#include "assets/library/KVOAssetBase.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "document/settings/KVAppData.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// The file name after the last separator (native "/", or the stored forms' "\" and ":").
KVString FileNameOf(const KVString& path)
{
    for (char16_t separator : {u'/', u'\\', u':'}) {
        const int at = path.ReverseFind(separator);
        if (at >= 0)
            return path.Mid(at + 1);
    }
    return path;
}

} // namespace

bool KVPresentationDocument::ImportAssets(int idRange, bool asBlob)
{
    const std::vector<KVString> files = m_host->PromptImportFiles();
    if (files.empty())
        return false;
    if (KVAppData* data = KVAppData::Get()) {
        // The folder of the first file; "C:" for a file in a drive's root.
        const KVString& first = files.front();
        int cut = first.ReverseFind(u'/');
        if (cut < 0)
            cut = first.ReverseFind(u'\\');
        KVString folder;
        if (cut > 0)
            folder = first.Left(cut);
        else if (cut == 0)
            folder = u"/";
        else if (const int colon = first.ReverseFind(u':'); colon >= 0)
            folder = first.Left(colon + 1);
        data->GetFolders().importFolder = std::filesystem::path(folder.ToUtf8());
    }
    RefreshAssetPanes(false);
    for (const KVString& file : files)
        ImportAssetFile(file, idRange, asBlob);
    RefreshGallery(false);
    return false;
}

void KVPresentationDocument::ImportDroppedFiles(const std::vector<KVString>& paths, bool asBlob)
{
    RefreshAssetPanes(false);
    KVString format;
    if (!format.LoadString(12104))
        format = u"Import %u Dropped Theme Asset Files.";
    KVString name;
    name.Format(format, static_cast<uint32_t>(paths.size()));
    // Each file imports as a command of its own, so that a refused one is undone alone; the
    // imports are then joined into the one step the user sees. A drop of which nothing came in
    // leaves no step at all.
    const int groupsBefore = m_undoStack.GetGroupCount();
    for (const KVString& path : paths)
        ImportAssetFile(path, 1, asBlob);
    const int made = m_undoStack.GetGroupCount() - groupsBefore;
    if (made > 0)
        m_undoStack.MergeNewestGroups(made, name);
    RefreshUndoLists();
    RefreshGallery(false);
}

bool KVPresentationDocument::ImportAssetFile(const KVString& path, int idRange, bool asBlob)
{
    if (!m_theme)
        return false;
    KVString progress;
    progress.Format(u"Loading Asset: \"%s\"", FileNameOf(path).GetString());
    m_host->SetProgress(0, progress);
    KVString message;
    bool imported = false;
    if (!asBlob) {
        // Media filed outside the tour's own media would be gone on reopening: the tour's file
        // stores only its own media tree. An import into a category of it keeps its category.
        KVOAssetPresentation* tourAssets = m_theme->GetPresentationAsset();
        KVImportCategoryScope intoTourMedia(*m_theme, tourAssets ? tourAssets->GetDefaultAssets() : nullptr, tourAssets);
        imported = m_theme->ManageSources(path, idRange, &message);
    } else if (KVOAssetPresentation* asset = m_theme->GetPresentationAsset(); asset && asset->GetSourceFolder()) {
        m_theme->SetFolder(KVOAssetBase::kSourceFolder, asset->GetSourceFolder());
        imported = m_theme->ImportAssetFile(path, 1, true, nullptr, false, false, &message);
    }
    if (!imported && !message.IsEmpty())
        m_host->ShowMessage(message, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
    return imported;
}

void KVPresentationDocument::RefreshAssetPanes(bool stopPlayback)
{
    if (stopPlayback)
        m_host->StopPlayback();
    m_host->ClearActorSelection();
    m_host->ShowProgress(true, false);
    m_host->ReleaseAssetPanes();
    if (stopPlayback && m_renderer && GetThemeDictionary())
        m_renderer->LoadThemeMovie(GetThemeDictionary(), m_theme->GetFrameRate());
}

void KVPresentationDocument::RefreshGallery(bool rebuild)
{
    {
        KVUndoSuppressor quiet;
        m_host->RefillGallery();
        m_host->ShowProgress(false, false);
    }
    if (rebuild && m_renderer && GetThemeDictionary())
        m_renderer->LoadThemeMovie(GetThemeDictionary(), m_theme->GetFrameRate());
}

bool KVPresentationDocument::UpdateAssetFromSource(KVOAsset* asset)
{
    return m_theme && asset && m_theme->UpdateFromSource(asset, false);
}

bool KVPresentationDocument::RemoveAssetSource(KVOAssetSource* source)
{
    if (!m_theme || !source)
        return false;
    KVString message;
    const bool removed = m_theme->RemoveSource(source, &message);
    // Another source still relies on it: refused, with the stop icon.
    if (!message.IsEmpty())
        m_host->ShowMessage(message, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Stop);
    return removed;
}

int KVPresentationDocument::RemoveAssetSources(const std::vector<KVOAssetSource*>& sources)
{
    if (!m_theme)
        return 0;
    KVString message;
    const int removed = m_theme->RemoveSources(sources, &message);
    if (!message.IsEmpty())
        m_host->ShowMessage(message, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Stop);
    return removed;
}

bool KVPresentationDocument::CheckChangedSources()
{
    KVOAsset* folder = m_theme ? m_theme->GetFolder(KVOAssetBase::kSourceFolder) : nullptr;
    if (!folder)
        return false;
    // Flag bit 0 marks a source whose file changed since it was imported; the panes offer the update.
    bool marked = false;
    for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;) {
        auto* source = dynamic_cast<KVOAssetSource*>(folder->GetChildren().GetNextAsset(pos));
        if (!source || !source->IsUserSource() || (source->GetFlags() & 0x1) || !source->IsFileChanged())
            continue;
        source->ModifyFlags(0, 0x1);
        marked = true;
    }
    return marked;
}

bool KVPresentationDocument::AddThemeFont(const KVString& fontName, const KVFont& face)
{
    return m_theme && m_theme->AddFont(fontName, face) != nullptr;
}

void KVPresentationDocument::OnEditUndo()
{
    UndoOrRedo(false);
}

void KVPresentationDocument::OnEditRedo()
{
    UndoOrRedo(true);
}

void KVPresentationDocument::UndoOrRedo(bool redo)
{
    m_host->ClearActorSelection();
    int count = m_host->GetPickedUndoCount(redo);
    if (count < 0)
        count = (redo ? CanRedo() : CanUndo()) ? 1 : 0;
    m_host->ShowProgress(true, false);
    for (int i = 0; i < count; ++i) {
        if (!(redo ? RedoLastAction() : UndoLastAction()))
            break;
        if (count > 1)
            m_host->SetProgress(i * 100 / (count - 1), KVString());
        else
            m_host->StepProgress(100);
    }
    m_host->ShowProgress(false, false);
    m_host->UpdateHandlePositions();
    RefreshUndoLists();
}

void KVPresentationDocument::RefreshUndoLists()
{
    auto names = [](const KVUndoStack& stack) {
        std::vector<KVString> list;
        KVPOSITION pos = nullptr;
        while (const KVString* name = stack.FindNextGroup(pos))
            list.push_back(*name);
        return list;
    };
    m_host->SetUndoLists(names(m_undoStack), names(m_redoStack));
}
