// The launcher stub program, built with the application and carried in it as program resource 481.
#include "document/publish/KVPublishResources.h"

#include <array>

#include "LauncherStubHash.h"

// The stub's bytes go in as they are built; the assembler reads the file, so no generated source
// holds megabytes of byte literals.
asm("# launcher stub " OW_LAUNCHER_STUB_SHA256 "\n"
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".globl kvLauncherStubBegin\n"
    ".hidden kvLauncherStubBegin\n"
    "kvLauncherStubBegin:\n"
    ".incbin \"" OW_LAUNCHER_STUB_FILE "\"\n"
    ".globl kvLauncherStubEnd\n"
    ".hidden kvLauncherStubEnd\n"
    "kvLauncherStubEnd:\n"
    ".popsection\n");

extern "C" const unsigned char kvLauncherStubBegin[];
extern "C" const unsigned char kvLauncherStubEnd[];

const kvp::ResourceModule& OstrandProjectorStubResources()
{
    static const std::array<kvp::DataResource, 1> data = {kvp::DataResource{
        kProgramResourceType, kLauncherStubResource,
        std::span<const unsigned char>(kvLauncherStubBegin, static_cast<size_t>(kvLauncherStubEnd - kvLauncherStubBegin))}};
    static const kvp::ResourceModule module{"OstrandProjectorStub", {}, data};
    return module;
}
