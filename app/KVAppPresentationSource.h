// What the shell asks of the open tour document: the operating mode of its presentation and its
// activation. The document class implements it beside its document base.
#pragma once

#include <cstdint>
#include <optional>

class KVAppPresentationSource {
public:
    virtual ~KVAppPresentationSource() = default;
    // The presentation's operating mode (10 theme selection, 11 editing, 12 publishing, ...);
    // nothing when the document has no presentation.
    virtual std::optional<int> GetPresentationMode() const = 0;
    // The document became the active one: its panes, undo stacks and listeners bind to it.
    virtual void OnDocumentActivated() {}
    // Another tour is about to load beside this one: its panes, undo stacks and listeners let go.
    virtual void OnDocumentDeactivated() {}
    // Its frame takes the docking layout and the ribbon of the presentation's operating mode.
    virtual void UpdateWorkspaceLayout() {}
    // The accelerator table the document's frame uses now (134 main, 5004 stage).
    virtual uint32_t GetDefaultAcceleratorId() const { return 134; }
};
