// Command handlers and their routing from frame to view to document.
#include "platform/ui/CommandTarget.h"

namespace kvp {
namespace {
// A route that loops back on itself must not recurse for ever.
constexpr int kMaxRouteDepth = 16;
} // namespace

void CommandTarget::OnCommandRange(uint32_t first, uint32_t last, Handler handler)
{
    m_handlers.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler)
{
    m_updates.push_back({first, last, std::move(handler)});
}

const CommandTarget::Handler* CommandTarget::FindHandler(uint32_t id) const
{
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
        if (id >= it->first && id <= it->last)
            return &it->function;
    return nullptr;
}

const CommandTarget::UpdateHandler* CommandTarget::FindUpdate(uint32_t id) const
{
    for (auto it = m_updates.rbegin(); it != m_updates.rend(); ++it)
        if (id >= it->first && id <= it->last)
            return &it->function;
    return nullptr;
}

bool CommandTarget::RouteCommand(uint32_t id)
{
    return RouteCommand(id, 0);
}

bool CommandTarget::RouteCommand(uint32_t id, int depth)
{
    if (const Handler* handler = FindHandler(id)) {
        // The handler may replace the table (a view closing itself): run a copy.
        Handler run = *handler;
        run(id);
        return true;
    }
    if (depth >= kMaxRouteDepth)
        return false;
    for (CommandTarget* next : RouteTargets())
        if (next && next != this && next->RouteCommand(id, depth + 1))
            return true;
    return false;
}

void CommandTarget::RouteUpdate(CommandUI& state)
{
    bool hasHandler = false;
    const bool answered = RouteUpdate(state, hasHandler, 0);
    // An update handler that only sets the check mark or text leaves the command enabled when
    // somebody handles it.
    if (!state.enabled)
        state.enabled = answered ? HasHandler(state.id, 0) : hasHandler;
}

bool CommandTarget::HasHandler(uint32_t id, int depth)
{
    if (FindHandler(id))
        return true;
    if (depth >= kMaxRouteDepth)
        return false;
    for (CommandTarget* next : RouteTargets())
        if (next && next != this && next->HasHandler(id, depth + 1))
            return true;
    return false;
}

bool CommandTarget::RouteUpdate(CommandUI& state, bool& hasHandler, int depth)
{
    if (const UpdateHandler* update = FindUpdate(state.id)) {
        UpdateHandler run = *update;
        run(state);
        if (state.handled)
            return true;
    }
    if (FindHandler(state.id))
        hasHandler = true;
    if (depth >= kMaxRouteDepth)
        return false;
    for (CommandTarget* next : RouteTargets())
        if (next && next != this && next->RouteUpdate(state, hasHandler, depth + 1))
            return true;
    return false;
}

} // namespace kvp
