// The tour document's aspect and variation commands: the stage's aspect, the theme's aspects,
// the variations (layouts) and the ribbon lists that show them.
#include <QDialog>
#include <QDockWidget>

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppDialogEditAspect.h"
#include "app/ribbon/KVAppDialogEditVariation.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeView.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ModalRunner.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

using Kind = KVAppRibbonElement::Kind;

constexpr uint32_t kDisplayAspect = 33386;
constexpr uint32_t kCustomizeAspect = 33388;
constexpr uint32_t kDefaultAspect = 33381;
constexpr uint32_t kAddAspect = 33379;
constexpr uint32_t kEditAspect = 33378;
constexpr uint32_t kDeleteAspect = 33380;
constexpr uint32_t kVariationAspect = 33444;
constexpr uint32_t kCurrentVariation = 33440;
constexpr uint32_t kAddVariation = 33441;
constexpr uint32_t kEditVariation = 33443;
constexpr uint32_t kDeleteVariation = 33442;

KVAppRibbonComboBox* List(uint32_t id)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    KVAppRibbonBar* ribbon = frame ? frame->GetRibbonBar() : nullptr;
    return ribbon ? ribbon->FindElement<KVAppRibbonComboBox>(id, Kind::ComboBox) : nullptr;
}

template <typename T, typename List>
std::vector<T*> Items(const List& list)
{
    std::vector<T*> items;
    for (KVPOSITION pos = list.GetHeadPosition(); pos;)
        if (auto* item = dynamic_cast<T*>(list.GetNext(pos)))
            items.push_back(item);
    return items;
}

QString Q(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}

KVString Formatted(uint32_t id, const char16_t* fallback, const KVString& first, const KVString& second = {})
{
    KVString format;
    if (!format.LoadString(id))
        format = fallback;
    KVString text;
    text.Format(format, first.GetString(), second.GetString());
    return text;
}

bool Matches(const KVPresentationAspect& a, const KVPresentationAspect& b)
{
    return &a == &b || (a.GetID() == b.GetID() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight());
}

// Progress in marquee form with the wait cursor, removed when the command ends.
class CommandProgress {
public:
    explicit CommandProgress(KVAppThemeDoc& document) : m_document(document) { m_document.ShowProgress(true, true); }
    ~CommandProgress() { m_document.ShowProgress(false, true); }
    void Snapshots()
    {
        KVString text;
        if (!text.LoadString(909))
            text = u"Updating Presentation Snapshots";
        m_document.SetProgress(0, text);
    }

private:
    KVAppThemeDoc& m_document;
    kvp::WaitCursor m_wait;
};

} // namespace

KVPoint KVAppThemeDoc::CentringOffset(const KVPoint& oldSize, const KVPoint& newSize)
{
    return KVPoint((newSize.x - oldSize.x) / 2, (newSize.y - oldSize.y) / 2);
}

const KVPresentationAspect* KVAppThemeDoc::CurrentAspect() const
{
    return m_document.GetStageAspect();
}

void KVAppThemeDoc::ReplaceAspect(const KVPresentationAspect& aspect, const KVPoint& oldSize)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    presentation->SetAspect(aspect);
    const KVPoint offset = CentringOffset(oldSize, aspect.GetSizeInPixels());
    if (offset.x != 0 || offset.y != 0)
        presentation->OffsetLayout(offset);
}

