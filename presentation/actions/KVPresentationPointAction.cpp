// KVPresentationPointAction: construction, undoable setters, actor renumbering and the stored forms.
#include "presentation/actions/KVPresentationPointAction.h"

#include <iterator>
#include <memory>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVListKinds.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "script/library/KVRenderActionDate.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/value/KVRenderActionVariable.h"

KV_IMPLEMENT_SERIAL(KVPresentationPointAction, KVNamedUndoObject, 1103, kKVSchemaVersionable | 2)

namespace {

struct SequenceType {
    const char16_t* name;
    int32_t type;
};

constexpr SequenceType kSequenceTypes[] = {
    {u"KVAddActor", KVPresentationPointAction::kTypeAddActor},
    {u"KVRemoveActor", KVPresentationPointAction::kTypeRemoveActor},
    {u"KVExchange", KVPresentationPointAction::kTypeExchange},
    {u"KVAddContent", KVPresentationPointAction::kTypeAddContent},
    {u"KVRemoveContent", KVPresentationPointAction::kTypeRemoveContent},
    {u"KVTransformActor", KVPresentationPointAction::kTypeTransformActor},
    {u"KVAddSound", KVPresentationPointAction::kTypeAddSound},
    {u"KVRemoveSound", KVPresentationPointAction::kTypeRemoveSound},
    {u"KVSoundVolume", KVPresentationPointAction::kTypeSoundVolume},
    {u"KVSoundPan", KVPresentationPointAction::kTypeSoundPan},
    {u"KVSoundTransform", KVPresentationPointAction::kTypeSoundTransform},
};

// The old value of a variable change.
struct VariableRecord {
    KVString path;
    KVRenderActionObject value;
};

constexpr int kVersion = 8;

// The opacity lives in the colour transform, which the placement stores only with its flag.
constexpr uint16_t kPlacementFlags = KVRenderPlaceObject::kHasMatrix | KVRenderPlaceObject::kHasColorTransform;

bool SamePrimitive(const KVRenderActionObject& a, const KVRenderActionObject& b)
{
    return a.GetType() == b.GetType() && a.FormatString(kVersion) == b.FormatString(kVersion);
}

// The TextFormat's properties by name, in the order of its property list.
constexpr const char16_t* kFormatProperties[] = {
    u"align", u"blockIndent", u"bold", u"bullet", u"color", u"font", u"indent", u"italic", u"kerning",
    u"leading", u"leftMargin", u"letterSpacing", u"rightMargin", u"size", u"tabStops", u"target",
    u"underline", u"url"};
static_assert(std::size(kFormatProperties) == KVRenderActionTextFormat::kPropertyCount);

int FormatPropertyOf(const KVString& name)
{
    for (int i = 0; i < KVRenderActionTextFormat::kPropertyCount; ++i)
        if (name == kFormatProperties[i])
            return i;
    return -1;
}

void CopyMembers(KVRenderActionObject& target, const KVRenderActionObject& source)
{
    target.RemoveAllMembers();
    for (KVRenderActionVariable* member = source.GetFirstMember(); member; member = member->GetNext())
        target.AddMember(member->GetName(), member->GetValue(), member->GetMemberFlags());
}

} // namespace

KVString KVPresentationPointAction::FormatActorClipName(int32_t actorId)
{
    KVString name;
    name.Format(u"KVA%d", actorId);
    return name;
}

KVPresentationPointAction::KVPresentationPointAction()
{
    Init();
}

KVPresentationPointAction::KVPresentationPointAction(int32_t actorId, int32_t actionId, const KVString& sequenceName,
                                                     const char16_t* customText, const KVRenderPlaceObject* placement)
{
    Init();
    if (placement) {
        m_placement.CopyFrom(*placement);
        m_placement.m_flags |= kPlacementFlags;
        m_placement.m_colorTransform.alphaMul = 100;
        m_placement.m_colorTransform.UpdateIdentityFlag();
    }
    m_actorId = actorId;
    m_actionId = actionId;
    m_sequenceName = sequenceName;
    if (customText)
        m_customText = customText;
    ResetWorkingVariables();
    UpdateSequenceType();
}

