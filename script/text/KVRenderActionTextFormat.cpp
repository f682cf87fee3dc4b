// KVRenderActionTextFormat: copying, merging, intersecting, the derived words and the stored form.
#include "script/text/KVRenderActionTextFormat.h"

#include <cmath>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/text/KVActionValueArchive.h"
#include "script/value/KVActionConversions.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

constexpr uint32_t kFormatVersion = 1;
// Conversions outside a script run use the newest rules.
constexpr int kVersion = 8;

using P = KVRenderActionTextFormat::Property;

// Merge order: the values taken before the leading, after it, and at the end.
constexpr P kMergeFirst[] = {P::kAlign, P::kBlockIndent, P::kBold, P::kBullet, P::kColor,
                             P::kFont, P::kIndent, P::kItalic, P::kKerning};
constexpr P kMergeSecond[] = {P::kLeftMargin, P::kLetterSpacing, P::kRightMargin, P::kSize};
constexpr P kMergeLast[] = {P::kTarget, P::kUnderline, P::kUrl};

// Stored order of the values before tabStops (the leading factor sits before leading).
constexpr P kStoredBeforeFactor[] = {P::kAlign, P::kBlockIndent, P::kBold, P::kBullet, P::kColor,
                                     P::kFont, P::kIndent, P::kItalic, P::kKerning};
constexpr P kStoredAfterFactor[] = {P::kLeading, P::kLeftMargin, P::kLetterSpacing, P::kRightMargin, P::kSize};

bool IsDefined(const KVRenderActionObject& value)
{
    return !value.IsUndefinedOrNull();
}

// Value equality, with NaN equal to itself so that a format always equals its copy.
bool ValuesEqual(const KVRenderActionObject& a, const KVRenderActionObject& b)
{
    if (StrictEquals(a, b))
        return true;
    const KVRenderActionObject* x = a.Dereference();
    const KVRenderActionObject* y = b.Dereference();
    return x->IsNumeric() && y->IsNumeric() && IsActionNaN(x->AsNumber(kVersion)) && IsActionNaN(y->AsNumber(kVersion));
}

int32_t Wrap32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

} // namespace

KVRenderActionTextFormat::KVRenderActionTextFormat()
{
    SetObject();
    SetType(kActionTextFormat);
}

KVRenderActionTextFormat::KVRenderActionTextFormat(const KVRenderActionTextFormat& other) : KVRenderActionTextFormat()
{
    *this = other;
}

KVRenderActionTextFormat& KVRenderActionTextFormat::operator=(const KVRenderActionTextFormat& other)
{
    if (this == &other)
        return *this;
    m_tabStopTwips.clear();
    if (m_fontDef)
        DetachFontDef(true);
    m_mark = 0;
    m_alignCode = other.m_alignCode;
    m_colorWord = other.m_colorWord;
    for (int i = 0; i < kPropertyCount; ++i)
        if (i != kTabStops)
            m_values[i] = other.m_values[i];
    // A format keeps its own copy of the tab stops, never the other's array.
    if (other.GetTabStopArray())
        SetTabStopValues(other.GetTabStopValues());
    else
        m_values[kTabStops] = other.m_values[kTabStops];
    m_leadingFactor = other.m_leadingFactor;
    m_mark = other.m_mark;
    m_display = other.m_display;
    if (other.m_fontDef) {
        m_fontDef = other.m_fontDef;
        m_fontDef->AttachInstance();
    }
    UpdateTabStops();
    return *this;
}

KVRenderActionTextFormat::~KVRenderActionTextFormat()
{
    m_tabStopTwips.clear();
    if (m_fontDef)
        m_fontDef->DetachInstance();
    m_fontDef = nullptr;
}

void KVRenderActionTextFormat::Clear()
{
    m_tabStopTwips.clear();
    if (m_fontDef)
        DetachFontDef(true);
    m_mark = 0;
    // References to other script objects go too: the player frees them all after this.
    for (KVRenderActionObject& value : m_values)
        if (value.IsReference())
            value.SetUndefined();
    KVRenderActionObject::Clear();
}

