// The interpreter context: special identifiers, variable lookup and assignment, target paths.
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

bool EqualsIgnoringCase(const KVString& a, const char16_t* b)
{
    int length = a.GetLength();
    for (int i = 0; i < length; ++i) {
        char16_t c = a[i];
        char16_t d = b[i];
        if (d == 0)
            return false;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (d >= u'A' && d <= u'Z')
            d = static_cast<char16_t>(d + 32);
        if (c != d)
            return false;
    }
    return b[length] == 0;
}

} // namespace

bool KVRenderActionContext::GetSuper(KVRenderActionObject& result)
{
    if (m_constructors.empty() || !m_constructors.back())
        return false;
    KVRenderActionObject prototype;
    if (!m_constructors.back()->GetMember(KVString(u"prototype"), prototype))
        return false;
    KVRenderActionObject superClass;
    if (!prototype.Dereference()->GetMember(KVString(u"constructor"), superClass))
        return false;
    KVRenderActionObject* target = superClass.Dereference();
    if (!target->IsHeap())
        return false;
    result.SetReference(target);
    m_pendingSuper = KVActionRef(target);
    return true;
}

bool KVRenderActionContext::ResolveSpecialIdentifier(const KVString& name, KVRenderActionObject& result)
{
    if (name.IsEmpty()) {
        KVRenderActionObject* clip = GetTargetClip();
        if (!clip)
            return false;
        result.SetReference(clip);
        return true;
    }
    if (EqualsIgnoringCase(name, u"this")) {
        if (!GetThis())
            return false;
        result.SetReference(GetThis());
        return true;
    }
    // Version 4 movies see an ordinary variable by that name.
    if (GetVersion() >= 5 && EqualsIgnoringCase(name, u"_global")) {
        result.SetReference(GetGlobal());
        return true;
    }
    if (EqualsIgnoringCase(name, u"super"))
        return GetSuper(result);
    if (name.GetLength() > 6 && name.View().substr(0, 6) == u"_level") {
        int32_t level = 0;
        for (int i = 6; i < name.GetLength(); ++i) {
            char16_t c = name[i];
            if (c < u'0' || c > u'9')
                return false;
            if (level > 100000000)
                return false;
            level = level * 10 + (c - u'0');
        }
        KVRenderActionObject* root = m_runtime.GetHost().GetLevel(level);
        if (!root)
            return false;
        result.SetReference(root);
        return true;
    }
    return false;
}

bool KVRenderActionContext::LookupVariable(const KVString& name, KVRenderActionObject& result, KVActionRef* foundIn)
{
    if (m_targetUnresolved)
        return false;
    if (m_target) {
        if (!m_target->GetMember(name, result))
            return false;
        if (foundIn)
            *foundIn = m_target;
        return true;
    }
    for (KVVariableScope* scope = GetScope(); scope; scope = scope->GetParent()) {
        for (int i = scope->GetWithCount() - 1; i >= 0; --i) {
            KVRenderActionObject* object = scope->GetWithObject(i);
            if (object && object->GetMember(name, result)) {
                if (foundIn)
                    *foundIn = KVActionRef(object);
                return true;
            }
        }
        KVRenderActionObject* activation = scope->GetActivation();
        // Version 4 scripts do not see the global object's members (NaN, Infinity...).
        if (activation == GetGlobal() && GetVersion() < 5)
            continue;
        if (activation && activation->GetMember(name, result)) {
            if (foundIn)
                *foundIn = KVActionRef(activation);
            return true;
        }
    }
    return false;
}

