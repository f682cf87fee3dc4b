// Image sources: decoding, the size limit, bitmap definitions and their derived copies.
#include "assets/sources/KVOAssetSourceImage.h"

#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSourceImage, KVOAssetSource, 10017, kKVSchemaVersionable | 1)

KVOAssetSourceImage::KVOAssetSourceImage()
{
    LoadTypeName(kStrImage);
}

bool KVOAssetSourceImage::IsImageFile(const KVString& path)
{
    KVMemoryDIB picture;
    return picture.LoadFromFile(path, nullptr, nullptr, nullptr);
}

std::unique_ptr<KVMemoryDIB> KVOAssetSourceImage::FitToLimit(std::unique_ptr<KVMemoryDIB> picture)
{
    if (!picture || (picture->GetWidth() <= kMaxImageSide && picture->GetHeight() <= kMaxImageSide))
        return picture;
    return picture->CreateScaledCopy(kMaxImageSide, kMaxImageSide, true, false, false, 0, 3);
}

bool KVOAssetSourceImage::StoreBitmap(const KVMemoryDIB& picture, KVRenderDictionary* dictionary, int32_t id,
                                      const KVString& path, const KVString& name)
{
    KVRenderBitmapDef* definition = CreateBitmapDefinition(id, dictionary, picture);
    if (!definition)
        return false;
    definition->EnableUndo();
    dictionary->SetAt(id, definition);
    FinishImport(path, nullptr);
    // A picture handed in without a file is known by the name it came with.
    if (GetFileName().IsEmpty() && !name.IsEmpty())
        SetName(name);
    definition->SetOwnerTag(GetSourceId());
    dictionary->SetName(name.IsEmpty() ? GetName() : name, id);
    return true;
}

bool KVOAssetSourceImage::Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId)
{
    SetFilePath(path);
    if (!dictionary)
        return false;
    auto picture = std::make_unique<KVMemoryDIB>();
    if (!picture->LoadFromFile(path, nullptr, nullptr, nullptr))
        return false;
    picture = FitToLimit(std::move(picture));
    return picture && StoreBitmap(*picture, dictionary, characterId, path, KVString());
}

bool KVOAssetSourceImage::MakeUniqueFileName(uint32_t resourceId, const KVString& resourceType,
                                             KVRenderDictionary* dictionary, const KVString& name)
{
    if (!dictionary)
        return false;
    KVMemoryDIB picture;
    if (!picture.LoadFromResource(resourceId, resourceType, false))
        return false;
    const int32_t id = dictionary->GetMaxId() + 1;
    KVRenderBitmapDef* definition = CreateBitmapDefinition(id, dictionary, picture);
    if (!definition)
        return false;
    definition->EnableUndo();
    dictionary->SetAt(id, definition);
    KVOAssetSource::MakeUniqueFileName(resourceId, resourceType, dictionary, name);
    dictionary->SetName(name, id);
    return true;
}

bool KVOAssetSourceImage::ImportBitmap(const KVMemoryDIB& picture, KVRenderDictionary* dictionary,
                                       int32_t characterId, const KVString& name)
{
    return dictionary && StoreBitmap(picture, dictionary, characterId, name, name);
}

bool KVOAssetSourceImage::ImportEncoded(const uint8_t* bytes, size_t size, KVRenderDictionary* dictionary,
                                        int32_t characterId, const KVString& name)
{
    KVMemoryDIB picture;
    if (!picture.LoadFromMemory(bytes, size, nullptr, nullptr, nullptr))
        return false;
    return ImportBitmap(picture, dictionary, characterId, name);
}

bool KVOAssetSourceImage::Reimport(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return false;
    KVRenderDefinition* current = dictionary->LookupName(GetName());
    if (!current)
        return Import(GetNativePath(), dictionary, dictionary->GetMaxId() + 1);
    if (!dynamic_cast<KVRenderBitmapDef*>(current))
        return false;
    auto picture = std::make_unique<KVMemoryDIB>();
    if (!picture->LoadFromFile(GetNativePath(), nullptr, nullptr, nullptr))
        return false;
    picture = FitToLimit(std::move(picture));
    return picture && ReplaceWith(dictionary, std::move(picture), false);
}

