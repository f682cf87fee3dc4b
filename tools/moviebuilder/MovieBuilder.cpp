// Builds a built-in movie: compiled scripts, exported symbols for script classes, and bitmaps.
#include "tools/moviebuilder/MovieBuilder.h"

#include <algorithm>
#include <memory>

#include <zlib.h>

#include "player/shape/KVBitmapRectangleShape.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/model/KVRenderTagCode.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tools/as2c/As2MovieWriter.h"
#include "tools/support/ModelObjects.h"

namespace kvtools {
namespace {

// The ids a movie's own characters take (the higher ranges are the program's).
constexpr int32_t kLastOwnId = 32767;
constexpr int32_t kMaxImageSide = 4096;
constexpr int32_t kTwips = 20;


// Exported in the first frame: the writer then writes it whether or not a script names it.
void Export(KVRenderDictionary& dictionary, KVRenderDefinition& definition, const std::string& name)
{
    definition.ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
    dictionary.SetName(KVString::FromUtf8(name), definition.GetCharacterId());
}

void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// The body of a DefineBitsLossless2 record after the id: format 5, size, zlib of premultiplied
// ARGB pixels.
bool LosslessBytes(const MovieImage& image, std::vector<uint8_t>& out, std::string& error)
{
    std::vector<uint8_t> argb;
    argb.reserve(image.pixels.size() * 4);
    for (uint32_t pixel : image.pixels) {
        const uint32_t a = pixel >> 24;
        auto premultiplied = [a](uint32_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
        argb.push_back(static_cast<uint8_t>(a));
        argb.push_back(premultiplied((pixel >> 16) & 0xFF));
        argb.push_back(premultiplied((pixel >> 8) & 0xFF));
        argb.push_back(premultiplied(pixel & 0xFF));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(argb.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, argb.data(), static_cast<uLong>(argb.size()), Z_BEST_COMPRESSION) != Z_OK) {
        error = "cannot compress the bitmap";
        return false;
    }
    out.clear();
    out.push_back(5);
    PutWord(out, static_cast<uint32_t>(image.width));
    PutWord(out, static_cast<uint32_t>(image.height));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    return true;
}

} // namespace

MovieBuilder::MovieBuilder(const MovieSettings& settings)
    : m_settings(settings), m_dictionary(Counted(new KVRenderDictionary()))
{
    m_root = Counted(new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, m_dictionary.get()));
    m_dictionary->SetAt(KVRenderDictionary::kRootId, m_root);
    m_root->SetFrameRate(settings.frameRate);
}

bool MovieBuilder::NextId(int32_t& id, std::string& error)
{
    id = m_dictionary->GetNextFreeId(0);
    if (id > kLastOwnId) {
        error = "no character id left";
        return false;
    }
    return true;
}

bool MovieBuilder::NameIsFree(const std::string& name, std::string& error) const
{
    if (name.empty()) {
        error = "an exported name is empty";
        return false;
    }
    if (m_dictionary->LookupName(KVString::FromUtf8(name))) {
        error = "the name '" + name + "' is exported twice";
        return false;
    }
    return true;
}

bool MovieBuilder::AddScript(const As2CompiledScript& script, std::string& error)
{
    if (!As2AddClassSprites(*m_dictionary, *m_root, 0, script.classes, error))
        return false;
    if (!script.frameActions.empty()) {
        auto* frameScript = Counted(new KVRenderDoAction());
        frameScript->SetActionBytes(script.frameActions.data(), static_cast<uint32_t>(script.frameActions.size()));
        m_root->GetFrame(0)->AddTag(frameScript);
    }
    return true;
}

bool MovieBuilder::AddSymbol(const std::string& exportName, std::string& error)
{
    int32_t id = 0;
    if (!NameIsFree(exportName, error) || !NextId(id, error))
        return false;
    auto* sprite = Counted(new KVRenderSpriteDef(id, 1, m_dictionary.get()));
    m_dictionary->SetAt(id, sprite);
    Export(*m_dictionary, *sprite, exportName);
    return true;
}

bool MovieBuilder::AddImage(const std::string& bitmapName, const std::string& clipName, const MovieImage& image,
                            std::string& error)
{
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        error = "the image for '" + bitmapName + "' has no valid size";
        return false;
    }
    if (!NameIsFree(bitmapName, error) || !NameIsFree(clipName, error))
        return false;
    std::vector<uint8_t> bytes;
    if (!LosslessBytes(image, bytes, error))
        return false;

    int32_t bitmapId = 0;
    if (!NextId(bitmapId, error))
        return false;
    auto* bitmap = Counted(new KVRenderBitmapDef(bitmapId, m_dictionary.get(), kTagDefineBitsLossless2, 0));
    bitmap->SetTagData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const KVRect bounds(0, 0, image.width * kTwips, image.height * kTwips);
    bitmap->SetBounds(bounds);
    m_dictionary->SetAt(bitmapId, bitmap);
    Export(*m_dictionary, *bitmap, bitmapName);

    int32_t shapeId = 0;
    if (!NextId(shapeId, error))
        return false;
    const KVRef<KVRenderShapeDef> shape =
        MakeBitmapRectangleShape(shapeId, bounds, m_dictionary.get(), bitmapId, bitmap,
                                 KVRenderMatrix(kTwips << 16, 0, 0, kTwips << 16, 0, 0)); // one pixel a texel
    m_dictionary->SetAt(shapeId, shape.get());

    int32_t spriteId = 0;
    if (!NextId(spriteId, error))
        return false;
    auto* sprite = Counted(new KVRenderSpriteDef(spriteId, 1, m_dictionary.get()));
    m_dictionary->SetAt(spriteId, sprite);
    auto* place = Counted(new KVRenderPlaceObject(shapeId, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0)));
    place->UpdateUnnamedFlag();
    sprite->GetFrame(0)->AddTag(place);
    Export(*m_dictionary, *sprite, clipName);
    return true;
}

bool MovieBuilder::Write(std::vector<uint8_t>& out, std::string& error)
{
    KVRef<KVRenderDictionary> dictionary = m_dictionary;
    if (!WriteMovieBytes([dictionary](std::string&) { return dictionary; }, m_settings, out, error))
        return false;
    if (out[0] == 'C')
        return true;
    // The writer leaves very small movies plain; the program's movies are all stored compressed.
    uLongf packedSize = compressBound(static_cast<uLong>(out.size() - 8));
    std::vector<uint8_t> packed(8 + packedSize);
    std::copy(out.begin(), out.begin() + 8, packed.begin());
    if (compress2(packed.data() + 8, &packedSize, out.data() + 8, static_cast<uLong>(out.size() - 8),
                  Z_BEST_COMPRESSION) != Z_OK) {
        error = "cannot compress the movie";
        return false;
    }
    packed.resize(8 + packedSize);
    packed[0] = 'C';
    out = std::move(packed);
    return true;
}

} // namespace kvtools
