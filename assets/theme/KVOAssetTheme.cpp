// The theme: construction, setters, undo and the stored forms of the theme and its summary.
#include "assets/theme/KVOAssetTheme.h"

#include <cstring>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/sources/KVOAssetSourceBlob.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderDictionary.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetTheme, KVOAssetBase, 10000, kKVSchemaVersionable | KVOAssetTheme::kVersion)

namespace {

constexpr uint32_t kUndoBackground = 12001;
constexpr uint32_t kUndoFrameRate = 12003;
constexpr uint32_t kUndoOperatingMode = 12005;
constexpr uint32_t kUndoDesignerNotes = 12040;
constexpr uint32_t kUndoVersion = 12043;
constexpr uint32_t kUndoDesignerCompany = 12044;
constexpr uint32_t kUndoDesignerContact = 12045;
constexpr uint32_t kUndoDesignerName = 12046;
constexpr uint32_t kUndoDefaultAspect = 12383;

} // namespace

KVOAssetTheme::KVOAssetTheme() : m_blob1(new KVOAssetSourceBlob), m_blob2(new KVOAssetSourceBlob)
{
    m_aspects.reset(new KVNamedUndoObjectList(32));
    m_aspects->EnableUndo();
    m_aspects->AddListener(this);
    SetKind(kKindBase);
    for (auto* blob : {m_blob1.get(), m_blob2.get()}) {
        blob->EnableUndo();
        blob->SetOwner(this);
        blob->AddListener(this);
    }
    ModifyFlags(0, kFlagShown);
}

KVOAssetTheme::~KVOAssetTheme()
{
    if (m_presentationAsset)
        m_presentationAsset->ReleaseScriptValues();
    for (auto* blob : {m_blob1.get(), m_blob2.get()})
        if (blob)
            blob->RemoveListener(this);
    m_aspects->RemoveListener(this);
    if (m_presentationAsset) {
        m_presentationAsset->RemoveListener(this);
        m_presentationAsset->DetachTree(this);
    }
}

// ---- setters ----

void KVOAssetTheme::SetBackgroundColor(uint32_t color)
{
    if (color == m_backgroundColor)
        return;
    RecordDWordChangeById(m_backgroundColor, kBackgroundColor, kUndoBackground);
    m_backgroundColor = color;
    if (KVPresentationRenderer* renderer = GetPreviewRenderer()) {
        renderer->SetBackgroundColor(color, true);
        RefreshPreviews(nullptr);
    }
    NotifyChange(kBackgroundColor, 0);
}

void KVOAssetTheme::SetFrameRate(uint32_t rate)
{
    if (rate == m_frameRate)
        return;
    RecordDWordChangeById(m_frameRate, kFrameRate, kUndoFrameRate);
    m_frameRate = rate;
    NotifyChange(kFrameRate, 0);
}

void KVOAssetTheme::SetOperatingMode(int32_t mode)
{
    if (mode == m_operatingMode)
        return;
    RecordLongChangeById(m_operatingMode, kOperatingMode, kUndoOperatingMode);
    m_operatingMode = mode;
    NotifyChange(kOperatingMode, 0);
}

void KVOAssetTheme::SetDesignerText(KVString& field, const KVString& text, KVChangeCode code, uint32_t undoText)
{
    if (text == field)
        return;
    RecordStringChangeById(field, code, undoText);
    field = text;
    NotifyChange(code, 0);
}

void KVOAssetTheme::SetDesignerName(const KVString& text)
{
    SetDesignerText(m_designerName, text, kDesignerName, kUndoDesignerName);
}

void KVOAssetTheme::SetDesignerCompany(const KVString& text)
{
    SetDesignerText(m_designerCompany, text, kDesignerCompany, kUndoDesignerCompany);
}

void KVOAssetTheme::SetDesignerContact(const KVString& text)
{
    SetDesignerText(m_designerContact, text, kDesignerContact, kUndoDesignerContact);
}

void KVOAssetTheme::SetDesignerNotes(const KVString& text)
{
    SetDesignerText(m_designerNotes, text, kDesignerNotes, kUndoDesignerNotes);
}

void KVOAssetTheme::SetVersion(uint32_t major, uint32_t minor, uint32_t build)
{
    if (major == m_versionMajor && minor == m_versionMinor && build == m_versionBuild)
        return;
    const uint32_t old[3] = {m_versionMajor, m_versionMinor, m_versionBuild};
    RecordDWordArrayChangeById(old, 3, kVersion, kUndoVersion);
    m_versionMajor = major;
    m_versionMinor = minor;
    m_versionBuild = build;
    NotifyChange(kVersion, 0);
}

