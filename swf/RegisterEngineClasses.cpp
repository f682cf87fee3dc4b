// The one list of the movie engine's areas whose classes enter the class registry at start-up.
#include "swf/RegisterEngineClasses.h"
#include "script/text/RegisterTextFormatClasses.h"

void RegisterEngineClasses()
{
    RegisterSWFModelClasses();
    RegisterTagClasses();
    RegisterBitmapClasses();
    RegisterShapeClasses();
    RegisterTextFormatClasses();
}