KVPresentationPointAction::KVPresentationPointAction(const KVPresentationPointAction& other)
    : KVNamedUndoObject(other),
      m_flags(other.m_flags),
      m_duration(other.m_duration),
      m_actionId(other.m_actionId),
      m_startTime(other.m_startTime),
      m_dependency(other.m_dependency),
      m_dependentActionId(other.m_dependentActionId),
      m_dependentActorId(other.m_dependentActorId),
      m_actorId(other.m_actorId),
      m_actorTarget(other.m_actorTarget),
      m_actorName(other.m_actorName),
      m_mediaRect(other.m_mediaRect),
      m_customText(other.m_customText),
      m_sequenceName(other.m_sequenceName),
      m_type(other.m_type)
{
    m_placement.CopyFrom(other.m_placement);
    m_variables.SetObject();
    CopyMembers(m_variables, other.m_variables);
    m_workingVariables = other.m_workingVariables;
    CopyMembers(m_workingVariables, other.m_workingVariables);
    auto* list = new KVActionDataList(32);
    list->EnableUndo();
    m_dataList.reset(list);
    KVUndoSuppressor quiet;
    for (KVPOSITION pos = other.m_dataList->GetHeadPosition(); pos;) {
        auto* data = static_cast<KVActionData*>(other.m_dataList->GetNext(pos));
        if (KVActionData* copy = data->Clone()) {
            KVRef<KVActionData> hold(copy);
            m_dataList->AddTail(copy);
        }
    }
}

KVPresentationPointAction::~KVPresentationPointAction() = default;

void KVPresentationPointAction::Init()
{
    m_flags = 0;
    m_duration = 0;
    m_startTime = 0;
    m_actionId = -1;
    m_actorId = -1;
    m_dependency = nullptr;
    m_dependentActionId = -1;
    m_dependentActorId = -1;
    m_placement.m_flags |= kPlacementFlags;
    m_placement.m_colorTransform.alphaMul = 100;
    m_placement.m_colorTransform.UpdateIdentityFlag();
    m_mediaRect = KVRect::Unset();
    auto* list = new KVActionDataList(32);
    list->EnableUndo();
    m_dataList.reset(list);
    m_variables.SetObject();
    ResetWorkingVariables();
}

void KVPresentationPointAction::ResetWorkingVariables()
{
    m_workingVariables.RemoveAllMembers();
    m_workingVariables.SetInteger(m_actionId);
    m_workingVariables.AddMember(KVString(u"mActionID"), KVRenderActionObject(m_actionId), 0);
    m_workingVariables.AddMember(KVString(u"mActorInstanceID"), KVRenderActionObject(m_actorId), 0);
}

void KVPresentationPointAction::UpdateSequenceType()
{
    for (const SequenceType& entry : kSequenceTypes) {
        if (m_sequenceName == entry.name) {
            m_type = entry.type;
            return;
        }
    }
    m_type = m_customText.IsEmpty() ? kTypeNone : kTypeCustom;
}

KVRef<KVPresentationPointAction> KVPresentationPointAction::Clone() const
{
    auto* copy = new KVPresentationPointAction(*this);
    copy->EnableUndo();
    return KVRef<KVPresentationPointAction>(copy);
}

uint32_t KVPresentationPointAction::GetStartTime() const
{
    uint32_t start = m_startTime;
    // A chain that loops back on itself ends where it repeats.
    int guard = 0;
    for (const KVPresentationPointAction* at = this; at->m_dependentActionId != -1 && at->m_dependency && guard < 4096;
         ++guard) {
        at = at->m_dependency;
        if (at->m_startTime > start)
            start = at->m_startTime;
    }
    return start;
}

bool KVPresentationPointAction::DependsOnActor(int32_t actorId) const
{
    int guard = 0;
    for (const KVPresentationPointAction* at = this; at && guard < 4096; at = at->m_dependency, ++guard) {
        if (at->m_actorId == actorId)
            return true;
    }
    return false;
}

