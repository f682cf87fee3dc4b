// The main frame's ribbon as the stage view reads and fills it.
#include "app/KVAppStageRibbon.h"

#include <QComboBox>
#include <QDateTime>

#include "app/KVAppTextMiniToolbar.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonDateTime.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "editor/KVAppThemeSampleView.h"

namespace {

using E = KVAppRibbonElement::Kind;
using K = KVStageRibbon::Kind;

QString ToQ(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}
KVString FromQ(const QString& text)
{
    return KVString::FromUtf8(text.toStdString());
}

} // namespace

KVAppStageRibbon::KVAppStageRibbon(KVAppRibbonBar& bar, kvp::CommandActions& commands) : m_bar(bar), m_commands(commands)
{
}

KVAppStageRibbon::~KVAppStageRibbon()
{
    // The views that still read this ribbon go back to none.
    for (const QPointer<KVAppThemeSampleView>& view : m_views)
        if (view && &view->GetRibbon() == this)
            view->SetRibbon(nullptr);
    delete m_miniToolbar.data();
}

void KVAppStageRibbon::Attach(KVAppThemeSampleView* view)
{
    if (!view || &view->GetRibbon() == this)
        return;
    std::erase_if(m_views, [](const QPointer<KVAppThemeSampleView>& v) { return v.isNull(); });
    m_views.emplace_back(view);
    view->SetRibbon(this);
}

KVAppRibbonElement* KVAppStageRibbon::FindShown(const std::function<bool(const KVAppRibbonElement&)>& accepts) const
{
    for (int c = 0; c < m_bar.GetCategoryCount(); ++c) {
        KVAppRibbonCategory* category = m_bar.GetCategory(c);
        if (!category->IsVisible())
            continue;
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            KVAppRibbonPanel* panel = category->GetPanel(p);
            for (int e = 0; e < panel->GetCount(); ++e)
                if (accepts(*panel->GetElement(e)))
                    return panel->GetElement(e);
        }
    }
    return nullptr;
}

KVAppRibbonElement* KVAppStageRibbon::Find(uint32_t id, bool visibleOnly) const
{
    if (KVAppRibbonElement* shown = FindShown([id](const KVAppRibbonElement& e) { return e.GetCommandId() == id; }))
        return shown;
    return visibleOnly ? nullptr : m_bar.FindElement(id);
}

uint32_t KVAppStageRibbon::FindByKeyTip(const KVString& keyTip)
{
    const QString wanted = QString::fromUtf16(keyTip.GetString(), keyTip.GetLength());
    const KVAppRibbonElement* found = FindShown([&wanted](const KVAppRibbonElement& e) { return e.GetKeyTip() == wanted; });
    return found ? found->GetCommandId() : 0;
}

KVStageRibbon::Kind KVAppStageRibbon::GetKind(uint32_t id, bool visibleOnly)
{
    const KVAppRibbonElement* element = Find(id, visibleOnly);
    if (!element)
        return K::kNone;
    switch (element->GetKind()) {
    case E::Button:
    case E::IconButton:
        return K::kButton;
    case E::CheckBox:
        return K::kCheckBox;
    case E::Edit:
        return K::kEdit;
    case E::ComboBox:
        return K::kComboBox;
    case E::FontComboBox:
        return K::kFontComboBox;
    case E::ColorButton:
        return K::kColorButton;
    case E::Slider:
        return K::kSlider;
    case E::Gallery:
        return K::kGallery;
    case E::DateTime:
        return K::kDateTime;
    default:
        return K::kOther;
    }
}

KVString KVAppStageRibbon::GetKeyTip(uint32_t id)
{
    const KVAppRibbonElement* element = Find(id, false);
    return element ? FromQ(element->GetKeyTip()) : KVString();
}

KVString KVAppStageRibbon::GetMenuKeyTip(uint32_t id)
{
    const KVAppRibbonElement* element = Find(id, false);
    return element ? FromQ(element->GetMenuKeyTip()) : KVString();
}

int32_t KVAppStageRibbon::GetSelectedIndex(uint32_t id)
{
    KVAppRibbonElement* element = Find(id, false);
    if (auto* combo = dynamic_cast<KVAppRibbonComboBox*>(element))
        return combo->GetCurSel();
    if (auto* gallery = dynamic_cast<KVAppRibbonGallery*>(element))
        return gallery->GetSelection();
    return -1;
}

void KVAppStageRibbon::SetSelectedIndex(uint32_t id, int32_t index)
{
    KVAppRibbonElement* element = Find(id, true);
    if (auto* combo = dynamic_cast<KVAppRibbonComboBox*>(element))
        combo->SelectItem(index);
    else if (auto* gallery = dynamic_cast<KVAppRibbonGallery*>(element))
        gallery->SetSelection(index);
}