void KVRenderActionTextFormat::Merge(const KVRenderActionTextFormat& other)
{
    for (P property : kMergeFirst) {
        if (!IsDefined(other.m_values[property]))
            continue;
        m_values[property] = other.m_values[property];
        if (property != P::kFont)
            continue;
        // A font named without a definition keeps its name; the stale definition goes.
        if (other.m_fontDef) {
            SetFontDef(other.m_fontDef);
            // The other's name stays, also where a stand-in font draws it.
            m_values[property] = other.m_values[property];
        } else if (m_fontDef)
            DetachFontDef(false);
    }
    // A factor of 0 only means "no automatic leading": the other's leading itself is then taken.
    double factor = IsDefined(other.m_leadingFactor) ? other.m_leadingFactor.ToNumber(kVersion) : 0.0;
    if (IsDefined(other.m_leadingFactor) && factor != 0.0)
        SetLeadingFactor(factor);
    else if (IsDefined(other.m_values[kLeading]))
        SetLeading(other.m_values[kLeading].AsInteger(kVersion));
    for (P property : kMergeSecond)
        if (IsDefined(other.m_values[property]))
            m_values[property] = other.m_values[property];
    if (other.GetTabStopArray())
        SetTabStopValues(other.GetTabStopValues());
    UpdateTabStops();
    for (P property : kMergeLast)
        if (IsDefined(other.m_values[property]))
            m_values[property] = other.m_values[property];
    if (IsDefined(other.m_values[kColor]))
        m_colorWord = other.m_colorWord;
    m_alignCode = 0;
    const KVRenderActionObject* align = m_values[kAlign].Dereference();
    if (align->IsString()) {
        const KVString& text = align->GetStringPayload();
        if (EqualsIgnoringCase(text, u"right"))
            m_alignCode = 1;
        else if (EqualsIgnoringCase(text, u"center"))
            m_alignCode = 2;
        else if (EqualsIgnoringCase(text, u"justify"))
            m_alignCode = 3;
    }
}

void KVRenderActionTextFormat::Intersect(const KVRenderActionTextFormat& other)
{
    for (int i = 0; i < kPropertyCount; ++i) {
        bool same = i == kTabStops ? GetTabStopTwipsEqual(other) : ValuesEqual(m_values[i], other.m_values[i]);
        if (!same)
            m_values[i].SetNull();
    }
    // Fonts compare by name: the bold and the plain face of one font are one font here. The
    // definition stays only where both use the same one.
    if (m_fontDef != other.m_fontDef)
        DetachFontDef(false);
}

bool KVRenderActionTextFormat::IsEqual(const KVRenderActionTextFormat& other) const
{
    for (int i = 0; i < kPropertyCount; ++i) {
        bool same = i == kTabStops ? GetTabStopTwipsEqual(other) : ValuesEqual(m_values[i], other.m_values[i]);
        if (!same)
            return false;
    }
    return true;
}

bool KVRenderActionTextFormat::GetTabStopTwipsEqual(const KVRenderActionTextFormat& other) const
{
    // Tab stops compare by their numbers: formats that differ only in tab stops must stay apart.
    std::vector<KVRenderActionObject> a = GetTabStopValues();
    std::vector<KVRenderActionObject> b = other.GetTabStopValues();
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return m_values[kTabStops].IsNull() == other.m_values[kTabStops].IsNull();
    for (size_t i = 0; i < a.size(); ++i)
        if (!ValuesEqual(a[i], b[i]) && a[i].ToNumber(kVersion) != b[i].ToNumber(kVersion))
            return false;
    return true;
}

void KVRenderActionTextFormat::SetFontDef(KVRenderFontDef* definition)
{
    if (definition == m_fontDef)
        return;
    if (m_fontDef)
        m_fontDef->DetachInstance();
    m_fontDef = definition;
    if (m_fontDef)
        m_fontDef->AttachInstance();
    // A stored name may end in NUL padding; scripts see the name before it.
    KVString name = m_fontDef ? m_fontDef->GetFontName() : KVString();
    if (const int nul = name.Find(u'\0'); nul >= 0)
        name = name.Left(nul);
    m_values[kFont].SetString(name);
}