void KVAppThemeDoc::RegisterAspectCommands()
{
    OnCommand(kDisplayAspect, [this](uint32_t) {
        KVAppRibbonComboBox* list = List(kDisplayAspect);
        if (list)
            OnDisplayAspectRatio(list->GetCurSel());
    });
    OnCommand(kCustomizeAspect, [this](uint32_t) { OnCustomizeAspectRatio(); });
    OnCommand(kDefaultAspect, [this](uint32_t) {
        if (KVAppRibbonComboBox* list = List(kDefaultAspect))
            OnDefaultAspectRatio(list->GetCurSel());
    });
    OnCommand(kAddAspect, [this](uint32_t) { OnAddAspectRatio(); });
    OnCommand(kEditAspect, [this](uint32_t) { OnEditAspectRatio(); });
    OnCommand(kDeleteAspect, [this](uint32_t) { OnDeleteAspectRatio(); });
    OnUpdate(kDeleteAspect, [this](kvp::CommandUI& state) {
        const KVOAssetTheme* theme = m_document.GetTheme();
        state.Enable(!theme || theme->GetAspects().GetCount() >= 2);
    });
    OnCommand(kVariationAspect, [this](uint32_t) {
        if (KVAppRibbonComboBox* list = List(kVariationAspect))
            OnVariationAspect(list->GetCurSel());
    });
    OnCommand(kCurrentVariation, [this](uint32_t) {
        KVAppRibbonComboBox* list = List(kCurrentVariation);
        if (list && m_document.GetTheme() && list->GetCurSel() >= 0)
            SetCurrentVariation(list->GetCurSel());
    });
    OnCommand(kAddVariation, [this](uint32_t) {
        const KVOPresentation* presentation = m_document.GetPresentation();
        if (!presentation)
            return;
        KVString format;
        if (!format.LoadString(26001))
            format = u"Act %d";
        KVString name;
        name.Format(format, presentation->GetLayoutList()->GetCount() + 1);
        KVAppDialogEditVariation dialog(Q(name), MainFrame());
        if (kvp::RunModal(dialog) == QDialog::Accepted)
            AddVariation(KVString::FromUtf8(dialog.GetName().toStdString()));
    });
    OnCommand(kEditVariation, [this](uint32_t) {
        const KVOPresentation* presentation = m_document.GetPresentation();
        KVPresentationLayout* layout = presentation ? presentation->GetCurrentLayout() : nullptr;
        if (!layout)
            return;
        KVAppDialogEditVariation dialog(Q(layout->GetName()), MainFrame());
        if (kvp::RunModal(dialog) != QDialog::Accepted)
            return;
        const KVString name = KVString::FromUtf8(dialog.GetName().toStdString());
        BeginUndoGroup(Formatted(12411, u"Edit Variation \"%s\"", name).GetString());
        layout->SetName(name.GetString());
        EndUndoGroup();
        FillVariationList();
    });
    OnCommand(kDeleteVariation, [this](uint32_t) { DeleteVariation(); });
    OnUpdate(kDeleteVariation, [this](kvp::CommandUI& state) {
        const KVOPresentation* presentation = m_document.GetPresentation();
        state.Enable(!presentation || presentation->GetLayoutList()->GetCount() >= 2);
    });
}

bool KVAppThemeDoc::OnDisplayAspectRatio(int index)
{
    KVOAssetTheme* theme = m_document.GetTheme();
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation || !theme)
        return false;
    const std::vector<KVPresentationAspect*> aspects = Items<KVPresentationAspect>(theme->GetAspects());
    if (index < 0 || index >= static_cast<int>(aspects.size()))
        return false;
    const KVPresentationAspect& next = *aspects[static_cast<size_t>(index)];
    const KVPresentationAspect* old = CurrentAspect();
    const KVPoint oldSize = old ? old->GetSizeInPixels() : next.GetSizeInPixels();
    BeginUndoGroup(Formatted(12388, u"Change Presentation Aspect From \"%s\"  to \"%s\"",
                             old ? old->GetName() : KVString(), next.GetName())
                       .GetString());
    ReplaceAspect(next, oldSize);
    EndUndoGroup();
    m_document.ApplyStageSize(true);
    return true;
}

bool KVAppThemeDoc::CustomizeAspect(const QString& name, int width, int height)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    const KVPresentationAspect* current = CurrentAspect();
    if (!presentation || !current)
        return false;
    // A custom aspect has no unique id: it matches no theme aspect.
    KVPresentationAspect working;
    KVUniqueID none;
    none.SetNull();
    working.SetID(none);
    const KVString oldName = current->GetName();
    const KVPoint oldSize = current->GetSizeInPixels();
    working.SetName(KVString::FromUtf8(name.toStdString()).GetString());
    working.SetSizeInPixels(width, height);
    BeginUndoGroup(Formatted(12387, u"Customize Presentation Aspect \"%s\"", oldName).GetString());
    // The content stays centred on both axes, whichever side changed.
    ReplaceAspect(working, oldSize);
    EndUndoGroup();
    FillDisplayAspectList();
    m_document.ApplyStageSize(true);
    return true;
}