void KVPresentationPointAction::SetPositionRaw(int32_t x, int32_t y)
{
    const int32_t dx = x - m_placement.m_matrix.tx;
    const int32_t dy = y - m_placement.m_matrix.ty;
    m_placement.m_matrix.tx = x;
    m_placement.m_matrix.ty = y;
    if (m_mediaRect.left != kKVRectUnset) {
        m_mediaRect.left += dx;
        m_mediaRect.right += dx;
        m_mediaRect.top += dy;
        m_mediaRect.bottom += dy;
    }
}

void KVPresentationPointAction::SetPosition(int32_t x, int32_t y)
{
    if (m_placement.m_matrix.tx == x && m_placement.m_matrix.ty == y)
        return;
    RecordPointChange(KVPoint(m_placement.m_matrix.tx, m_placement.m_matrix.ty), kKVActionPosition);
    SetPositionRaw(x, y);
    NotifyChange(kKVActionPosition, 0);
}

void KVPresentationPointAction::SetDuration(uint32_t milliseconds)
{
    if (m_duration == milliseconds)
        return;
    RecordDWordChange(m_duration, kKVActionDuration);
    m_duration = milliseconds;
    NotifyChange(kKVActionDuration, 0);
}

void KVPresentationPointAction::SetStartTime(uint32_t milliseconds)
{
    if (m_startTime == milliseconds)
        return;
    RecordDWordChange(m_startTime, kKVActionStartTime);
    m_startTime = milliseconds;
    NotifyChange(kKVActionStartTime, 0);
}

bool KVPresentationPointAction::SetVariable(const KVString& path, const KVRenderActionObject& value)
{
    KVRenderActionObject* holder = &m_variables;
    KVString rest = path;
    for (int dot = rest.Find(u'.'); dot >= 0; dot = rest.Find(u'.')) {
        KVRenderActionVariable* part = holder->FindMember(rest.Left(dot));
        if (!part)
            return false;
        holder = part->GetValue().Dereference();
        if (!holder)
            return false;
        rest = rest.Mid(dot + 1);
    }
    // A property of a TextFormat variable (a text panel) lives in the format, not as a member.
    auto* format = holder->GetType() == kActionTextFormat ? dynamic_cast<KVRenderActionTextFormat*>(holder) : nullptr;
    if (const int property = format ? FormatPropertyOf(rest) : -1; property >= 0) {
        const auto which = static_cast<KVRenderActionTextFormat::Property>(property);
        const KVRenderActionObject& current = *format->Get(which).Dereference();
        if (current.GetType() > kActionNumber || (value.GetType() == current.GetType() && SamePrimitive(current, value)))
            return false;
        auto record = std::make_unique<VariableRecord>();
        record->path = path;
        record->value = current;
        if (RecordPointerChange(record.get(), kKVActionVariable))
            record.release();
        format->Set(which, value);
        NotifyChange(kKVActionVariable, KVChangeArgOf(&path));
        return true;
    }
    KVRenderActionVariable* member = holder->FindMember(rest);
    if (!member)
        return false;
    KVRenderActionObject* old = member->GetValue().Dereference();
    if (!old)
        return false;
    auto record = std::make_unique<VariableRecord>();
    record->path = path;
    if (old->GetType() == kActionDate) {
        auto* date = static_cast<KVRenderActionDate*>(old);
        const auto time = static_cast<int64_t>(value.ToNumber(kVersion));
        if (date->GetDateTime().GetTime() == time)
            return false;
        record->value.SetNumber(static_cast<double>(date->GetDateTime().GetTime()));
        if (RecordPointerChange(record.get(), kKVActionVariable))
            record.release();
        date->GetDateTime().SetTime(time);
    } else {
        // A member that refers to an object other than a date is left alone.
        if (member->GetValue().IsReference() || old->GetType() > kActionNumber || SamePrimitive(*old, value))
            return false;
        record->value = *old;
        if (RecordPointerChange(record.get(), kKVActionVariable))
            record.release();
        holder->SetMember(rest, value);
    }
    NotifyChange(kKVActionVariable, KVChangeArgOf(&path));
    return true;
}