void KVRenderActionTextFormat::DetachFontDef(bool clearName)
{
    if (m_fontDef)
        m_fontDef->DetachInstance();
    m_fontDef = nullptr;
    if (clearName)
        m_values[kFont].SetString(KVString());
}

double KVRenderActionTextFormat::SizeNumber() const
{
    return m_values[kSize].ToNumber(kVersion);
}

void KVRenderActionTextFormat::SetLeading(int32_t leading)
{
    // Leading is a distance in pixels: a later size leaves it as it is.
    m_leadingFactor.SetUndefined();
    m_values[kLeading].SetInteger(leading);
}

void KVRenderActionTextFormat::SetLeadingValue(double leading)
{
    m_leadingFactor.SetUndefined();
    m_values[kLeading].SetNumber(leading);
}

void KVRenderActionTextFormat::SetLeadingFactor(double factor)
{
    if (IsDefined(m_leadingFactor) && m_leadingFactor.ToNumber(kVersion) != 0.0)
        m_values[kLeading].SetInteger(0);
    if (factor == 0.0) {
        m_leadingFactor.SetUndefined();
        m_values[kLeading].SetInteger(0);
        return;
    }
    m_leadingFactor.SetNumber(factor);
    m_values[kLeading].SetInteger(TruncateToInt32(factor * SizeNumber()));
}

void KVRenderActionTextFormat::UpdateTabStops()
{
    m_tabStopTwips.clear();
    for (const KVRenderActionObject& value : GetTabStopValues())
        m_tabStopTwips.push_back(Wrap32(int64_t{TruncateToInt32(value.ToNumber(kVersion))} * 20));
}

KVRenderActionArray* KVRenderActionTextFormat::GetTabStopArray() const
{
    const KVRenderActionObject* value = m_values[kTabStops].Dereference();
    if (value == &m_values[kTabStops] || value->GetType() != kActionArray)
        return nullptr;
    return dynamic_cast<KVRenderActionArray*>(const_cast<KVRenderActionObject*>(value));
}

std::vector<KVRenderActionObject> KVRenderActionTextFormat::GetTabStopValues() const
{
    std::vector<KVRenderActionObject> values;
    KVRenderActionArray* array = GetTabStopArray();
    if (!array)
        return values;
    for (int32_t i = 0; i < array->GetCount(); ++i) {
        KVRenderActionObject* element = array->GetAt(i);
        values.push_back(element ? *element : KVRenderActionObject(0));
    }
    return values;
}

void KVRenderActionTextFormat::SetTabStopValues(const std::vector<KVRenderActionObject>& values)
{
    KVRef<KVRenderActionArray> array = NewCountedActionObject<KVRenderActionArray>(GetOwner());
    for (const KVRenderActionObject& value : values) {
        if (value.IsPrimitive())
            array->Append(value);
        else
            array->Append(KVRenderActionObject(value.ToNumber(kVersion)));
    }
    m_values[kTabStops].SetReference(array.get());
}

void KVRenderActionTextFormat::Set(Property property, const KVRenderActionObject& value)
{
    switch (property) {
    case kColor:
        m_values[kColor] = value;
        // Wrapped, not truncated: a script's colour reads back unsigned (0xFFFFFFFF for -1).
        m_colorWord = (static_cast<uint32_t>(WrapToInt32(value.ToNumber(kVersion))) << 8) | 0xFF;
        break;
    case kLeading:
        m_values[kLeading] = value;
        m_leadingFactor.SetInteger(0);
        break;
    case kSize:
        m_values[kSize] = value;
        if (IsDefined(m_leadingFactor) && m_leadingFactor.ToNumber(kVersion) != 0.0)
            m_values[kLeading].SetInteger(TruncateToInt32(m_leadingFactor.ToNumber(kVersion) * SizeNumber()));
        break;
    case kTabStops:
        SetTabStopsFrom(value.Dereference());
        break;
    default:
        m_values[property] = value;
        break;
    }
}