bool KVOAssetSourceImage::ReplaceImage(KVRenderDictionary* dictionary, const KVMemoryDIB& picture, bool* oversize)
{
    if (!dictionary || !dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(GetName())))
        return false;
    auto copy = std::make_unique<KVMemoryDIB>();
    if (!copy->CopyFrom(picture))
        return false;
    const bool tooLarge = copy->GetWidth() > kMaxImageSide || copy->GetHeight() > kMaxImageSide;
    if (oversize)
        *oversize = tooLarge;
    copy = FitToLimit(std::move(copy));
    return copy && ReplaceWith(dictionary, std::move(copy), true);
}

bool KVOAssetSourceImage::ReplaceWith(KVRenderDictionary* dictionary, std::unique_ptr<KVMemoryDIB> picture,
                                      bool exported)
{
    const KVString name = GetName();
    int32_t id = -1;
    if (!dictionary->LookupNameId(name, id))
        return false;
    KVRenderBitmapDef* main = CreateBitmapDefinition(id, dictionary, *picture);
    if (!main)
        return false;
    KVOAssetTheme* theme = GetTheme();
    if (theme)
        theme->RetireDefinition(dictionary->Lookup(id));
    main->EnableUndo();
    dictionary->SetAt(id, main);

    // The fitted copies the asset made for publishing follow the new picture at their own sizes.
    const KVString prefix = KVString(u"__") + name + u"__";
    std::vector<std::pair<KVString, int32_t>> derived;
    dictionary->ForEachName([&](const KVString& entry, int32_t entryId) {
        if (entry.View().starts_with(prefix.View()) && dynamic_cast<KVRenderBitmapDef*>(dictionary->Lookup(entryId)))
            derived.emplace_back(entry, entryId);
    });
    for (auto& [entry, entryId] : derived) {
        auto* old = static_cast<KVRenderBitmapDef*>(dictionary->Lookup(entryId));
        old->AttachInstance();
        const KVRenderBitmap* oldPixels = old->GetBitmap();
        const int32_t oldWidth = oldPixels ? oldPixels->GetWidth() : 0;
        const int32_t oldHeight = oldPixels ? oldPixels->GetHeight() : 0;
        old->DetachInstance();
        if (oldWidth <= 0 || oldHeight <= 0)
            continue;
        auto scaled = picture->CreateScaledCopy(oldWidth, oldHeight, true, false, true, 0, 3);
        if (!scaled)
            continue;
        KVRenderBitmapDef* copy = CreateBitmapDefinition(entryId, dictionary, *scaled);
        if (!copy)
            continue;
        copy->SetExportName(old->GetExportName());
        copy->SetClassName(old->GetClassName());
        copy->SetOwnerTag(static_cast<int32_t>(static_cast<uint32_t>(GetSourceId()) | 0x10000000));
        copy->EnableUndo();
        if (theme)
            theme->RetireDefinition(old);
        dictionary->SetAt(entryId, copy);
        if (!entry.IsEmpty())
            dictionary->SetName(entry, entryId);
    }
    UpdateFileStatus();
    main->SetOwnerTag(GetSourceId());
    dictionary->SetName(name, id);
    if (exported)
        main->ModifyDefinitionFlags(0, KVRenderDefinition::kExported);
    RefreshOwnAsset(true);
    return true;
}

void KVOAssetSourceImage::RefreshOwnAsset(bool details)
{
    KVOAssetTheme* theme = GetTheme();
    KVOAsset* asset = theme ? theme->FindDescendantByName(GetName()) : nullptr;
    if (!asset)
        return;
    if (details)
        asset->UpdateDetailsText();
    asset->RefreshPreview();
}

void KVOAssetSourceImage::ApplyUndo(KVUndoData& record)
{
    QueueUndoNotification(this, this, kFileStatus, 0);
    KVOAssetSource::ApplyUndo(record);
}

void KVOAssetSourceImage::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (code == kFileStatus) {
        RefreshOwnAsset(false);
        return;
    }
    KVOAssetSource::OnChange(source, code, argument);
}
