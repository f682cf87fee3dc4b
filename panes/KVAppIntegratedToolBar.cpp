// A toolbar inside a pane: buttons follow the owner's command states; run-time tooltips.
#include "panes/KVAppIntegratedToolBar.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>

#include "core/util/KVModule.h"

namespace {

QString ToQString(const KVString& text)
{
    return QString::fromStdU16String(std::u16string(text.View()));
}

// "description\nlabel": the part after the first line feed, and the part before it.
bool SplitPrompt(const KVString& prompt, KVString& label, KVString& description)
{
    const std::u16string_view view = prompt.View();
    const size_t feed = view.find(u'\n');
    if (feed == std::u16string_view::npos)
        return false;
    description = KVString(view.data(), static_cast<int>(feed));
    label = KVString(view.data() + feed + 1, static_cast<int>(view.size() - feed - 1));
    return true;
}

} // namespace

KVAppIntegratedToolBar::KVAppIntegratedToolBar(QWidget* parent) : QToolBar(parent)
{
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
}

void KVAppIntegratedToolBar::SetOwner(StateQuery query, Runner runner)
{
    m_query = std::move(query);
    m_runner = std::move(runner);
}

QAction* KVAppIntegratedToolBar::AddCommand(uint32_t id, const KVString& prompt)
{
    KVString label;
    KVString description;
    if (!SplitPrompt(prompt, label, description))
        label = prompt;
    QAction* action = addAction(ToQString(label));
    action->setData(static_cast<uint>(id));
    action->setToolTip(ToQString(label));
    action->setStatusTip(ToQString(description));
    QObject::connect(action, &QAction::triggered, this, [this, id] {
        if (m_runner)
            m_runner(id);
        UpdateCommandUI(true);
    });
    m_actions[id] = action;
    m_prompts[id] = prompt;
    return action;
}

QAction* KVAppIntegratedToolBar::FindCommand(uint32_t id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

bool KVAppIntegratedToolBar::SetButtonPictures(uint32_t resource, int side)
{
    const auto bytes = LoadResourceData(FindResourceHandle(resource, u"PNG"), u"PNG", resource);
    QImage strip;
    if (bytes.empty() || !strip.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG") || side <= 0)
        return false;
    int index = 0;
    for (QAction* action : actions()) {
        if (action->isSeparator() || !action->data().isValid())
            continue;
        if ((index + 1) * side <= strip.width())
            action->setIcon(QIcon(QPixmap::fromImage(strip.copy(index * side, 0, side, std::min(side, strip.height())))));
        ++index;
    }
    setIconSize(QSize(side, side));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    return true;
}

void KVAppIntegratedToolBar::UpdateCommandUI(bool disableWithoutHandler)
{
    for (auto& [id, action] : m_actions) {
        if (id == 0 || id >= 0xFF00)
            continue;
        CommandState state;
        if (m_query && m_query(id, state)) {
            action->setEnabled(state.enabled);
            action->setCheckable(true);
            action->setChecked(state.check != 0);
        } else if (disableWithoutHandler) {
            action->setEnabled(false);
        }
    }
}

void KVAppIntegratedToolBar::SetPreviewActionText(const KVString* text)
{
    if (text)
        m_tooltips[kPreviewNextCustomAction] = *text;
    else
        m_tooltips.erase(kPreviewNextCustomAction);
    if (QAction* action = FindCommand(kPreviewNextCustomAction))
        action->setToolTip(ToQString(GetTooltip(kPreviewNextCustomAction)));
}

KVString KVAppIntegratedToolBar::GetTooltip(uint32_t id, KVString* description) const
{
    KVString label;
    KVString text;
    if (const auto it = m_tooltips.find(id); it != m_tooltips.end()) {
        // A run-time text without a line feed gives no tooltip.
        if (!SplitPrompt(it->second, label, text))
            return KVString();
    } else if (const auto prompt = m_prompts.find(id); prompt != m_prompts.end()) {
        if (!SplitPrompt(prompt->second, label, text))
            label = prompt->second;
    }
    if (description)
        *description = text;
    return label;
}
