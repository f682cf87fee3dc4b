// libFuzzer target of the SWF reader: any bytes load as a movie, or fail cleanly.
// Seeds: corpus/fuzz_swf (written by fuzz_seeds); the fixture movies the test build writes into
// <build>/fixtures/swf make good further seeds.
#include <cstddef>
#include <cstdint>

#include "core/object/KVObject.h"
#include "core/undo/KVRef.h"
#include "swf/RegisterEngineClasses.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterCoreClasses();
    RegisterEngineClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> held = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    filter.LoadMemory(data, size, 0, nullptr, held.get(), root, false);
    return 0;
}
