// Stored classes of this area, entered in the class registry.
#include "swf/RegisterEngineClasses.h"

void RegisterSWFModelClasses()
{
}