void KVPresentationPointAction::SetMatrix(const KVRenderMatrix& matrix)
{
    if (m_placement.m_matrix == matrix)
        return;
    const KVRenderMatrix& m = m_placement.m_matrix;
    const int32_t words[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    RecordBufferChange(words, sizeof words, kKVActionMatrix);
    m_placement.m_matrix = matrix;
    NotifyChange(kKVActionMatrix, 0);
}

void KVPresentationPointAction::SetAlpha(int32_t percent)
{
    KVRenderColorTransform& transform = m_placement.m_colorTransform;
    if (transform.alphaMul == percent)
        return;
    RecordLongChange(transform.alphaMul, kKVActionAlpha);
    transform.alphaMul = percent;
    transform.UpdateIdentityFlag();
    NotifyChange(kKVActionAlpha, 0);
}

void KVPresentationPointAction::SetDependentAction(KVPresentationPointAction* action)
{
    m_dependency = action;
    m_dependentActionId = action ? action->m_actionId : -1;
    m_dependentActorId = action ? action->m_actorId : -1;
}

void KVPresentationPointAction::Offset(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    SetPosition(m_placement.m_matrix.tx + dx * 20, m_placement.m_matrix.ty + dy * 20);
}

void KVPresentationPointAction::RenameTarget(int32_t oldId, int32_t newId)
{
    m_actorTarget.Replace(FormatActorClipName(oldId), FormatActorClipName(newId));
}

void KVPresentationPointAction::RenumberActor(int32_t actorId, int32_t depth)
{
    RenameTarget(m_actorId, actorId);
    if (m_dependentActorId == m_actorId)
        m_dependentActorId = actorId;
    m_actorId = actorId;
    m_placement.m_depth = depth;
}

void KVPresentationPointAction::RemapActor(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap,
                                          KVUndoMapDWORDToDWORD& depthMap)
{
    uint32_t mapped = 0;
    if (!actorMap.Lookup(static_cast<uint32_t>(m_actorId), mapped)) {
        mapped = presentation ? presentation->TakeNextActorNumber() : static_cast<uint32_t>(m_actorId);
        actorMap.SetAt(static_cast<uint32_t>(m_actorId), mapped);
    }
    RenameTarget(m_actorId, static_cast<int32_t>(mapped));
    m_actorId = static_cast<int32_t>(mapped);
    depthMap.SetAt(mapped, static_cast<uint32_t>(m_placement.m_depth));
    uint32_t dependent = 0;
    if (m_dependentActorId != -1 && actorMap.Lookup(static_cast<uint32_t>(m_dependentActorId), dependent))
        m_dependentActorId = static_cast<int32_t>(dependent);
}

bool KVPresentationPointAction::SetDepthFromMap(const KVUndoMapDWORDToDWORD& map)
{
    uint32_t depth = 0;
    if (!map.Lookup(static_cast<uint32_t>(m_actorId), depth))
        return false;
    m_placement.m_depth = static_cast<int32_t>(depth);
    return true;
}

bool KVPresentationPointAction::AddActionData(KVActionData* data)
{
    if (!m_dataList || !data)
        return false;
    m_dataList->AddTail(data);
    return true;
}

KVActionData* KVPresentationPointAction::FindActionData(const KVString& name) const
{
    if (KVPOSITION pos = m_dataList ? m_dataList->FindByName(name) : nullptr)
        return m_dataList->GetDataAt(pos);
    return nullptr;
}

bool KVPresentationPointAction::HasActionData(const KVActionData* data) const
{
    return m_dataList && m_dataList->Find(data) != nullptr;
}

void KVPresentationPointAction::ResetActionData()
{
    for (KVPOSITION pos = m_dataList->GetHeadPosition(); pos;)
        static_cast<KVActionData*>(m_dataList->GetNext(pos))->ResetValues();
}

void KVPresentationPointAction::FreeUndoData(KVUndoData& record)
{
    if (record.m_changeCode == kKVActionOwnedRecord && record.m_valueType == KVUndoValueType::pointer)
        delete static_cast<KVObject*>(record.TakePointer());
    else if (record.m_changeCode == kKVActionVariable && record.m_valueType == KVUndoValueType::pointer)
        delete static_cast<VariableRecord*>(record.TakePointer());
    KVNamedUndoObject::FreeUndoData(record);
}

void KVPresentationPointAction::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVActionPosition: {
        KVPoint point = record.GetPoint();
        SetPosition(point.x, point.y);
        break;
    }
    case kKVActionDuration:
        SetDuration(record.GetDWord());
        break;
    case kKVActionStartTime:
        SetStartTime(record.GetDWord());
        break;
    case kKVActionVariable: {
        std::unique_ptr<VariableRecord> old(static_cast<VariableRecord*>(record.TakePointer()));
        if (old)
            SetVariable(old->path, old->value);
        break;
    }
    case kKVActionMatrix: {
        if (record.GetLength() < 24)
            break;
        const uint8_t* bytes = record.GetBytes();
        int32_t w[6];
        for (int i = 0; i < 6; ++i)
            w[i] = static_cast<int32_t>(bytes[i * 4] | (bytes[i * 4 + 1] << 8) | (bytes[i * 4 + 2] << 16) |
                                        (static_cast<uint32_t>(bytes[i * 4 + 3]) << 24));
        SetMatrix(KVRenderMatrix(w[0], w[1], w[2], w[3], w[4], w[5]));
        break;
    }
    case kKVActionAlpha:
        SetAlpha(record.GetLong());
        break;
    default:
        KVNamedUndoObject::ApplyUndo(record);
        break;
    }
}

