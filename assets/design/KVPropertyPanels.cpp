// Reading the property panels of a design's sequence action.
#include "assets/design/KVPropertyPanels.h"

#include <vector>

#include "assets/base/KVOAsset.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionDate.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

const KVString kCommandID(u"KVCommandID");
const KVString kTitle(u"KVTitle");
const KVString kAffectsVisuals(u"KVAffectsVisuals");

// The member with references followed; null when absent.
KVRenderActionObject* Member(KVRenderActionObject* object, const char16_t* name, KVRenderActionObject& holder)
{
    if (!object || !object->GetMember(KVString(name), holder))
        return nullptr;
    KVRenderActionObject* target = holder.Dereference();
    return target && !target->IsUndefined() ? target : nullptr;
}

// Property values are often primitives, which take no members through the script's SetMember:
// the stamps are written on the value's own member list.
void Stamp(KVRenderActionObject& value, const KVString& name, const KVRenderActionObject& stamp)
{
    if (KVRenderActionVariable* member = value.FindMember(name))
        member->GetValue() = stamp;
    else
        value.AddMember(name, stamp, 0);
}

// The stamp's value, or null.
const KVRenderActionObject* StampOf(const KVRenderActionObject& value, const KVString& name)
{
    const KVRenderActionVariable* member = value.FindMember(name);
    return member ? member->GetValue().Dereference() : nullptr;
}

KVRenderActionArray* AsArray(KVRenderActionObject* value)
{
    return value && value->GetType() == kActionArray ? dynamic_cast<KVRenderActionArray*>(value) : nullptr;
}

void CopyPrototype(const KVRenderActionObject& from, KVRenderActionObject& to)
{
    if (KVRenderActionObject* proto = from.GetProto())
        to.SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(proto), kMemberHidden);
}

// The first value of a new property, made from the kind of the theme's value.
KVRenderActionObject InitialValue(KVRenderActionObject& entry, KVRenderActionObject& value, KVActionRuntime* runtime)
{
    KVRenderActionObject holder;
    switch (value.GetType()) {
    case kActionArray: {
        KVRenderActionObject* initial = Member(&entry, u"KVInitialValue", holder);
        return KVRenderActionObject(initial ? initial->AsInteger(8) : 0);
    }
    case kActionDate:
        if (auto* date = dynamic_cast<KVRenderActionDate*>(&value); date && runtime) {
            KVRef<KVRenderActionDate> copy = runtime->Create<KVRenderActionDate>();
            copy->GetDateTime() = date->GetDateTime();
            CopyPrototype(*date, *copy);
            return KVRenderActionObject::Reference(copy.get());
        }
        break;
    case kActionColor: {
        KVRenderActionObject* initial = Member(&value, u"KVInitialColor", holder);
        // A colour without an initial colour starts black.
        const uint32_t word = initial ? static_cast<uint32_t>(initial->AsInteger(8)) : 0;
        return KVRenderActionObject(static_cast<int32_t>((word >> 8) & 0xFFFFFF));
    }
    case kActionTextFormat:
        if (auto* format = dynamic_cast<KVRenderActionTextFormat*>(&value); format && runtime) {
            KVRef<KVRenderActionTextFormat> copy = runtime->Create<KVRenderActionTextFormat>(*format);
            CopyPrototype(*format, *copy);
            return KVRenderActionObject::Reference(copy.get());
        }
        break;
    default:
        break;
    }
    return value.IsHeap() ? KVRenderActionObject::Reference(&value) : KVRenderActionObject(value);
}

void ReadEntry(KVRenderActionObject& entry, KVRenderActionObject& values, KVRenderActionObject* replacement)
{
    KVRenderActionObject valueHolder, titleHolder, nameHolder, idHolder;
    KVRenderActionObject* value = Member(&entry, u"KVValue", valueHolder);
    KVRenderActionObject* title = Member(&entry, u"KVTitle", titleHolder);
    KVRenderActionObject* variable = Member(&entry, u"KVVariableName", nameHolder);
    KVRenderActionObject* commandId = Member(&entry, u"KVCommandID", idHolder);
    if (!value || !title || !variable || !commandId || value->IsNull())
        return;
    const KVString name = variable->ToString(8);
    KVRenderActionObject replacementHolder;
    if (KVRenderActionObject* replaced = replacement ? Member(replacement, name.GetString(), replacementHolder) : nullptr)
        value = replaced;
    KVString titleText = title->ToString(8);
    KVRenderActionObject fallbackHolder;
    if (titleText.IsEmpty())
        if (KVRenderActionObject* fallback = Member(&entry, u"KVDescriptionTitle", fallbackHolder))
            titleText = fallback->ToString(8);
    KVRenderActionObject visualsHolder;
    KVRenderActionObject* visuals = Member(&entry, u"KVAffectsVisuals", visualsHolder);
    const bool affectsVisuals = visuals ? visuals->ToBoolean(8) : true;

    KVRenderActionVariable* member = values.FindMember(name);
    if (!member) {
        member = values.AddMember(name, InitialValue(entry, *value, values.GetOwner()), 0);
    } else {
        KVRenderActionObject* current = member->GetValue().Dereference();
        auto* currentFormat = dynamic_cast<KVRenderActionTextFormat*>(current);
        auto* themeFormat = dynamic_cast<KVRenderActionTextFormat*>(value);
        if (currentFormat && themeFormat && currentFormat != themeFormat)
            *currentFormat = *themeFormat;
    }
    if (!member)
        return;
    KVRenderActionObject* stamped = member->GetValue().Dereference();
    Stamp(*stamped, kCommandID, KVRenderActionObject(commandId->AsInteger(8)));
    Stamp(*stamped, kTitle, KVRenderActionObject(titleText));
    Stamp(*stamped, kAffectsVisuals, KVRenderActionObject(affectsVisuals));
}

} // namespace

void ReadPropertyPanels(KVOAsset* asset, KVRenderActionObject* values, KVRenderActionObject* replacement)
{
    if (!values)
        return;
    for (KVRenderActionVariable* member = values->GetFirstMember(); member; member = member->GetNext())
        if (KVRenderActionObject* value = member->GetValue().Dereference())
            Stamp(*value, kCommandID, KVRenderActionObject(-1));

    KVRenderActionObject panelsHolder;
    KVRenderActionObject* design = asset ? asset->GetDesignValues().Dereference() : nullptr;
    KVRenderActionArray* panels = AsArray(Member(design, u"KVPanels", panelsHolder));
    if (panels) {
        for (int32_t p = 0; p < panels->GetCount(); ++p) {
            KVRenderActionObject* panelValue = panels->GetAt(p);
            KVRenderActionArray* panel = AsArray(panelValue ? panelValue->Dereference() : nullptr);
            if (!panel)
                continue;
            for (int32_t e = 0; e < panel->GetCount(); ++e) {
                KVRenderActionObject* entry = panel->GetAt(e);
                if (KVRenderActionObject* target = entry ? entry->Dereference() : nullptr)
                    ReadEntry(*target, *values, replacement);
            }
        }
    }

    std::vector<KVString> stale;
    for (KVRenderActionVariable* member = values->GetFirstMember(); member; member = member->GetNext()) {
        const KVRenderActionObject* value = member->GetValue().Dereference();
        const KVRenderActionObject* id = value ? StampOf(*value, kCommandID) : nullptr;
        if (id && id->AsInteger(8) < 0)
            stale.push_back(member->GetName());
    }
    for (const KVString& name : stale)
        values->DeleteMember(name);
}