void KVAppThemeDoc::OnCustomizeAspectRatio()
{
    const KVPresentationAspect* current = CurrentAspect();
    if (!current || !m_document.GetPresentation())
        return;
    const KVPoint size = current->GetSizeInPixels();
    KVAppDialogEditAspect dialog({Q(current->GetName()), size.x, size.y}, MainFrame());
    if (kvp::RunModal(dialog) != QDialog::Accepted)
        return;
    CustomizeAspect(dialog.GetAspect().name, dialog.GetAspect().width, dialog.GetAspect().height);
}

bool KVAppThemeDoc::OnDefaultAspectRatio(int index)
{
    KVOAssetTheme* theme = m_document.GetTheme();
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!theme || !presentation)
        return false;
    const std::vector<KVPresentationAspect*> aspects = Items<KVPresentationAspect>(theme->GetAspects());
    if (index < 0 || index >= static_cast<int>(aspects.size()))
        return false;
    KVPresentationAspect* next = aspects[static_cast<size_t>(index)];
    KVPresentationAspect* old = theme->GetDefaultAspect();
    if (next == old)
        return false;
    CommandProgress progress(*this);
    const KVPresentationAspect* current = CurrentAspect();
    const KVPoint oldSize = current ? current->GetSizeInPixels() : next->GetSizeInPixels();
    BeginUndoGroup(Formatted(12383, u"Change Default Aspect From \"%s\"  to \"%s\"",
                             old ? old->GetName() : KVString(), next->GetName())
                       .GetString());
    theme->SetDefaultAspect(next);
    ReplaceAspect(*next, oldSize);
    EndUndoGroup();
    progress.Snapshots();
    m_document.ApplyStageSize(true);
    return true;
}

void KVAppThemeDoc::OnAddAspectRatio()
{
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme)
        return;
    KVString name;
    if (!name.LoadString(1620))
        name = u"New Aspect";
    KVAppDialogEditAspect dialog({Q(name), 800, 600}, MainFrame());
    if (kvp::RunModal(dialog) != QDialog::Accepted)
        return;
    AddAspect(dialog.GetAspect().name, dialog.GetAspect().width, dialog.GetAspect().height);
}

KVPresentationAspect* KVAppThemeDoc::AddAspect(const QString& name, int width, int height)
{
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme)
        return nullptr;
    CommandProgress progress(*this);
    auto* aspect = new KVPresentationAspect;
    aspect->EnableUndo();
    KVRef<KVPresentationAspect> hold(aspect);
    aspect->SetName(KVString::FromUtf8(name.toStdString()).GetString());
    aspect->SetSizeInPixels(width, height);
    BeginUndoGroup(Formatted(12380, u"Add Aspect \"%s\"", aspect->GetName()).GetString());
    theme->GetAspects().InsertAfter(nullptr, aspect);
    EndUndoGroup();
    FillAspectLists();
    FillDisplayAspectList();
    return aspect;
}

void KVAppThemeDoc::OnEditAspectRatio()
{
    KVOAssetTheme* theme = m_document.GetTheme();
    KVPresentationAspect* aspect = theme ? theme->GetDefaultAspect() : nullptr;
    if (!aspect || !m_document.GetPresentation())
        return;
    const KVPoint size = aspect->GetSizeInPixels();
    KVAppDialogEditAspect dialog({Q(aspect->GetName()), size.x, size.y}, MainFrame());
    if (kvp::RunModal(dialog) != QDialog::Accepted)
        return;
    CommandProgress progress(*this);
    const KVPresentationAspect* current = CurrentAspect();
    const KVPoint oldSize = current ? current->GetSizeInPixels() : size;
    BeginUndoGroup(Formatted(12381, u"Edit Aspect \"%s\"", aspect->GetName()).GetString());
    aspect->SetName(KVString::FromUtf8(dialog.GetAspect().name.toStdString()).GetString());
    aspect->SetSizeInPixels(dialog.GetAspect().width, dialog.GetAspect().height);
    ReplaceAspect(*aspect, oldSize);
    EndUndoGroup();
    progress.Snapshots();
    m_document.ApplyStageSize(true);
    FillAspectLists();
}