bool KVRenderActionContext::ResolveTargetPath(KVString& path, KVRenderActionObject& result, KVActionRef* foundIn)
{
    if (path.FindOneOf(u"/:.") < 0)
        return false;
    char16_t separator = u'.';
    KVString text = path;
    if (text.Find(u'/') < 0) {
        text.Replace(u".:", u".");
        text.Replace(u':', u'.');
    } else {
        separator = u'/';
        text.Replace(u"/:", u"/");
        text.Replace(u':', u'/');
    }
    KVRenderActionObject current;
    bool haveStart = false;
    if (text[0] == u'/') {
        text = text.Mid(1);
        KVVariableScope* scope = GetScope();
        KVRenderActionObject* timeline = scope ? scope->GetTimeline() : nullptr;
        KVActionClip* clip = timeline ? timeline->AsClip() : nullptr;
        KVRenderActionObject* root = clip ? clip->GetRootClip() : nullptr;
        if (!root)
            return false;
        current.SetReference(root);
        haveStart = true;
    } else {
        int first = text.Find(separator);
        if (first <= 0) {
            if (!ResolveSpecialIdentifier(first < 0 ? text : KVString(), current))
                return false;
            haveStart = true;
            text = first < 0 ? KVString() : text.Mid(first + 1);
        } else {
            KVString segment = text.Left(first);
            if (ResolveSpecialIdentifier(segment, current) || LookupVariable(segment, current, foundIn)) {
                haveStart = true;
                text = text.Mid(first + 1);
            } else if (ResolveSpecialIdentifier(KVString(), current)) {
                haveStart = true;
            }
        }
    }
    if (!haveStart)
        return false;
    KVString lastSegment;
    // A path of n segments takes at most n steps; the bound also ends a text of separators.
    for (int steps = 0; !text.IsEmpty() && steps < 10000; ++steps) {
        KVRenderActionObject* object = current.Dereference();
        if (!object->IsHeap()) {
            path = text;
            return false;
        }
        int next = text.Find(separator);
        KVString segment = next < 0 ? text : text.Left(next);
        text = next < 0 ? KVString() : text.Mid(next + 1);
        if (segment.IsEmpty())
            continue;
        lastSegment = segment;
        if (segment == u".." || EqualsIgnoringCase(segment, u"..")) {
            KVActionClip* clip = object->AsClip();
            KVRenderActionObject* parent = clip ? clip->GetParentClip() : nullptr;
            if (!parent) {
                path = segment;
                return false;
            }
            current.SetReference(parent);
            continue;
        }
        if (foundIn)
            *foundIn = KVActionRef(object);
        KVRenderActionObject member;
        if (!object->GetMember(segment, member)) {
            path = segment;
            return false;
        }
        current = member;
    }
    if (!lastSegment.IsEmpty())
        path = lastSegment;
    result = current;
    return true;
}

bool KVRenderActionContext::ResolveName(const KVRenderActionObject& name, KVRenderActionObject& result,
                                        KVActionRef* foundIn)
{
    const KVRenderActionObject* value = name.Dereference();
    if (!value->IsString()) {
        result = *value;
        return true;
    }
    KVString text = value->GetStringPayload();
    if (ResolveTargetPath(text, result, foundIn))
        return true;
    // The text now holds the segment the walk stopped at; it is tried as a plain name.
    if (ResolveSpecialIdentifier(text, result))
        return true;
    return LookupVariable(text, result, foundIn);
}

void KVRenderActionContext::SetVariable(const KVRenderActionObject& nameValue, const KVRenderActionObject& value)
{
    const KVRenderActionObject* nameObject = nameValue.Dereference();
    KVString name = nameObject->IsString() ? nameObject->GetStringPayload() : ToString(*nameObject);
    if (name.FindOneOf(u"/:.") >= 0) {
        // The object that holds the last segment: everything before the last separator.
        int split = -1;
        for (int i = name.GetLength() - 1; i >= 0; --i) {
            if (name[i] == u'/' || name[i] == u':' || name[i] == u'.') {
                split = i;
                break;
            }
        }
        KVString holderPath = name.Left(split);
        KVString member = name.Mid(split + 1);
        KVRenderActionObject holder;
        bool found = false;
        if (holderPath.IsEmpty()) {
            if (name[0] == u'/') {
                KVVariableScope* scope = GetScope();
                KVRenderActionObject* timeline = scope ? scope->GetTimeline() : nullptr;
                KVActionClip* clip = timeline ? timeline->AsClip() : nullptr;
                if (KVRenderActionObject* root = clip ? clip->GetRootClip() : nullptr) {
                    holder.SetReference(root);
                    found = true;
                }
            } else {
                found = ResolveSpecialIdentifier(KVString(), holder);
            }
        } else if (holderPath.FindOneOf(u"/:.") >= 0 || holderPath[0] == u'/') {
            KVString probe = holderPath;
            found = ResolveTargetPath(probe, holder, nullptr);
        } else {
            found = ResolveSpecialIdentifier(holderPath, holder) || LookupVariable(holderPath, holder, nullptr);
        }
        // A path that leads nowhere stores nothing.
        if (found && !member.IsEmpty())
            holder.Dereference()->SetMember(member, value, 0);
        return;
    }
    if (m_targetUnresolved)
        return;
    if (m_target) {
        m_target->SetMember(name, value, 0);
        return;
    }
    for (KVVariableScope* scope = GetScope(); scope && scope->GetParent(); scope = scope->GetParent()) {
        for (int i = scope->GetWithCount() - 1; i >= 0; --i) {
            KVRenderActionObject* object = scope->GetWithObject(i);
            if (object && object->FindMemberDeep(name)) {
                object->SetMember(name, value, 0);
                return;
            }
        }
        KVRenderActionObject* activation = scope->GetActivation();
        if (activation && activation->FindMemberDeep(name)) {
            activation->SetMember(name, value, 0);
            return;
        }
    }
    for (KVVariableScope* scope = GetScope(); scope; scope = scope->GetParent()) {
        KVRenderActionObject* activation = scope->GetActivation();
        if (activation && activation == scope->GetTimeline()) {
            activation->SetMember(name, value, 0);
            return;
        }
    }
}