void KVOAssetTheme::SetThemeIdBytes(const uint8_t* bytes, int count)
{
    uint8_t current[KVUniqueID::kSize];
    m_themeId.GetBytes(current, KVUniqueID::kSize);
    if (count == KVUniqueID::kSize && std::memcmp(current, bytes, KVUniqueID::kSize) == 0)
        return;
    RecordBufferChange(current, KVUniqueID::kSize, kThemeId);
    m_themeId.SetBytes(bytes, count);
    NotifyChange(kThemeId, 0);
}

void KVOAssetTheme::FillRealEstateRecords(int first, int last)
{
    for (int i = first; i <= last; ++i)
        FillRealEstateProperty(m_properties[static_cast<size_t>(i)], i);
}

void KVOAssetTheme::SetRealEstateTheme(bool on)
{
    if (((m_themeFlags & kRealEstateTheme) != 0) == on)
        return;
    RecordBoolChange((m_themeFlags & kRealEstateTheme) != 0, kRealEstate);
    if (on) {
        m_themeFlags |= kRealEstateTheme;
        FillRealEstateRecords(0, kRealEstateFieldCount - 1);
    } else {
        m_themeFlags &= ~kRealEstateTheme;
        for (int i = 0; i < kRealEstateFieldCount; ++i)
            m_properties[static_cast<size_t>(i)].Copy(KVPresentationProperty());
    }
    NotifyChange(kRealEstate, 0);
}

void KVOAssetTheme::SetHasDefaultContainer(bool on)
{
    if (((m_themeFlags & kHasDefaultContainer) != 0) == on)
        return;
    RecordBoolChange((m_themeFlags & kHasDefaultContainer) != 0, kDefaultContainer);
    m_themeFlags = on ? (m_themeFlags | kHasDefaultContainer) : (m_themeFlags & ~kHasDefaultContainer);
    NotifyChange(kDefaultContainer, 0);
}

void KVOAssetTheme::SetAutoIncrementFlag(bool on)
{
    if (((m_themeFlags & kAutoIncrement) != 0) == on)
        return;
    RecordBoolChange((m_themeFlags & kAutoIncrement) != 0, kAutoIncrement);
    m_themeFlags = on ? (m_themeFlags | kAutoIncrement) : (m_themeFlags & ~kAutoIncrement);
    NotifyChange(kvasset::kAutoIncrement, 0);
}

void KVOAssetTheme::SetDefaultContainerSize(int32_t width, int32_t height)
{
    if (width == m_defaultContainerSize[0] && height == m_defaultContainerSize[1])
        return;
    RecordSizeChange(KVUndoSize{m_defaultContainerSize[0], m_defaultContainerSize[1]}, kDefaultContainerSize);
    m_defaultContainerSize[0] = width;
    m_defaultContainerSize[1] = height;
    NotifyChange(kDefaultContainerSize, 0);
}

void KVOAssetTheme::SetDefaultMediaPrefix(const KVString& prefix)
{
    if (prefix == m_defaultMediaPrefix)
        return;
    RecordStringChange(m_defaultMediaPrefix, kDefaultMediaPrefix);
    m_defaultMediaPrefix = prefix;
    NotifyChange(kDefaultMediaPrefix, 0);
}

void KVOAssetTheme::SetDefaultAspect(KVPresentationAspect* aspect)
{
    if (aspect == m_defaultAspect)
        return;
    RecordObjectChangeById(m_defaultAspect, kDefaultAspect, kUndoDefaultAspect);
    m_defaultAspect = aspect;
    RefitPreviewRenderer();
    NotifyChange(kDefaultAspect, 0);
}

KVPresentationAspect* KVOAssetTheme::DeleteDefaultAspect()
{
    if (!m_defaultAspect || m_aspects->GetCount() <= 1)
        return nullptr;
    KVRef<KVPresentationAspect> removed(m_defaultAspect);
    if (KVPOSITION pos = m_aspects->Find(m_defaultAspect))
        m_aspects->RemoveAt(pos);
    removed->RemoveListener(this);
    SetDefaultAspect(dynamic_cast<KVPresentationAspect*>(m_aspects->GetHead()));
    NotifyChange(kAspectRemoved, 0);
    return m_defaultAspect;
}

KVPoint KVOAssetTheme::FitToDefaultAspect(const KVPoint& size) const
{
    return m_defaultAspect ? m_defaultAspect->FitSize(size.x, size.y) : size;
}

