// Command actions: routing on trigger, update handlers at idle and before menus open.
#include "platform/ui/CommandActions.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "platform/ui/CommandTarget.h"

namespace kvp {

CommandActions::CommandActions(CommandTarget& root, QObject* owner)
    : m_root(root), m_owner(owner), m_idle(new QTimer(owner))
{
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    QObject::connect(m_idle, &QTimer::timeout, m_owner, [this] { UpdateAll(); });
}

CommandActions::~CommandActions() = default;

QAction* CommandActions::Find(uint32_t id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CommandActions::Action(uint32_t id, const std::string& label, const std::string& prompt)
{
    QAction* action = Find(id);
    if (!action) {
        action = new QAction(m_owner);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, m_owner, [this, id] {
            m_root.RouteCommand(id);
            UpdateAtIdle();
        });
        m_actions[id] = action;
    }
    if (!label.empty())
        action->setText(QString::fromStdString(label));
    if (!prompt.empty()) {
        const QString text = QString::fromStdString(prompt);
        const qsizetype split = text.indexOf(u'\n');
        action->setStatusTip(split < 0 ? text : text.left(split));
        if (split >= 0)
            action->setToolTip(text.mid(split + 1));
    }
    return action;
}

QAction* CommandActions::AddToMenu(QMenu& menu, uint32_t id, const std::string& label, const std::string& prompt)
{
    QAction* action = Action(id, label, prompt);
    menu.addAction(action);
    WatchMenu(menu);
    return action;
}

void CommandActions::WatchMenu(QMenu& menu)
{
    if (menu.property("kvWatched").toBool())
        return;
    menu.setProperty("kvWatched", true);
    QMenu* watched = &menu;
    QObject::connect(watched, &QMenu::aboutToShow, m_owner, [this, watched] {
        for (QAction* action : watched->actions())
            if (action->data().isValid() && !action->menu())
                Apply(*action, action->data().toUInt());
    });
}

void CommandActions::UpdateAll()
{
    for (auto& [id, action] : m_actions)
        Apply(*action, id);
    if (m_idleHook)
        m_idleHook();
}

void CommandActions::UpdateAtIdle()
{
    if (!m_idle->isActive())
        m_idle->start();
}

void CommandActions::Apply(QAction& action, uint32_t id)
{
    CommandUI state;
    state.id = id;
    m_root.RouteUpdate(state);
    action.setEnabled(state.enabled.value_or(false));
    if (state.radio || state.checked) {
        action.setCheckable(true);
        action.setChecked(state.radio ? *state.radio : *state.checked);
    }
    if (state.text)
        action.setText(QString::fromStdString(*state.text));
}

} // namespace kvp
