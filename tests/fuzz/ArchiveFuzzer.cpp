// Fuzzes the archive reader: tagged objects (nested, unregistered), strings, C strings and bit
// fields over a memory file, in the own format and in SWF mode.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/collections/FreeReadObject.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"

namespace {

// Lists and arrays own nothing: whoever reads one frees what it holds, as an owner of one does.
struct ReadObjectDeleter {
    void operator()(KVObject* object) const { FreeReadObject(object); }
};
using ReadObjectPtr = std::unique_ptr<KVObject, ReadObjectDeleter>;

// Reads children, strings and bit fields as a real Serialize would.
class FuzzNode : public KVObject {
    KV_DECLARE_SERIAL(FuzzNode)
public:
    void Serialize(KVArchive& ar) override
    {
        if (ar.IsStoring())
            return;
        uint8_t count = ar.ReadByte() & 7;
        for (uint8_t i = 0; i < count; ++i)
            ReadObjectPtr child(ar.ReadObject());
        ar.ReadString();
        char text[32];
        ar.ReadCString(text, sizeof text);
        ar.ReadSBits(static_cast<int>(ar.ReadUBits(5)));
    }
    void OnUnregisteredTag(KVArchive& ar, uint32_t, uint32_t) override { ar.ReadRestOfTag(); }
};

class FuzzHandler : public KVObject {
public:
    void OnUnregisteredTag(KVArchive& ar, uint32_t, uint32_t length) override
    {
        if (length & 1)
            ar.ReadByte();
    }
};

KV_IMPLEMENT_SERIAL(FuzzNode, KVObject, 0x7E100001, 0x80000001)

void Register()
{
    RegisterCoreClasses();
    RegisterRuntimeClass(KV_RUNTIME_CLASS(FuzzNode));
    // The same record as an SWF record code.
    RegisterRuntimeClassId(KV_RUNTIME_CLASS(FuzzNode), 7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Register(), true);
    (void)registered;
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    KVMemoryFile file(const_cast<uint8_t*>(data + 1), size - 1, false, 0);
    uint32_t mode = KVArchive::modeLoad | ((options & 1) ? KVArchive::modeSWF : 0);
    KVArchive ar(&file, mode, (options & 2) != 0, 128 + 64 * (options >> 5));
    ar.SetAlpha((options & 4) != 0);
    FuzzHandler handler;
    if (options & 8)
        ar.SetUnregisteredTagHandler(&handler);
    try {
        for (int step = 0; step < 256; ++step) {
            switch (ar.ReadByte() % 9) {
            case 0: {
                ReadObjectPtr object(ar.ReadObject());
                break;
            }
            case 1:
                ar.ReadString();
                break;
            case 2: {
                char text[16];
                ar.ReadCString(text, sizeof text);
                break;
            }
            case 3:
                ar.ReadUBits(ar.ReadByte() % 33);
                break;
            case 4:
                ar.ReadSBits(ar.ReadByte() % 33);
                break;
            case 5:
                ar.ReadCount();
                ar.ReadDouble();
                ar.ReadColor();
                break;
            case 6:
                ar.ReadTagHeader();
                ar.ReadRestOfTag();
                break;
            case 7:
                ar.ReadAllocated(ar.ReadWord());
                break;
            default:
                ar.GetTagBytesLeft();
                ar.ResetBits();
                break;
            }
        }
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    return 0;
}
