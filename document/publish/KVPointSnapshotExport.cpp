// Stop snapshots for publishing, drawn by the presentation player and stored as image sprites.
#include "document/publish/KVPointSnapshotExport.h"

#include <cmath>
#include <memory>
#include <vector>

#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVRenderShapeDef.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

constexpr int32_t kTwips = 20;
constexpr int kScaleFilter = 3;

// Every stop of the tree: the next chain of each stop, then its children.
std::vector<KVPresentationPlaybackPoint*> AllStops(KVPresentationPlaybackPoint* root)
{
    std::vector<KVPresentationPlaybackPoint*> stops;
    std::vector<KVPresentationPlaybackPoint*> work = {root};
    while (!work.empty()) {
        KVPresentationPlaybackPoint* chain = work.back();
        work.pop_back();
        std::vector<KVPresentationPlaybackPoint*> children;
        for (KVPresentationPlaybackPoint* stop = chain; stop; stop = stop->GetNext()) {
            stops.push_back(stop);
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
                children.push_back(child);
        }
        work.insert(work.end(), children.rbegin(), children.rend());
    }
    return stops;
}

bool UsableScale(double scale)
{
    return !std::isnan(scale) && scale > 0.0;
}

// A bitmap, a rectangle filled with it and a sprite showing the rectangle, the sprite exported
// under the name. False when the picture cannot become a bitmap.
bool AddImageSprite(KVRenderDictionary& dictionary, const KVMemoryDIB& picture, const KVString& name)
{
    const int32_t bitmapId = dictionary.AllocateId();
    KVRenderBitmapDef* bitmap = CreateBitmapDefinition(bitmapId, &dictionary, picture);
    if (!bitmap)
        return false;
    bitmap->EnableUndo();
    dictionary.SetAt(bitmapId, bitmap);

    const KVRect bounds(0, 0, picture.GetWidth() * kTwips, picture.GetHeight() * kTwips);
    const int32_t shapeId = dictionary.AllocateId();
    auto* shape = new KVRenderShapeDef(shapeId, bounds, &dictionary);
    shape->EnableUndo();
    dictionary.SetAt(shapeId, shape);
    auto fill = std::make_unique<KVFillStyleBitmap>(kFillClippedBitmap);
    fill->m_bitmapId = bitmapId;
    fill->m_bitmap = bitmap;
    fill->m_matrix = KVRenderMatrix(kTwips << 16, 0, 0, kTwips << 16, 0, 0); // one pixel a texel
    shape->AddFillStyle(1, std::move(fill));
    shape->SetFillStyle(true, 1, true);
    shape->MoveTo(KVPoint(bounds.left, bounds.top));
    shape->LineTo(KVPoint(bounds.right, bounds.top));
    shape->LineTo(KVPoint(bounds.right, bounds.bottom));
    shape->LineTo(KVPoint(bounds.left, bounds.bottom));
    shape->LineTo(KVPoint(bounds.left, bounds.top));
    shape->EndFill();
    shape->RefreshStyleState();
    shape->RebuildTagData();

    const int32_t spriteId = dictionary.AllocateId();
    auto* sprite = new KVRenderSpriteDef(spriteId, 1, &dictionary);
    sprite->EnableUndo();
    dictionary.SetAt(spriteId, sprite);
    auto* place = new KVRenderPlaceObject(shapeId, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0));
    place->EnableUndo();
    place->UpdateUnnamedFlag();
    sprite->GetFrame(0)->AddTag(place);
    sprite->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
    dictionary.SetName(name, spriteId);
    return true;
}

int AddSnapshotSprites(const std::vector<KVPresentationPlaybackPoint*>& stops, KVRenderDictionary& dictionary,
                       double scale, const char16_t* nameFormat, bool printPointsOnly)
{
    int added = 0;
    for (KVPresentationPlaybackPoint* stop : stops) {
        const KVMemoryDIB& snapshot = stop->GetSnapshot();
        if (!snapshot.IsValid() || (printPointsOnly && !stop->IsPrintPoint()))
            continue;
        KVString name;
        name.Format(nameFormat, stop->GetIDText().GetString());
        bool ok = false;
        if (scale == 1.0) {
            ok = AddImageSprite(dictionary, snapshot, name);
        } else {
            const auto width = static_cast<int32_t>(std::lround(snapshot.GetWidth() * scale));
            const auto height = static_cast<int32_t>(std::lround(snapshot.GetHeight() * scale));
            if (width > 0 && height > 0) {
                KVMemoryDIB scaled;
                scaled.ScaleFrom(snapshot, width, height, false, false, false, 0, kScaleFilter);
                ok = AddImageSprite(dictionary, scaled, name);
            }
        }
        if (ok)
            ++added;
    }
    return added;
}

} // namespace

int ExportPointSnapshots(KVPresentation& presentation, KVPresentationRenderer& renderer,
                         KVRenderDictionary* dictionary, double scale, double videoScale, bool printPointsOnly)
{
    KVPresentationPlaybackPoint* root = presentation.GetPlaybackRoot();
    if (!root || presentation.PlaybackShowsLayoutPoint())
        return 0;
    const std::vector<KVPresentationPlaybackPoint*> stops = AllStops(root);

    constexpr uint32_t kTaking = KVPresentation::kStateBusy | KVPresentation::kStatePlayWorkspace;
    KVPresentationPlaybackPoint* current = presentation.GetCurrentPlaybackPoint();
    KVPresentationPlayback playback(presentation, renderer);
    // The stage comes back to its stop and scene whatever happens while the snapshots are taken.
    auto restore = [&] {
        presentation.ModifyStateFlags(kTaking, 0);
        presentation.SetCurrentPlaybackPoint(current);
        playback.BuildScene(true);
    };
    presentation.ModifyStateFlags(0, kTaking);
    try {
        for (KVPresentationPlaybackPoint* stop : stops) {
            presentation.SetCurrentPlaybackPoint(stop);
            playback.BuildScene(true);
            renderer.RedrawAll();
            stop->GetSnapshot().CopyFrom(renderer.GetRasterizer().GetOutput());
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();

    if (!dictionary)
        return 0;
    int added = 0;
    if (UsableScale(scale))
        added += AddSnapshotSprites(stops, *dictionary, scale, u"__KVPP-%s", printPointsOnly);
    if (UsableScale(videoScale))
        added += AddSnapshotSprites(stops, *dictionary, videoScale, u"__KVPPV-%s", printPointsOnly);
    return added;
}
