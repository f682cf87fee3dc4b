// A pane's context menu built from a menu resource.
#include "panes/KVPaneMenu.h"

#include "app/KVAppMenuResource.h"
#include "platform/ui/Cursors.h"

QMenu* BuildPaneMenu(uint16_t resourceId, QWidget* parent, const std::function<bool(uint32_t id)>& enabled,
                     std::function<void(uint32_t id)> run)
{
    const std::optional<KVAppMenuResource> resource = KVAppMenuResource::Load(resourceId);
    if (!resource || resource->GetPopups().empty())
        return nullptr;
    auto* menu = new QMenu(parent);
    for (const KVAppMenuResource::Item& item : resource->GetPopups().front().items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.label));
        action->setData(item.id);
        action->setEnabled(enabled(item.id));
        QObject::connect(action, &QAction::triggered, menu, [run, id = item.id] {
            kvp::WaitCursor wait;
            run(id);
        });
    }
    return menu;
}
