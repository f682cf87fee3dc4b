// The one list of the core library's stored classes, entered in the class registry at start-up.
#include "core/color/KVColor.h"
#include "core/object/KVObject.h"
#include "core/object/KVUniqueID.h"

void RegisterCoreClasses()
{
    RegisterColorClasses();
    RegisterUniqueIdClasses();
}