void KVPresentationPointAction::Serialize(KVArchive& ar)
{
    SerializeForm(ar, true);
}

void KVPresentationPointAction::SerializeListElement(KVArchive& ar)
{
    SerializeForm(ar, false);
}

void KVPresentationPointAction::SerializeForm(KVArchive& ar, bool withCustomText)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(2);
        KVNamedUndoObject::Serialize(ar);
        // What playback and the script writer mark on the action is no part of the tour.
        ar.WriteDWord(m_flags & ~(kRunBits | kWritten));
        ar.WriteDWord(m_duration);
        ar.WriteDWord(static_cast<uint32_t>(m_actionId));
        ar.WriteDWord(m_startTime);
        if (withCustomText)
            ar.WriteString(m_customText);
        ar.WriteString(m_sequenceName);
        ar.WriteDWord(static_cast<uint32_t>(m_dependentActionId));
        ar.WriteString(m_actorTarget);
        ar.WriteString(m_actorName);
        ar.WriteDWord(static_cast<uint32_t>(m_actorId));
        ar.WriteObject(&m_placement);
        m_variables.Serialize(ar);
        m_dataList->Serialize(ar);
        ar.WriteDWord(static_cast<uint32_t>(m_dependentActorId));
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > 2)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVNamedUndoObject::Serialize(ar);
    m_flags = ar.ReadDWord();
    m_duration = ar.ReadDWord();
    m_actionId = static_cast<int32_t>(ar.ReadDWord());
    m_startTime = ar.ReadDWord();
    if (withCustomText)
        m_customText = ar.ReadString();
    m_sequenceName = ar.ReadString();
    m_dependentActionId = static_cast<int32_t>(ar.ReadDWord());
    m_actorTarget = ar.ReadString();
    m_actorName = ar.ReadString();
    m_actorId = static_cast<int32_t>(ar.ReadDWord());
    if (std::unique_ptr<KVRenderPlaceObject> placement = ReadPlaceObject(ar))
        m_placement.CopyFrom(*placement);
    m_placement.m_flags |= kPlacementFlags;
    if (m_placement.m_colorTransform.alphaMul > 100)
        m_placement.m_colorTransform.alphaMul = 100;
    m_placement.m_colorTransform.UpdateIdentityFlag();
    m_variables.RemoveAllMembers();
    m_variables.Serialize(ar);
    // The variables stay an object whatever the record held.
    if (m_variables.GetType() != kActionObject)
        m_variables.SetObject();
    {
        KVUndoSuppressor quiet;
        m_dataList->RemoveAll(false);
        m_dataList->Serialize(ar);
        RequireListKind<KVActionData>(*m_dataList);
    }
    ResetWorkingVariables();
    m_dependentActorId = m_actorId;
    if (version >= 2)
        m_dependentActorId = static_cast<int32_t>(ar.ReadDWord());
    UpdateSequenceType();
}
