// Finding the player's services behind a runtime's host.
#include "script/library/KVActionPlayerServices.h"

#include "script/interpreter/KVActionRuntime.h"

KVActionPlayerServices& GetPlayerServices(KVActionRuntime& runtime)
{
    static KVActionPlayerServices quiet; // stateless: every answer is a default
    auto* services = dynamic_cast<KVActionPlayerServices*>(&runtime.GetHost());
    return services ? *services : quiet;
}