bool KVOAssetTheme::RefitPreviewRenderer()
{
    auto* renderer = GetPreviewRenderer();
    if (!m_defaultAspect || !renderer)
        return false;
    const KVRect frame(0, 0, m_defaultAspect->GetWidth(), m_defaultAspect->GetHeight());
    if (!(renderer->GetFrameRect() == frame))
        renderer->SetFrameRect(frame);
    const KVPoint fit = m_defaultAspect->FitSize(kPreviewSide, kPreviewSide);
    const KVRect view(0, 0, fit.x, fit.y);
    if (renderer->GetViewRect() == view)
        return false;
    renderer->SetViewRect(view);
    renderer->RedrawAll();
    RefreshPreviews(reinterpret_cast<void*>(static_cast<uintptr_t>(kDefaultAspect)));
    NotifyChange(kDefaultAspect, 0);
    return true;
}

void KVOAssetTheme::SetStageSize(int32_t width, int32_t height)
{
    if (m_defaultAspect)
        m_defaultAspect->SetSizeInPixels(width, height);
}

// ---- undo ----

void KVOAssetTheme::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kBackgroundColor:
        SetBackgroundColor(record.GetDWord());
        break;
    case kFrameRate:
        SetFrameRate(record.GetDWord());
        break;
    case kDefaultAspect:
        SetDefaultAspect(dynamic_cast<KVPresentationAspect*>(record.GetOldObject()));
        break;
    case kOperatingMode:
        SetOperatingMode(record.GetLong());
        break;
    case kThemeId:
        if (record.m_valueType == KVUndoValueType::buffer || record.m_valueType == KVUndoValueType::heapBuffer)
            SetThemeIdBytes(record.GetBytes(), static_cast<int>(record.GetLength()));
        break;
    case kVersion:
        if (record.m_valueType == KVUndoValueType::dwordArray && record.GetLength() >= 3)
            SetVersion(record.GetDWordAt(0), record.GetDWordAt(1), record.GetDWordAt(2));
        break;
    case kDesignerName:
        SetDesignerName(KVString(record.GetText()));
        break;
    case kDesignerCompany:
        SetDesignerCompany(KVString(record.GetText()));
        break;
    case kDesignerContact:
        SetDesignerContact(KVString(record.GetText()));
        break;
    case kDesignerNotes:
        SetDesignerNotes(KVString(record.GetText()));
        break;
    case kvasset::kAutoIncrement:
        SetAutoIncrementFlag(record.GetBool());
        break;
    case kRealEstate:
        SetRealEstateTheme(record.GetBool());
        break;
    case kDefaultContainer:
        SetHasDefaultContainer(record.GetBool());
        break;
    case kDefaultContainerSize: {
        const KVUndoSize size = record.GetSize();
        SetDefaultContainerSize(size.cx, size.cy);
        break;
    }
    case kDefaultMediaPrefix:
        SetDefaultMediaPrefix(KVString(record.GetText()));
        break;
    default:
        KVOAssetBase::ApplyUndo(record);
        break;
    }
}

// ---- stored form ----

void KVOAssetTheme::OnUnregisteredTag(KVArchive& ar, uint32_t classId, uint32_t)
{
    if (classId == 0)
        ar.ReadString();
}

void KVOAssetTheme::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        GetDictionary()->MarkIdRange(-3, 0x7FFF);
        KVOAssetBase::Serialize(ar);
        m_themeId.Serialize(ar);
        m_designerId.Serialize(ar);
        ar.WriteDWord(m_themeFlags);
        ar.WriteDWord(m_backgroundColor);
        ar.WriteDWord(m_frameRate);
        WritePointToArchive(ar, KVPoint(m_previewSize[0], m_previewSize[1]));
        ar.WriteDWord(m_previewState);
        m_aspects->Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_defaultAspect ? m_aspects->GetIndexOf(m_defaultAspect) : -1));
        ar.WriteDWord(static_cast<uint32_t>(m_operatingMode));
        ar.WriteString(m_designerName);
        ar.WriteString(m_designerCompany);
        ar.WriteString(m_designerContact);
        ar.WriteString(m_designerNotes);
        m_blob1->Serialize(ar);
        m_blob2->Serialize(ar);
        const bool increment = (m_themeFlags & (kAutoIncrement | kIncrementBuild)) == (kAutoIncrement | kIncrementBuild);
        ar.WriteDWord(m_versionMajor);
        ar.WriteDWord(m_versionMinor);
        ar.WriteDWord(increment ? m_versionBuild + 1 : m_versionBuild);
        if (increment)
            SetVersion(m_versionMajor, m_versionMinor, m_versionBuild + 1);
        for (KVPresentationProperty& record : m_properties)
            record.Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_defaultContainerSize[0]));
        ar.WriteDWord(static_cast<uint32_t>(m_defaultContainerSize[1]));
        ar.WriteString(m_defaultMediaPrefix);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    ReadVersionOnePart(ar);
    if (version == 2 || version == 3) {
        for (int i = 0; i < 20; ++i)
            m_properties[static_cast<size_t>(i)].Serialize(ar);
        if (m_themeFlags & kRealEstateTheme)
            FillRealEstateRecords(14, 24);
    }
    if (version == 4)
        for (KVPresentationProperty& record : m_properties)
            record.Serialize(ar);
    if (version >= 3) {
        m_defaultContainerSize[0] = static_cast<int32_t>(ar.ReadDWord());
        m_defaultContainerSize[1] = static_cast<int32_t>(ar.ReadDWord());
        m_defaultMediaPrefix = ar.ReadString();
    }
    if (version == 4 && (m_themeFlags & kRealEstateTheme))
        FillRealEstateRecords(0, kRealEstateFieldCount - 1);
}

