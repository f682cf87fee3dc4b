// Registration of the theme asset model's stored classes.
#include "presentation/RegisterPresentationClasses.h"

void RegisterAssetClasses()
{
}