KVString KVAppStageRibbon::GetText(uint32_t id)
{
    KVAppRibbonElement* element = Find(id, false);
    if (auto* combo = dynamic_cast<KVAppRibbonComboBox*>(element))
        return FromQ(combo->GetEditText());
    if (auto* edit = dynamic_cast<KVAppRibbonEdit*>(element))
        return FromQ(edit->GetEditText());
    return KVString();
}

void KVAppStageRibbon::SetText(uint32_t id, const KVString& text)
{
    KVAppRibbonElement* element = Find(id, true);
    const QString value = ToQ(text);
    if (auto* edit = dynamic_cast<KVAppRibbonEdit*>(element)) {
        edit->SetEditText(value);
        return;
    }
    auto* combo = dynamic_cast<KVAppRibbonComboBox*>(element);
    if (!combo)
        return;
    // The list item with the text, else the text in the edit part (nothing chosen).
    int found = -1;
    for (int i = 0; i < combo->GetCount() && found < 0; ++i)
        if (combo->GetItem(i).compare(value, Qt::CaseInsensitive) == 0)
            found = i;
    combo->SelectItem(found);
    if (found < 0)
        if (QComboBox* window = combo->GetComboWindow(); window && window->isEditable())
            window->setEditText(value);
}

std::vector<KVString> KVAppStageRibbon::GetListItems(uint32_t id)
{
    std::vector<KVString> items;
    if (auto* combo = dynamic_cast<KVAppRibbonComboBox*>(Find(id, false)))
        for (int i = 0; i < combo->GetCount(); ++i)
            items.push_back(FromQ(combo->GetItem(i)));
    return items;
}

uint32_t KVAppStageRibbon::GetColor(uint32_t id)
{
    auto* button = dynamic_cast<KVAppRibbonColorButton*>(Find(id, false));
    return button ? button->GetColor() : 0;
}

void KVAppStageRibbon::SetColor(uint32_t id, uint32_t colorRef)
{
    if (auto* button = dynamic_cast<KVAppRibbonColorButton*>(Find(id, true))) {
        button->SetColor(colorRef & 0xFFFFFF);
        m_bar.update();
    }
}

int32_t KVAppStageRibbon::GetSliderPosition(uint32_t id, bool& thumbPressed)
{
    auto* slider = dynamic_cast<KVAppRibbonSlider*>(Find(id, false));
    thumbPressed = slider && slider->IsThumbHeld();
    return slider ? slider->GetPos() : 0;
}

void KVAppStageRibbon::SetSliderPosition(uint32_t id, int32_t position)
{
    if (auto* slider = dynamic_cast<KVAppRibbonSlider*>(Find(id, true)))
        slider->SetPos(position);
}

bool KVAppStageRibbon::GetDateTime(uint32_t id, KVSystemTime& time)
{
    auto* control = dynamic_cast<KVAppRibbonDateTime*>(Find(id, false));
    if (!control || !control->GetTime().isValid())
        return false;
    // The calendar fields as the control shows them.
    const QDate date = control->GetTime().date();
    const QTime clock = control->GetTime().time();
    time.year = static_cast<uint16_t>(date.year());
    time.month = static_cast<uint16_t>(date.month());
    time.dayOfWeek = static_cast<uint16_t>(date.dayOfWeek() % 7);
    time.day = static_cast<uint16_t>(date.day());
    time.hour = static_cast<uint16_t>(clock.hour());
    time.minute = static_cast<uint16_t>(clock.minute());
    time.second = static_cast<uint16_t>(clock.second());
    time.milliseconds = static_cast<uint16_t>(clock.msec());
    return true;
}

void KVAppStageRibbon::SetDateTime(uint32_t id, const KVSystemTime& time)
{
    if (auto* control = dynamic_cast<KVAppRibbonDateTime*>(Find(id, true)))
        control->SetTime(QDateTime(QDate(time.year, time.month, time.day),
                                   QTime(time.hour, time.minute, time.second, time.milliseconds)));
}

KVAppTextMiniToolbar* KVAppStageRibbon::GetMiniToolbar() const
{
    return m_miniToolbar.data();
}

void KVAppStageRibbon::ShowMiniToolbar(const std::vector<uint32_t>& commands, const KVPoint& screenPoint)
{
    if (!m_miniToolbar)
        m_miniToolbar = new KVAppTextMiniToolbar(m_bar, m_commands);
    m_miniToolbar->Fill(commands);
    m_miniToolbar->ShowAt(QPoint(screenPoint.x, screenPoint.y));
}

void KVAppStageRibbon::HideMiniToolbar()
{
    if (m_miniToolbar)
        m_miniToolbar->hide();
}
