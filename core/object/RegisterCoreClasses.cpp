// The one list of the core library's stored classes, entered in the class registry at start-up.
#include "core/collections/RegisterCollectionClasses.h"
#include "core/color/KVColor.h"
#include "core/file/KVStorageContents.h"
#include "core/fonts/RegisterFontClasses.h"
#include "core/object/KVObject.h"
#include "core/object/KVUniqueID.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/RegisterUndoClasses.h"

void RegisterCoreClasses()
{
    RegisterCollectionClasses();
    RegisterUndoClasses();
    RegisterStorageClasses();
    RegisterColorClasses();
    RegisterUniqueIdClasses();
    RegisterPixelClasses();
    RegisterFontClasses();
}