void KVRenderActionTextFormat::SetTabStopsFrom(const KVRenderActionObject* value)
{
    auto* array = dynamic_cast<KVRenderActionArray*>(const_cast<KVRenderActionObject*>(value));
    if (!array || value->GetType() != kActionArray)
        return;
    std::vector<KVRenderActionObject> values;
    for (int32_t i = 0; i < array->GetCount(); ++i) {
        KVRenderActionObject* element = array->GetAt(i);
        values.push_back(element ? *element : KVRenderActionObject());
    }
    SetTabStopValues(values);
}

void KVRenderActionTextFormat::MakeStandalone()
{
    std::vector<KVRenderActionObject> tabs = GetTabStopValues();
    bool hadTabs = GetTabStopArray() != nullptr;
    SetOwner(nullptr);
    for (KVRenderActionObject& value : m_values)
        if (!value.IsPrimitive())
            value.SetUndefined();
    if (!m_leadingFactor.IsPrimitive())
        m_leadingFactor.SetUndefined();
    if (hadTabs)
        SetTabStopValues(tabs);
}

void KVRenderActionTextFormat::MarkUsedFont(KVRenderDictionary* dictionary, KVRenderDictionary* target)
{
    KVRenderFontDef* font = m_fontDef;
    if (!font && dictionary) {
        const KVRenderActionObject* name = m_values[kFont].Dereference();
        if (name->IsString())
            font = dynamic_cast<KVRenderFontDef*>(dictionary->LookupName(name->GetStringPayload()));
    }
    if (!font || !dictionary || dictionary->Lookup(font->GetCharacterId()) != font)
        return;
    font->SetMark(true);
    if (target)
        font->SetRemapId(target->AllocateId());
    font->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
}

void KVRenderActionTextFormat::Serialize(KVArchive& ar)
{
    uint32_t records = 0;
    SerializeAt(ar, KVActionValueWalk{0, &records});
}

void KVRenderActionTextFormat::SerializeAt(KVArchive& ar, KVActionValueWalk walk)
{
    KVActionRuntime* owner = GetOwner();
    if (ar.IsStoring()) {
        ar.WriteDWord(kFormatVersion);
        SerializeActionObjectPartAt(ar, *this, owner, walk);
        ar.WriteDWord(m_alignCode);
        ar.WriteDWord(static_cast<uint32_t>(m_tabStopTwips.size()));
        for (int32_t twips : m_tabStopTwips)
            ar.WriteDWord(static_cast<uint32_t>(twips));
        ar.WriteDWord(m_colorWord);
    } else {
        if (ar.ReadDWord() != kFormatVersion)
            ThrowArchiveException(KVArchiveException::badSchema);
        SerializeActionObjectPartAt(ar, *this, owner, walk);
        m_alignCode = ar.ReadDWord();
        uint32_t count = ar.ReadDWord();
        m_tabStopTwips.clear();
        // Grows with the data actually present: a false count ends at the end of the data.
        for (uint32_t i = 0; i < count; ++i)
            m_tabStopTwips.push_back(static_cast<int32_t>(ar.ReadDWord()));
        m_colorWord = ar.ReadDWord();
    }
    for (P property : kStoredBeforeFactor)
        SerializeActionValueAt(ar, m_values[property], owner, walk.Deeper());
    SerializeActionValueAt(ar, m_leadingFactor, owner, walk.Deeper());
    for (P property : kStoredAfterFactor)
        SerializeActionValueAt(ar, m_values[property], owner, walk.Deeper());
    // tabStops is stored as an Array object whose elements travel as its members, so that they
    // survive a save and load; a format without tab stops stores an empty Array.
    if (ar.IsStoring()) {
        KVRenderActionArray* array = GetTabStopArray();
        KVRenderActionArray empty;
        SerializeActionObjectPartAt(ar, array ? *array : empty, owner, walk.Deeper());
    } else {
        KVRef<KVRenderActionArray> array = NewCountedActionObject<KVRenderActionArray>(owner);
        SerializeActionObjectPartAt(ar, *array, owner, walk.Deeper());
        if (array->GetCount() > 0)
            m_values[kTabStops].SetReference(array.get());
        else
            m_values[kTabStops].SetUndefined();
    }
    for (P property : kMergeLast)
        SerializeActionValueAt(ar, m_values[property], owner, walk.Deeper());
}
