// Builds each placeholder shape with the movie model and writes it through the SWF writer.
#include "tools/placeholders/PlaceholderMovie.h"

#include "player/shape/KVRenderShapeDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tools/support/MovieBytes.h"
#include "tools/support/ModelObjects.h"

namespace kvtools {
namespace {

constexpr uint32_t kFrameRate = 12 * 256; // 8.8 fixed point
constexpr uint32_t kBackground = 0xFFFFFFFF;
constexpr int32_t kShapeId = 1;
constexpr int32_t kHalf = kPlaceholderSide / 2;
// Colours are 0xRRGGBBAA.
constexpr uint32_t kFrameColor = 0x606060FF;
constexpr uint32_t kContentFill = 0xE0E0E080;
constexpr uint32_t kSoundFill = 0xD0E0F080;
constexpr uint32_t kMarkColor = 0x404040FF;


void Polygon(KVRenderShapeDef& shape, std::initializer_list<KVPoint> points)
{
    const KVPoint first = *points.begin();
    shape.MoveTo(first);
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        shape.LineTo(*it);
    shape.LineTo(first);
}

// A framed square centred on the origin; the content kind is crossed, the sound kind carries a
// loudspeaker.
void DrawPlaceholder(KVRenderShapeDef& shape, PlaceholderKind kind)
{
    shape.BeginFill(kind == PlaceholderKind::content ? kContentFill : kSoundFill);
    shape.SetDrawingLineStyle(20, kFrameColor);
    Polygon(shape, {KVPoint(-kHalf, -kHalf), KVPoint(kHalf, -kHalf), KVPoint(kHalf, kHalf), KVPoint(-kHalf, kHalf)});
    shape.EndFill();
    if (kind == PlaceholderKind::content) {
        shape.SetFillStyle(true, -1, true);
        shape.MoveTo(KVPoint(-kHalf, -kHalf));
        shape.LineTo(KVPoint(kHalf, kHalf));
        shape.MoveTo(KVPoint(kHalf, -kHalf));
        shape.LineTo(KVPoint(-kHalf, kHalf));
    } else {
        shape.SetDrawingLineStyle(-1, 0);
        shape.BeginFill(kMarkColor);
        Polygon(shape, {KVPoint(-240, -80), KVPoint(-120, -80), KVPoint(60, -240), KVPoint(60, 240),
                        KVPoint(-120, 80), KVPoint(-240, 80)});
        shape.EndFill();
    }
    shape.RefreshStyleState();
}

KVRef<KVRenderDictionary> BuildDictionary(PlaceholderKind kind)
{
    KVRef<KVRenderDictionary> dictionary(Counted(new KVRenderDictionary()));
    auto* root = Counted(new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, dictionary.get()));
    dictionary->SetAt(KVRenderDictionary::kRootId, root);
    root->SetFrameRate(kFrameRate);
    auto* shape = Counted(new KVRenderShapeDef(kShapeId, KVRect(-kHalf - 10, -kHalf - 10, kHalf + 10, kHalf + 10),
                                               dictionary.get()));
    dictionary->SetAt(kShapeId, shape);
    DrawPlaceholder(*shape, kind);
    shape->RebuildTagData();
    auto* place = Counted(new KVRenderPlaceObject(kShapeId, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0)));
    place->UpdateUnnamedFlag();
    root->GetFrame(0)->AddTag(place);
    return dictionary;
}

} // namespace

bool WritePlaceholderMovie(PlaceholderKind kind, std::vector<uint8_t>& out, std::string& error)
{
    MovieSettings settings;
    settings.background = kBackground;
    settings.frame = KVRect(0, 0, kPlaceholderSide, kPlaceholderSide);
    settings.frameRate = kFrameRate;
    return WriteMovieBytes([kind](std::string&) { return BuildDictionary(kind); }, settings, out, error);
}

} // namespace kvtools
