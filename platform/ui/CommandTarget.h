// An object that answers command ids: handlers and update handlers by id or id range.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/CommandUI.h"

namespace kvp {

class CommandTarget {
public:
    using Handler = std::function<void(uint32_t id)>;
    using UpdateHandler = std::function<void(CommandUI& state)>;

    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;
    virtual ~CommandTarget() = default;

    // Ranges are inclusive; a later entry for the same id wins.
    void OnCommand(uint32_t id, Handler handler) { OnCommandRange(id, id, std::move(handler)); }
    void OnCommandRange(uint32_t first, uint32_t last, Handler handler);
    void OnUpdate(uint32_t id, UpdateHandler handler) { OnUpdateRange(id, id, std::move(handler)); }
    void OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler);

    // The next targets a command goes to when this one has no handler (the frame asks its active
    // view, the view its document). Null entries are skipped.
    virtual std::vector<CommandTarget*> RouteTargets() { return {}; }

    // Runs the handler of the id here or along the route; false when nobody has one.
    bool RouteCommand(uint32_t id);
    // Runs the update handlers of the id along the route until one answers. A command that has a
    // handler but no update handler counts as enabled; one without any is disabled.
    void RouteUpdate(CommandUI& state);

private:
    template <typename F>
    struct Entry {
        uint32_t first;
        uint32_t last;
        F function;
    };
    const Handler* FindHandler(uint32_t id) const;
    const UpdateHandler* FindUpdate(uint32_t id) const;
    bool RouteCommand(uint32_t id, int depth);
    bool HasHandler(uint32_t id, int depth);
    bool RouteUpdate(CommandUI& state, bool& hasHandler, int depth);

    std::vector<Entry<Handler>> m_handlers;
    std::vector<Entry<UpdateHandler>> m_updates;
};

} // namespace kvp
