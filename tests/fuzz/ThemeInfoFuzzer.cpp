// Fuzzes the theme information record reader, as the catalogue scan and tour opening read it.
#include <cstddef>
#include <cstdint>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "document/settings/KVThemeInfoRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterCoreClasses(), true);
    (void)registered;
    KVMemoryFile file(const_cast<uint8_t*>(data), size, false, 0);
    KVArchive ar(&file, KVArchive::modeLoad);
    try {
        KVThemeInfoRecord record;
        record.Read(ar);
        KVString idText;
        record.themeId.Format(&idText);
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    return 0;
}
