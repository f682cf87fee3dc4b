// The stage ribbon's standard controls of the stage's tools.
#include "app/KVAppStageControls.h"

#include <vector>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "app/ribbon/KVAppRibbonSlider.h"

namespace {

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
std::vector<T*> ElementsOf(const KVAppRibbonBar& bar, uint32_t commandId, KVAppRibbonElement::Kind kind)
{
    std::vector<T*> found;
    for (int c = 0; c < bar.GetCategoryCount(); ++c) {
        const KVAppRibbonCategory& category = *bar.GetCategory(c);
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

KVAppStageControls::KVAppStageControls(KVAppRibbonBar& bar, kvp::CommandActions& commands)
    : KVAppStageRibbon(bar, commands), m_controlsBar(bar)
{
}

void KVAppStageControls::SetSliderPositions(uint32_t id, int32_t position)
{
    for (KVAppRibbonSlider* slider : ElementsOf<KVAppRibbonSlider>(m_controlsBar, id, KVAppRibbonElement::Kind::Slider))
        slider->SetPos(position);
}

void KVAppStageControls::SetEditTexts(uint32_t id, const KVString& text)
{
    for (KVAppRibbonEdit* edit : ElementsOf<KVAppRibbonEdit>(m_controlsBar, id, KVAppRibbonElement::Kind::Edit))
        edit->SetEditText(ToQ(text));
}

bool KVAppStageControls::GetShownSlider(uint32_t id, int32_t& position, bool& thumbHeld)
{
    KVAppRibbonSlider* slider =
        ShownElement(ElementsOf<KVAppRibbonSlider>(m_controlsBar, id, KVAppRibbonElement::Kind::Slider));
    if (!slider)
        return false;
    position = slider->GetPos();
    thumbHeld = slider->IsThumbHeld();
    return true;
}

bool KVAppStageControls::GetShownEditText(uint32_t id, KVString& text)
{
    KVAppRibbonEdit* edit = ShownElement(ElementsOf<KVAppRibbonEdit>(m_controlsBar, id, KVAppRibbonElement::Kind::Edit));
    if (!edit)
        return false;
    text = FromQ(edit->GetEditText());
    return true;
}

KVString KVAppStageControls::GetShownKeyTip(uint32_t id)
{
    KVAppRibbonElement* element = m_controlsBar.FindElement(id);
    if (!element || !InShownCategory(*element))
        return {};
    return FromQ(element->GetKeyTip());
}