void KVAppThemeDoc::OnDeleteAspectRatio()
{
    KVOAssetTheme* theme = m_document.GetTheme();
    KVPresentationAspect* aspect = theme ? theme->GetDefaultAspect() : nullptr;
    if (!aspect)
        return;
    CommandProgress progress(*this);
    BeginUndoGroup(Formatted(12382, u"Delete Aspect \"%s\"", aspect->GetName()).GetString());
    theme->DeleteDefaultAspect();
    EndUndoGroup();
    FillAspectLists();
}

bool KVAppThemeDoc::OnVariationAspect(int index)
{
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme || !m_document.GetPresentation())
        return false;
    const std::vector<KVPresentationAspect*> aspects = Items<KVPresentationAspect>(theme->GetAspects());
    if (index < 0 || index >= static_cast<int>(aspects.size()))
        return false;
    CommandProgress progress(*this);
    const KVPresentationAspect& next = *aspects[static_cast<size_t>(index)];
    const KVPresentationAspect* old = CurrentAspect();
    const KVPoint oldSize = old ? old->GetSizeInPixels() : next.GetSizeInPixels();
    BeginUndoGroup(Formatted(12383, u"Change Default Aspect From \"%s\"  to \"%s\"",
                             old ? old->GetName() : KVString(), next.GetName())
                       .GetString());
    ReplaceAspect(next, oldSize);
    EndUndoGroup();
    progress.Snapshots();
    m_document.ApplyStageSize(true);
    return true;
}

KVPresentationLayout* KVAppThemeDoc::AddVariation(const KVString& name)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return nullptr;
    CommandProgress progress(*this);
    KVPresentationAspect remembered;
    if (const KVPresentationAspect* current = CurrentAspect())
        remembered.Copy(*current);
    BeginUndoGroup(Formatted(12410, u"Add Variation \"%s\"", name).GetString());
    KVPresentationLayout* layout = presentation->AddAct();
    if (layout)
        layout->SetName(name.GetString());
    EndUndoGroup();
    if (!layout)
        return nullptr;
    layout->SetAspect(remembered);
    presentation->SetPresentationLayout(layout);
    FillVariationList();
    progress.Snapshots();
    m_document.ApplyStageSize(true);
    return layout;
}

void KVAppThemeDoc::DeleteVariation()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    KVPresentationLayout* layout = presentation ? presentation->GetPresentationLayout() : nullptr;
    if (!layout)
        return;
    CommandProgress progress(*this);
    KVRef<KVPresentationLayout> hold(layout);
    BeginUndoGroup(Formatted(12412, u"Delete Variation \"%s\"", layout->GetName()).GetString());
    presentation->RemoveLayout(layout);
    EndUndoGroup();
    SetCurrentVariation(0);
}

int KVAppThemeDoc::GetPresentationLayoutIndex() const
{
    const KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return -1;
    const KVPresentationLayoutList& list = *presentation->GetLayoutList();
    const int index = list.GetIndexOf(presentation->GetPresentationLayout());
    return index >= 0 ? index : list.GetCount();
}

void KVAppThemeDoc::SetCurrentVariation(int index)
{
    kvp::WaitCursor wait;
    KVOAssetTheme* theme = m_document.GetTheme();
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!theme || !presentation || index < 0 || m_switchingVariation)
        return;
    m_switchingVariation = true;
    KVPresentationLayoutList& list = *presentation->GetLayoutList();
    KVPOSITION pos = list.FindIndex(index);
    auto* layout = pos ? dynamic_cast<KVPresentationLayout*>(list.GetAt(pos)) : nullptr;
    if (!layout) {
        m_switchingVariation = false;
        return;
    }
    if (KVPresentationRenderer* renderer = m_document.GetRenderer()) {
        renderer->ResetStage();
        renderer->SetBackgroundColor(layout->GetBackgroundColor(), true);
    }
    // The variation already current (a tour just opened) keeps the stop pictures it was saved
    // with: drawn again they could differ by a shade and the unchanged tour would save otherwise.
    const bool switched = presentation->GetPresentationLayout() != layout;
    presentation->SetPresentationLayout(layout);
    FillVariationList();
    FillAspectLists();
    m_document.ApplyStageSize(false);
    UpdateBackgroundColorButton();
    UpdateSceneNameEdit();
    KVPresentationRenderer* renderer = m_document.GetRenderer();
    if (!presentation->PlaybackShowsLayoutPoint()) {
        if (renderer)
            renderer->SetMediaPrefix(KVString());
        if (switched)
            presentation->InvalidateSnapshots(-1, true);
        UpdateActorSnapshots(-1);
    } else {
        if (renderer)
            renderer->SetMediaPrefix(theme->GetDefaultMediaPrefix());
        if (HasStageView()) {
            StopPlayback();
            const int mode = presentation->GetWorkspaceMode();
            if (mode == 11 || mode == 12)
                PlayFromBeginning();
            // Editing starts on the current point's first actor.
            if (mode == 11)
                SelectAction(presentation->FindPointAction(-1, KVString(u"KVAddActor"), true));
        }
    }
    UpdateLayoutPointPanes();
    m_document.UpdateSceneIndicator();
    UpdateActIndicator();
    m_switchingVariation = false;
}