void KVOAssetTheme::ReadVersionOnePart(KVArchive& ar)
{
    KVOAssetBase::Serialize(ar);
    m_themeId.Serialize(ar);
    m_designerId.Serialize(ar);
    m_themeFlags = ar.ReadDWord();
    m_backgroundColor = ar.ReadDWord();
    m_frameRate = ar.ReadDWord();
    KVPoint size;
    ReadPointFromArchive(ar, size);
    m_previewSize[0] = size.x;
    m_previewSize[1] = size.y;
    m_previewState = ar.ReadDWord();
    {
        KVUndoSuppressor quiet;
        m_aspects->RemoveAll(false);
    }
    m_defaultAspect = nullptr;
    m_aspects->Serialize(ar);
    const int32_t index = static_cast<int32_t>(ar.ReadDWord());
    // An index that names no aspect of the list leaves the theme without a default aspect.
    if (KVPOSITION pos = m_aspects->FindIndex(index))
        m_defaultAspect = dynamic_cast<KVPresentationAspect*>(m_aspects->GetAt(pos));
    ListenToAspects();
    m_operatingMode = static_cast<int32_t>(ar.ReadDWord());
    m_previewRenderer.reset();
    CreateRenderer();
    m_designerName = ar.ReadString();
    m_designerCompany = ar.ReadString();
    m_designerContact = ar.ReadString();
    m_designerNotes = ar.ReadString();
    m_blob1->Serialize(ar);
    m_blob2->Serialize(ar);
    m_versionMajor = ar.ReadDWord();
    m_versionMinor = ar.ReadDWord();
    m_versionBuild = ar.ReadDWord();
}

void KVOAssetTheme::ListenToAspects()
{
    for (KVPOSITION pos = m_aspects->GetHeadPosition(); pos;)
        if (KVUndoObject* aspect = m_aspects->GetNext(pos))
            aspect->AddListener(this);
}

void KVOAssetTheme::SerializeSummary(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kSummaryVersion);
        m_themeId.Serialize(ar);
        ar.WriteDWord(m_versionMajor);
        ar.WriteDWord(m_versionMinor);
        ar.WriteDWord(m_versionBuild);
        m_designerId.Serialize(ar);
        ar.WriteString(GetName());
        ar.WriteString(m_designerName);
        ar.WriteString(m_designerCompany);
        ar.WriteString(m_designerContact);
        ar.WriteString(m_designerNotes);
        const bool listed = (m_themeFlags & kRealEstateTheme) || (m_recordFlags & kSummaryListed);
        m_summaryFlags = (HasChildMatching() ? 0x1u : 0u) | (listed ? kSummaryListed : 0u);
        ar.WriteDWord(m_summaryFlags);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > kSummaryVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVString name;
    if (version == 1) {
        m_themeId.Serialize(ar);
        m_designerId.Serialize(ar);
        name = ar.ReadString();
        m_designerName = ar.ReadString();
        m_designerCompany = ar.ReadString();
        m_designerContact = ar.ReadString();
        m_designerNotes = ar.ReadString();
        m_versionMajor = ar.ReadDWord();
        m_versionMinor = ar.ReadDWord();
        m_versionBuild = ar.ReadDWord();
    } else {
        m_themeId.Serialize(ar);
        m_versionMajor = ar.ReadDWord();
        m_versionMinor = ar.ReadDWord();
        m_versionBuild = ar.ReadDWord();
        m_designerId.Serialize(ar);
        name = ar.ReadString();
        m_designerName = ar.ReadString();
        m_designerCompany = ar.ReadString();
        m_designerContact = ar.ReadString();
        m_designerNotes = ar.ReadString();
        if (version == 3)
            m_summaryFlags = ar.ReadDWord();
    }
    // A theme rebuilt from a tour's own summary keeps the tour listed when it is saved again.
    m_recordFlags = m_summaryFlags & kSummaryListed;
    KVUndoSuppressor quiet;
    SetName(name);
}
