// Menus read from the program's resources.
#include "app/KVAppMenuResource.h"

#include <QAction>
#include <charconv>

#include "core/util/KVModule.h"
#include "platform/ui/CommandActions.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/CommandUI.h"

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Takes the quoted text at the front; false when the text does not start with a quoted string.
bool TakeQuoted(std::string_view& text, std::string& out)
{
    text = Trim(text);
    if (text.size() < 2 || text.front() != '"')
        return false;
    const size_t end = text.find('"', 1);
    if (end == std::string_view::npos)
        return false;
    out = std::string(text.substr(1, end - 1));
    text.remove_prefix(end + 1);
    return true;
}

} // namespace

std::optional<KVAppMenuResource> KVAppMenuResource::Parse(std::string_view text)
{
    KVAppMenuResource menu;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.substr(0, 5) == "POPUP") {
            line.remove_prefix(5);
            Popup popup;
            if (!TakeQuoted(line, popup.title) || !Trim(line).empty())
                return std::nullopt;
            menu.m_popups.push_back(std::move(popup));
            continue;
        }
        if (menu.m_popups.empty())
            return std::nullopt;
        std::vector<Item>& items = menu.m_popups.back().items;
        if (line == "SEPARATOR") {
            items.push_back({});
            continue;
        }
        Item item;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), item.id);
        if (error != std::errc() || item.id == 0)
            return std::nullopt;
        line.remove_prefix(static_cast<size_t>(rest - line.data()));
        if (!TakeQuoted(line, item.label) || item.label.empty())
            return std::nullopt;
        if (!Trim(line).empty() && !TakeQuoted(line, item.shortcut))
            return std::nullopt;
        if (!Trim(line).empty())
            return std::nullopt;
        items.push_back(std::move(item));
    }
    if (menu.m_popups.empty())
        return std::nullopt;
    return menu;
}

std::optional<KVAppMenuResource> KVAppMenuResource::Load(uint16_t id)
{
    const std::span<const unsigned char> bytes = LoadResourceData(GetInstanceHandle(), u"MENU", id);
    if (bytes.empty())
        return std::nullopt;
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::unique_ptr<QMenu> KVAppMenuResource::MakeMenu(size_t popup, QWidget* parent,
                                                   const std::function<void(QMenu&, QAction&, uint32_t)>& connect) const
{
    if (popup >= m_popups.size())
        return nullptr;
    auto menu = std::make_unique<QMenu>(QString::fromStdString(m_popups[popup].title), parent);
    for (const Item& item : m_popups[popup].items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QString text = QString::fromStdString(item.label);
        if (!item.shortcut.empty())
            text += u'\t' + QString::fromStdString(item.shortcut);
        QAction* action = menu->addAction(text);
        action->setData(item.id);
        connect(*menu, *action, item.id);
    }
    return menu;
}

std::unique_ptr<QMenu> KVAppMenuResource::Build(kvp::CommandActions& commands, size_t popup, QWidget* parent) const
{
    // Items of their own (menus name one command differently); the command's shared action
    // runs each.
    auto menu = MakeMenu(popup, parent, [&commands](QMenu&, QAction& action, uint32_t id) {
        QObject::connect(&action, &QAction::triggered, commands.Action(id), &QAction::trigger);
    });
    if (menu)
        commands.WatchMenu(*menu);
    return menu;
}

std::unique_ptr<QMenu> KVAppMenuResource::BuildFor(kvp::CommandTarget& target, size_t popup, QWidget* parent) const
{
    auto menu = MakeMenu(popup, parent, [&target](QMenu& owner, QAction& action, uint32_t id) {
        QObject::connect(&action, &QAction::triggered, &owner, [&target, id] { target.RouteCommand(id); });
    });
    if (!menu)
        return nullptr;
    QMenu* shown = menu.get();
    QObject::connect(shown, &QMenu::aboutToShow, shown, [shown, &target] {
        for (QAction* action : shown->actions()) {
            if (action->isSeparator())
                continue;
            kvp::CommandUI state;
            state.id = action->data().toUInt();
            target.RouteUpdate(state);
            action->setEnabled(state.enabled.value_or(true));
            if (state.checked) {
                action->setCheckable(true);
                action->setChecked(*state.checked);
            }
        }
    });
    return menu;
}
