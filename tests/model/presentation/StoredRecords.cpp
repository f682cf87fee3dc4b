// Stored records of the presentation model written field by field.
#include "tests/model/presentation/StoredRecords.h"

#include "core/file/KVArchive.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "script/value/KVRenderActionObject.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace kvtest {

KVUniqueID FixedId(uint32_t sequence)
{
    uint8_t bytes[24] = {};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(0xA0 + i);
    bytes[16] = static_cast<uint8_t>(sequence);
    bytes[17] = static_cast<uint8_t>(sequence >> 8);
    bytes[20] = 0x5E;
    KVUniqueID id;
    id.SetBytes(bytes, sizeof bytes);
    return id;
}

Bytes EmptyTextBlocks()
{
    KVRenderActionTextFormatBlockList blocks;
    return StoreBytes([&](KVArchive& ar) { blocks.Serialize(ar); });
}

Bytes PlacementRecord(int32_t depth)
{
    KVRenderPlaceObject placement(-4, depth, KVRenderMatrix());
    placement.m_flags |= KVRenderPlaceObject::kHasColorTransform;
    placement.m_colorTransform.alphaMul = 150;
    return StoreBytes([&](KVArchive& ar) { ar.WriteObject(&placement); });
}

Bytes EmptyVariables()
{
    KVRenderActionObject variables;
    variables.SetObject();
    return StoreBytes([&](KVArchive& ar) { variables.Serialize(ar); });
}

void WriteAspect(ByteWriter& w, std::u16string_view name, int32_t width, int32_t height, const KVUniqueID& id)
{
    w.U32(1).Named(name).I32(width).I32(height).Id(id);
}

void WriteProperty(ByteWriter& w, int32_t id, std::u16string_view value, std::u16string_view caption,
                   std::u16string_view key)
{
    w.U32(1).I32(id).Str(value).Str(caption).Str(key);
}

void WriteEmptyAct(ByteWriter& w, std::u16string_view name, const KVUniqueID& id)
{
    w.U32(1).Named(name).ListHeader(0).U32(0).NoPicture().Id(id);
}

void WriteContext(ByteWriter& w, uint32_t flags, const KVUniqueID& id)
{
    w.U32(1).U32(flags).I32(-1).ListHeader(0).NoPicture().Id(id).Raw(EmptyTextBlocks()).Raw(EmptyTextBlocks());
}

void WriteLayout(ByteWriter& w, uint32_t version, std::u16string_view name, const KVUniqueID& pointId,
                 const KVUniqueID& actId, const KVUniqueID& contextId, const KVUniqueID& layoutId,
                 uint32_t background)
{
    w.U32(version);
    // The point part: auto-play 0, value 0, empty bounds, no actions.
    w.U32(1).Named(name).I32(0).U32(0).Rect(KVRect(0, 0, 0, 0)).ListHeader(0).Id(pointId);
    w.I32(-1).NullTag().Id(actId);
    KVString key;
    pointId.Format(&key);
    w.ListHeader(1).Str(key.View()).Tag(1106, [&](ByteWriter& c) { WriteContext(c, 0, contextId); });
    w.Id(layoutId).Rect(KVRect()).Rect(KVRect()).Rect(KVRect());
    if (version >= 2)
        WriteAspect(w, u"", 16000, 12000, FixedId(900));
    if (version >= 3)
        w.U32(background);
}

void WriteActionElement(ByteWriter& w, uint32_t version, std::u16string_view sequence, int32_t actor, int32_t actionId,
                        int32_t depth, int32_t dependentActorId)
{
    w.U32(version).Named(u"").U32(0).U32(800).I32(actionId).U32(0);
    w.Str(sequence).I32(-1).Str(u"_root.KVA").Str(u"Lamp").I32(actor);
    w.Raw(PlacementRecord(depth)).Raw(EmptyVariables()).ListHeader(0);
    if (version >= 2)
        w.I32(dependentActorId);
}

} // namespace kvtest
