// The one list of the core library's stored classes, entered in the class registry at start-up.
#include "core/object/KVObject.h"

void RegisterCoreClasses()
{
    // Each area registers its own classes; registering twice only maps the same ids again.
}
