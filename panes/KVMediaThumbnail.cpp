// The picture a media reference names in the theme's dictionary: the first bitmap of the sprite.
#include "panes/KVMediaThumbnail.h"

#include "assets/theme/KVOAssetTheme.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

QImage KVMediaThumbnail::FromDictionary(KVOAssetTheme* theme, const KVString& reference)
{
    if (!theme || reference.IsEmpty())
        return {};
    KVRenderDictionary* dictionary = theme->GetThemeDictionary();
    if (!dictionary)
        return {};
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(reference));
    if (!sprite)
        return {};
    KVRenderDefinitionList list(1024);
    sprite->CollectDependencies(list, nullptr);
    sprite->ModifyDefinitionFlags(KVRenderDefinition::kCollected, 0);
    QImage picture;
    bool first = true;
    for (KVPOSITION pos = list.GetHeadPosition(); pos;) {
        KVRenderDefinition* definition = list.GetNext(pos);
        if (!definition)
            continue;
        definition->ModifyDefinitionFlags(KVRenderDefinition::kCollected, 0);
        if (!first)
            continue;
        first = false;
        auto* bitmapDef = dynamic_cast<KVRenderBitmapDef*>(definition);
        if (!bitmapDef)
            continue;
        bitmapDef->AttachInstance();
        if (const KVRenderBitmap* bitmap = bitmapDef->GetBitmap(); bitmap && bitmap->GetPixels()) {
            const int w = bitmap->GetWidth();
            const int h = bitmap->GetHeight();
            picture = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < h; ++y) {
                const KVSpanPixel* row = bitmap->GetRow(y);
                auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < w; ++x)
                    out[x] = qRgba(row[x].R() & 0xFF, row[x].G() & 0xFF, row[x].B() & 0xFF, row[x].A() & 0xFF);
            }
        }
        bitmapDef->DetachInstance();
    }
    list.Clear();
    dictionary->ClearMarks(true);
    return picture;
}
