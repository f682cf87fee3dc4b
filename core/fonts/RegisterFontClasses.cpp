// The one list of the stored font classes.
#include "core/fonts/RegisterFontClasses.h"

#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVNamedObject.h"

void RegisterFontClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVNamedObject));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVFont));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVFontFamily));
}