void KVAppThemeDoc::UpdateLayoutPointPanes()
{
    const KVOAssetTheme* theme = m_document.GetTheme();
    const KVOPresentation* presentation = m_document.GetPresentation();
    if (!theme || !presentation || !m_frame || !m_tabView || !m_tabView->IsReady() ||
        (m_document.GetStateFlags() & kStateOpening) || !presentation->ShowsLayoutPoint())
        return;
    const int mode = presentation->GetWorkspaceMode();
    bool preview = false;
    bool mediaOrder = false;
    if (mode == 11 || mode == 12) {
        const KVPresentationLayout* layout = presentation->GetPresentationLayout();
        preview = layout && layout->GetChildCount() > 2;
        mediaOrder = mode == 11 && presentation->PlaybackShowsLayoutPoint() && (theme->GetThemeFlags() & 0x4) != 0;
    }
    m_frame->GetPane(KVAppThemeFrame::kCurrentPage)->setVisible(preview);
    m_frame->GetPane(KVAppThemeFrame::kTourMedia)->setVisible(mediaOrder);
}

void KVAppThemeDoc::FillDisplayAspectList()
{
    KVAppRibbonComboBox* list = List(kDisplayAspect);
    const KVOAssetTheme* theme = m_document.GetTheme();
    if (!list || !theme)
        return;
    list->RemoveAllItems();
    const KVPresentationAspect* current = CurrentAspect();
    int selected = -1;
    int index = 0;
    for (const KVPresentationAspect* aspect : Items<KVPresentationAspect>(theme->GetAspects())) {
        list->AddItem(Q(aspect->GetName()));
        if (current && selected < 0 && Matches(*aspect, *current))
            selected = index;
        ++index;
    }
    if (current && selected < 0) {
        list->AddItem(Q(Formatted(1606, u"%s (Custom)", current->GetName())));
        selected = index;
    }
    list->SelectItem(selected);
}

void KVAppThemeDoc::FillAspectLists()
{
    const KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme)
        return;
    const std::vector<KVPresentationAspect*> aspects = Items<KVPresentationAspect>(theme->GetAspects());
    const KVPresentationAspect* current = CurrentAspect();
    auto fill = [&](uint32_t id, const KVPresentationAspect* wanted) {
        KVAppRibbonComboBox* list = List(id);
        if (!list)
            return;
        list->RemoveAllItems();
        int selected = 0;
        for (size_t i = 0; i < aspects.size(); ++i) {
            list->AddItem(Q(aspects[i]->GetName()));
            if (wanted && Matches(*aspects[i], *wanted) && selected == 0)
                selected = static_cast<int>(i);
        }
        list->SelectItem(aspects.empty() ? -1 : selected);
    };
    fill(kDefaultAspect, theme->GetDefaultAspect());
    fill(kVariationAspect, current);
}

void KVAppThemeDoc::FillVariationList()
{
    KVAppRibbonComboBox* list = List(kCurrentVariation);
    const KVOPresentation* presentation = m_document.GetPresentation();
    if (!list || !m_document.GetTheme() || !presentation)
        return;
    list->RemoveAllItems();
    int selected = 0;
    int index = 0;
    for (const KVPresentationLayout* layout : Items<KVPresentationLayout>(*presentation->GetLayoutList())) {
        list->AddItem(Q(layout->GetName()));
        if (layout == presentation->GetPresentationLayout())
            selected = index;
        ++index;
    }
    list->SelectItem(index == 0 ? -1 : selected);
    StagePresentationChanged();
}
