// The main frame's answers to the stage view: ribbon sliders, edits and key tips found by command
// id, the beep, optional warnings, the timeline's selection and the windows playback switches off.
#include <QApplication>
#include <QDockWidget>
#include <QPalette>

#include "app/KVAppGradients.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppVisualManager.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "document/model/KVPresentationDocument.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"

namespace {

constexpr uint32_t kTransformRotation = 25003;
constexpr uint32_t kWarningCaption = 22003;

QString ToQ(const KVString& text)
{
    return QString::fromStdU16String(std::u16string(text.GetString(), static_cast<size_t>(text.GetLength())));
}

KVString FromQ(const QString& text)
{
    return KVString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}

bool InShownCategory(const KVAppRibbonElement& element)
{
    const KVAppRibbonPanel* panel = element.GetParentPanel();
    return panel && panel->GetCategory() && panel->GetCategory()->IsVisible();
}

// Every element of the bar's categories with the command id and kind (a contextual category may
// repeat another's control).
template <typename T>
std::vector<T*> ElementsOf(const KVAppRibbonBar* bar, uint32_t commandId, KVAppRibbonElement::Kind kind)
{
    std::vector<T*> found;
    if (!bar)
        return found;
    for (int c = 0; c < bar->GetCategoryCount(); ++c) {
        const KVAppRibbonCategory& category = *bar->GetCategory(c);
        for (int p = 0; p < category.GetPanelCount(); ++p) {
            const KVAppRibbonPanel& panel = *category.GetPanel(p);
            for (int e = 0; e < panel.GetCount(); ++e) {
                KVAppRibbonElement* element = panel.GetElement(e);
                if (element->GetCommandId() == commandId && element->GetKind() == kind)
                    if (T* typed = dynamic_cast<T*>(element))
                        found.push_back(typed);
            }
        }
    }
    return found;
}

// The one the user sees: the first in a shown category, else the first of all.
template <typename T>
T* ShownElement(const std::vector<T*>& elements)
{
    for (T* element : elements)
        if (InShownCategory(*element))
            return element;
    return elements.empty() ? nullptr : elements.front();
}

} // namespace

void KVAppMainFrame::SetRotationSlider(int32_t degrees)
{
    SetRibbonValue(kTransformRotation, degrees);
}

void KVAppMainFrame::SetRibbonValue(uint32_t commandId, int32_t value)
{
    for (KVAppRibbonSlider* slider : ElementsOf<KVAppRibbonSlider>(m_ribbon, commandId, KVAppRibbonElement::Kind::Slider))
        slider->SetPos(value);
}

void KVAppMainFrame::SetRibbonText(uint32_t commandId, const KVString& text)
{
    for (KVAppRibbonEdit* edit : ElementsOf<KVAppRibbonEdit>(m_ribbon, commandId, KVAppRibbonElement::Kind::Edit))
        edit->SetEditText(ToQ(text));
}

bool KVAppMainFrame::GetRibbonSlider(uint32_t commandId, int32_t& value, bool& thumbHeld)
{
    KVAppRibbonSlider* slider =
        ShownElement(ElementsOf<KVAppRibbonSlider>(m_ribbon, commandId, KVAppRibbonElement::Kind::Slider));
    if (!slider)
        return false;
    value = slider->GetPos();
    thumbHeld = slider->IsThumbHeld();
    return true;
}

bool KVAppMainFrame::GetRibbonText(uint32_t commandId, KVString& text)
{
    KVAppRibbonEdit* edit = ShownElement(ElementsOf<KVAppRibbonEdit>(m_ribbon, commandId, KVAppRibbonElement::Kind::Edit));
    if (!edit)
        return false;
    text = FromQ(edit->GetEditText());
    return true;
}

KVString KVAppMainFrame::GetRibbonKeyTip(uint32_t commandId)
{
    KVAppRibbonElement* element = m_ribbon ? m_ribbon->FindElement(commandId) : nullptr;
    if (!element || !InShownCategory(*element))
        return {};
    return FromQ(element->GetKeyTip());
}

void KVAppMainFrame::Beep()
{
    QApplication::beep();
}

namespace {

KVAppTimeline* TimelineOf(QWidget* documentFrame)
{
    auto* frame = dynamic_cast<KVAppThemeFrame*>(documentFrame);
    QDockWidget* pane = frame ? frame->GetPane(KVAppThemeFrame::kSequencer) : nullptr;
    auto* toolbar = pane ? dynamic_cast<KVAppTimelineToolbar*>(pane->widget()) : nullptr;
    return toolbar ? &toolbar->GetTimeline() : nullptr;
}

} // namespace

void KVAppMainFrame::TimelineSelectActor(int32_t actorId)
{
    if (KVAppTimeline* timeline = TimelineOf(m_app.GetDocumentFrame()))
        timeline->SetSelectedActor(actorId);
}

void KVAppMainFrame::TimelineSelectAction(KVPresentationPointAction* action)
{
    // The timeline does not hand the selection back to the stage.
    if (KVAppTimeline* timeline = TimelineOf(m_app.GetDocumentFrame()))
        timeline->SelectAction(action, false);
}

void KVAppMainFrame::ShowWarning(uint32_t textId, uint32_t warningBit)
{
    ShowWarningMessageById(textId, m_app.GetWarningFlags(), warningBit, kWarningCaption, KVAppMessageBox::kOk,
                           KVAppMessageBox::kIconAsterisk);
}

void KVAppMainFrame::RunIdleUpdate()
{
    GetCommands().UpdateAll();
}

void KVAppMainFrame::ResetStageZoom()
{
    auto* tour = dynamic_cast<KVAppThemeDoc*>(m_openDocument);
    if (!tour || tour->GetDocument().GetStageZoom() == 100)
        return;
    tour->GetDocument().SetStageZoom(100);
    tour->RelayoutTabView();
}

void KVAppMainFrame::SetPlaybackWindowsEnabled(bool enabled)
{
    auto* frame = dynamic_cast<KVAppThemeFrame*>(m_app.GetDocumentFrame());
    if (!frame)
        return;
    if (QDockWidget* stops = frame->GetPane(KVAppThemeFrame::kCurrentPage); stops && stops->widget())
        stops->widget()->setEnabled(enabled);
    if (QDockWidget* sequencer = frame->GetPane(KVAppThemeFrame::kSequencer); sequencer && sequencer->widget()) {
        if (KVAppTimeline* timeline = TimelineOf(frame))
            timeline->setEnabled(enabled);
        sequencer->widget()->update();
    }
}

QColor KVAppMainFrame::GetStageColor() const
{
    if (auto* manager = dynamic_cast<const KVAppVisualManager*>(&m_app.GetLooks().Get()))
        return ColorFromRef(manager->GetFaceColor());
    return QColor(0x6B, 0x73, 0x7F);
}
