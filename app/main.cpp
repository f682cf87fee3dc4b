// Entry point of OstrandWalk. The application shell is not built yet: the program enters its
// classes in the registry, reports what it holds and exits.
#include <cstdio>

#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"
#include "swf/RegisterEngineClasses.h"

int main()
{
    SetInstanceHandle(&OstrandWalkResources());
    RegisterCoreClasses();
    RegisterEngineClasses();
    std::printf("Ostrand Walk: %zu stored classes registered; the application window is not built yet.\n",
                GetClassRegistry().GetCount());
    return 0;
}
