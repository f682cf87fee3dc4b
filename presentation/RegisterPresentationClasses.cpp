// Registration of the presentation model's stored classes.
#include "presentation/RegisterPresentationClasses.h"

#include "swf/RegisterEngineClasses.h"

void RegisterModelClasses()
{
    RegisterEngineClasses();
    RegisterPresentationClasses();
    RegisterAssetClasses();
}

void RegisterPresentationClasses()
{
}
