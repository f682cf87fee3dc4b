// The interpreter context: special identifiers, variable lookup and assignment, target paths.
#include <algorithm>
#include <vector>

#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/interpreter/KVRenderActionSuper.h"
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

constexpr const char16_t* kClipPropertyNames[] = {
    u"_x",           u"_y",    u"_xscale",      u"_yscale",      u"_currentframe", u"_totalframes",
    u"_alpha",       u"_visible", u"_width",    u"_height",      u"_rotation",     u"_target",
    u"_framesloaded", u"_name", u"_droptarget", u"_url",         u"_highquality",  u"_focusrect",
    u"_soundbuftime", u"_quality", u"_xmouse",  u"_ymouse",
};

// A clip's child by instance name for a path; a plain shape stands for the clip that holds it.
KVRenderActionObject* PathChild(KVRenderActionObject& object, const KVString& name)
{
    KVActionClip* clip = object.AsClip();
    KVRenderActionObject* child = clip ? clip->GetChildByName(name) : nullptr;
    if (child && child->GetType() == kActionDisplayObject)
        return &object;
    return child;
}

// The dotted head of a target ("a.b:c:..") in slash form: '.' and ':' separate names, and ".."
// right after ':' is the parent. Any other ".." leaves the head as it is. A target keeps a dot
// right after such a parent as part of the next name ("a:...b" names no clip).
bool SlashHead(const KVString& head, KVString& out, bool target)
{
    out = KVString();
    int length = head.GetLength();
    for (int i = 0; i < length; ++i) {
        char16_t c = head[i];
        bool dots = i + 1 < length && c == u'.' && head[i + 1] == u'.';
        if (dots && (i == 0 || head[i - 1] != u':'))
            return false;
        if (dots) {
            out += u"..";
            ++i;
            if (target && i + 1 < length && head[i + 1] == u'.') {
                out += u"/.";
                ++i;
            }
            continue;
        }
        out += c == u'.' || c == u':' ? u'/' : c;
    }
    return true;
}

// A name that can only be a variable: no path, no special name (this, super, _level, _global...).
bool IsPlainVariableName(const KVString& name)
{
    if (name.IsEmpty() || name[0] == u'_')
        return false;
    // The separators sort below the letters: most characters take one test.
    for (char16_t c : name.View()) {
        if (c <= u':' && (c == u'/' || c == u':' || c == u'.'))
            return false;
    }
    const int length = name.GetLength();
    return !(length == 4 && EqualsIgnoringCase(name, u"this")) && !(length == 5 && EqualsIgnoringCase(name, u"super"));
}

// "this", in the case the version compares names with.
bool IsThisName(const KVString& name, int version)
{
    if (name.GetLength() != 4)
        return false;
    return version >= 7 ? name.View() == std::u16string_view(u"this") : EqualsIgnoringCase(name, u"this");
}

// The variables object of the running function's call (made when asked to), null outside
// functions.
KVRenderActionObject* FunctionActivation(KVRenderActionContext& context, bool make)
{
    KVVariableScope* scope = context.GetRunningFunction() ? context.GetScope() : nullptr;
    if (!scope)
        return nullptr;
    KVRenderActionObject* activation = make ? scope->GetActivation() : scope->PeekActivation();
    return activation != scope->GetTimeline() ? activation : nullptr;
}

} // namespace

bool KVRenderActionContext::HasVariable(KVRenderActionObject& object, const KVString& name, bool deep)
{
    if (deep ? object.FindMemberDeep(name) != nullptr : object.FindMember(name) != nullptr)
        return true;
    if (!object.AsClip() || name.IsEmpty() || name[0] != u'_')
        return false;
    for (const char16_t* property : kClipPropertyNames)
        if (EqualsIgnoringCase(name, property))
            return true;
    return false;
}

bool KVRenderActionContext::GetSuper(KVRenderActionObject& result)
{
    // super is the prototype above the one the running method was found on. A function that
    // keeps it in a register (or suppresses it) has no name for it.
    KVRenderActionObject* home = GetMethodHome();
    if (!home)
        return false;
    KVRenderActionFunction* function = GetRunningFunction();
    if (function && function->IsFunction2() &&
        (function->GetFlags2() & (KVRenderActionFunction::kPreloadSuper | KVRenderActionFunction::kSuppressSuper)))
        return false;
    // With nothing above the home, super is still an object, one with no members.
    KVRenderActionObject* target = home->GetProto();
    result.SetReference(m_runtime.Create<KVRenderActionSuper>(target, GetThis()).get());
    SetPendingSuper(target, GetThis());
    return true;
}

void KVRenderActionContext::SetPendingSuperValue(KVRenderActionObject* pushed)
{
    if (!pushed->IsHeap()) {
        SetPendingSuper(nullptr);
        return;
    }
    auto* super = KVRenderActionSuper::IsSuper(pushed) ? static_cast<KVRenderActionSuper*>(pushed) : nullptr;
    SetPendingSuper(KVRenderActionSuper::Unwrap(pushed), super ? super->GetThisObject() : nullptr);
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
    // Names are case-sensitive from version 7, these included.
    auto named = [&](const char16_t* special) {
        return GetVersion() >= 7 ? name.View() == std::u16string_view(special) : EqualsIgnoringCase(name, special);
    };
    if (named(u"this")) {
        // A function that keeps this in a register has no "this" of its own: the name reaches the
        // clip the function belongs to (nothing before version 6).
        KVRenderActionFunction* function = GetRunningFunction();
        if (function && function->IsFunction2() &&
            (function->GetFlags2() & (KVRenderActionFunction::kPreloadThis | KVRenderActionFunction::kSuppressThis))) {
            KVRenderActionObject* clip = GetVersion() >= 6 ? GetBaseClip() : nullptr;
            if (!clip)
                return false;
            result.SetReference(clip);
            return true;
        }
        if (!GetThis())
            return false;
        if (GetThis()->IsUndefined())
            result.SetUndefined();
        else
            result.SetReference(GetThis());
        return true;
    }
    if (named(u"super"))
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

bool KVRenderActionContext::ResolveGlobalName(const KVString& name, KVRenderActionObject& result)
{
    // Movies before version 6 see an ordinary variable by that name; a variable of the name hides
    // it too, so it is tried after the scopes.
    bool named = GetVersion() >= 7 ? name.View() == std::u16string_view(u"_global")
                                   : EqualsIgnoringCase(name, u"_global");
    if (!named || GetVersion() < 6)
        return false;
    result.SetReference(GetGlobal());
    return true;
}

template <class Visit>
bool KVRenderActionContext::VisitScopeObjects(Visit&& visit)
{
    // A target that was not found leaves variables where they were. Only the running code's own
    // with blocks count: a function called inside a caller's with block does not see them (those
    // around its definition are links of its captured chain).
    for (KVVariableScope* scope = GetScope(); scope; scope = scope->GetParent()) {
        for (int i = scope == GetScope() ? scope->GetWithCount() - 1 : -1; i >= 0; --i) {
            KVRenderActionObject* object = scope->GetWithObject(i);
            if (object && visit(*object, *scope))
                return true;
        }
        KVRenderActionObject* activation = scope->PeekActivation();
        if (!activation)
            continue;
        // A clip's scope stands for the SetTarget target while one is set.
        if (activation == scope->GetTimeline())
            activation = GetScopeClipObject(*scope);
        if (activation && visit(*activation, *scope))
            return true;
    }
    return false;
}

bool KVRenderActionContext::LookupVariable(const KVString& name, KVRenderActionObject& result, KVActionRef* foundIn)
{
    // The number constants NaN and Infinity came with version 5: older scripts see every other
    // member of the global object, but not those.
    const bool hideConstants = GetVersion() < 5 && (name == KVString(u"NaN") || name == KVString(u"Infinity"));
    return VisitScopeObjects([&](KVRenderActionObject& object, KVVariableScope&) {
        if (hideConstants && &object == GetGlobal())
            return false;
        if (!object.GetMember(name, result)) {
            // A plain shape's name stands for the clip that holds it.
            KVRenderActionObject* holder = PathChild(object, name);
            if (holder != &object)
                return false;
            result.SetReference(holder);
        }
        if (foundIn)
            *foundIn = KVActionRef(&object);
        return true;
    });
}

namespace {

// An empty segment ("a//b", ":a", "a::b" as a target) names nothing. A target may end in its
// separator ("a/", "a."), and the variable named after a target may follow such an end ("a::v").
bool HasEmptySegment(const KVString& text, char16_t separator, bool variableLast)
{
    std::u16string_view rest = text.View();
    if (!rest.empty() && rest.front() == u'/')
        rest.remove_prefix(1);
    if (rest.empty())
        return false;
    std::vector<bool> empty;
    for (size_t start = 0;;) {
        size_t end = rest.find(separator, start);
        empty.push_back((end == std::u16string_view::npos ? rest.size() : end) == start);
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    const size_t count = empty.size();
    for (size_t i = 0; i < count; ++i) {
        const bool allowed = i > 0 && (i + 1 == count || (variableLast && i + 2 == count));
        if (empty[i] && !allowed)
            return true;
    }
    return false;
}

} // namespace

bool KVRenderActionContext::WalkPath(KVRenderActionObject current, KVString text, char16_t separator,
                                     KVString& path, KVRenderActionObject& result, KVActionRef* foundIn,
                                     bool childLast)
{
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
        if (EqualsIgnoringCase(segment, u"..")) {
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
        // Inside a path a clip's child wins over a variable of the same name.
        bool last = text.IsEmpty() && !childLast;
        if (KVRenderActionObject* child = last ? nullptr : PathChild(*object, segment)) {
            current.SetReference(child);
            continue;
        }
        KVRenderActionObject member;
        if (!object->GetMember(segment, member)) {
            // The last name may be a plain shape: it stands for its clip.
            if (KVRenderActionObject* holder = PathChild(*object, segment)) {
                current.SetReference(holder);
                continue;
            }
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

bool KVRenderActionContext::ResolveTargetPath(KVString& path, KVRenderActionObject& result, KVActionRef* foundIn,
                                              bool childLast, bool lastChildFirst)
{
    // A target ending in a doubled colon names nothing.
    if (path.FindOneOf(u"/:.") < 0 || path.View().ends_with(u"::"))
        return false;
    if (path == u"..")
        return ResolveHolderPath(path, result);
    // Colons before a target's first name are passed over (":a" targets a).
    if (childLast && path[0] == u':') {
        int first = 0;
        while (first < path.GetLength() && path[first] == u':')
            ++first;
        KVString rest = path.Mid(first);
        if (rest.IsEmpty())
            return false;
        if (rest.FindOneOf(u"/:.") < 0) {
            path = rest;
            return ResolveSpecialIdentifier(rest, result) || LookupVariable(rest, result, foundIn);
        }
        path = rest;
    }
    char16_t separator = u'.';
    KVString text = path;
    KVString slashed;
    if (text.Find(u'/') < 0 && text.Find(u":..") >= 0 && text[0] != u':' && SlashHead(text, slashed, childLast)) {
        // ":.." steps to the parent even without a slash.
        separator = u'/';
        text = slashed;
    } else if (text.Find(u'/') < 0) {
        text.Replace(u".:", u".");
        text.Replace(u':', u'.');
    } else {
        separator = u'/';
        // A target may start with dotted names before its first slash ("a.b/c").
        int slash = text.Find(u'/');
        KVString head = text.Left(slash);
        bool dotted = childLast && head.Find(u'.') >= 0 && SlashHead(head, slashed, true);
        KVString tail = dotted ? text.Mid(slash) : text;
        tail.Replace(u"/:", u"/");
        tail.Replace(u':', u'/');
        text = dotted ? slashed + tail : tail;
    }
    // Runs of colons are passed over as the player reads them ("a::b", ":::a"): only slashes and
    // dots make empty segments.
    KVString withoutColons = path;
    withoutColons.Remove(u':');
    if (HasEmptySegment(withoutColons, separator, !childLast && path.FindOneOf(u":.") >= 0))
        return false;
    KVRenderActionObject start;
    if (text[0] == u'/') {
        KVRenderActionObject* base = GetBaseClip();
        KVActionClip* clip = base ? base->AsClip() : nullptr;
        KVRenderActionObject* root = clip ? clip->GetRootClip() : nullptr;
        if (!root)
            return false;
        start.SetReference(root);
        return WalkPath(start, text.Mid(1), separator, path, result, foundIn, childLast || lastChildFirst);
    }
    int first = text.Find(separator);
    if (first <= 0) {
        if (!ResolveSpecialIdentifier(first < 0 ? text : KVString(), start))
            return false;
        KVString rest = first < 0 ? KVString() : text.Mid(first + 1);
        return WalkPath(start, rest, separator, path, result, foundIn, childLast || lastChildFirst);
    }
    KVString segment = text.Left(first);
    KVString rest = text.Mid(first + 1);
    if (ResolveSpecialIdentifier(segment, start))
        return WalkPath(start, rest, separator, path, result, foundIn, childLast || lastChildFirst);
    // Each scope that has the first segment is tried in turn until the whole path resolves there.
    bool seen = false;
    KVString stoppedAt = path;
    bool found = VisitScopeObjects([&](KVRenderActionObject& object, KVVariableScope&) {
        KVRenderActionObject value;
        if (KVRenderActionObject* child = PathChild(object, segment))
            value.SetReference(child);
        else if (!object.GetMember(segment, value))
            return false;
        seen = true;
        if (foundIn)
            *foundIn = KVActionRef(&object);
        KVString attempt = segment;
        if (WalkPath(value, rest, separator, attempt, result, foundIn, childLast || lastChildFirst)) {
            path = attempt;
            return true;
        }
        stoppedAt = attempt;
        return false;
    });
    if (found)
        return true;
    if (seen) {
        path = stoppedAt;
        return false;
    }
    if (ResolveGlobalName(segment, start))
        return WalkPath(start, rest, separator, path, result, foundIn, childLast || lastChildFirst);
    if (!ResolveSpecialIdentifier(KVString(), start))
        return false;
    return WalkPath(start, text, separator, path, result, foundIn, childLast || lastChildFirst);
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
    if (UsesSlashPaths())
        return ResolveSlashName(text, result, foundIn);
    if (IsPlainName(text))
        return LookupVariable(text, result, foundIn);
    // A slash path followed by a variable ("a/b.c", "a/b:c"): the variable of the clip the path
    // leads to, the variable's name taken as it stands.
    int slash = text.ReverseFind(u'/');
    int split = std::max(text.ReverseFind(u'.'), text.ReverseFind(u':'));
    if (slash >= 0 && split > slash) {
        KVString target = text.Left(split);
        KVRenderActionObject holder;
        KVRenderActionObject* object = nullptr;
        if (ResolveTargetPath(target, holder, nullptr, true))
            object = holder.Dereference();
        if (!object || !object->IsHeap() || !object->GetMember(text.Mid(split + 1), result))
            return false;
        if (foundIn)
            *foundIn = KVActionRef(object);
        return true;
    }
    // The name after a path's last colon is a variable of the target before it, and a target
    // ending in a doubled colon names nothing ("a:::v" as "a/b:::v"); colons alone are passed over.
    if (slash < 0 && split > 0 && text[split] == u':' && text.Left(split).View().ends_with(u"::") &&
        text.Left(split).View().find_first_not_of(u':') != std::u16string_view::npos)
        return false;
    // "..:v" is a variable of the target clip's parent.
    if (slash < 0 && split == 2 && text[split] == u':' && text.View().starts_with(u"..")) {
        KVRenderActionObject holder;
        KVRenderActionObject* object = ResolveHolderPath(KVString(u".."), holder) ? holder.Dereference() : nullptr;
        if (!object || !object->GetMember(text.Mid(split + 1), result))
            return false;
        if (foundIn)
            *foundIn = KVActionRef(object);
        return true;
    }
    // Read as a value, a dotted path with nothing before its first dot or after its last names
    // nothing.
    const char16_t last = text.IsEmpty() ? u'\0' : text[text.GetLength() - 1];
    if (slash < 0 && !text.IsEmpty() && (text[0] == u'.' || last == u'.' || last == u':'))
        return false;
    // A slash path alone is a target first ("_level0/a" the clip a of level 0), each name a child
    // before a variable, and only then the name of a variable stored under it.
    if (slash >= 0 && text.Find(u"..") < 0) {
        KVString target = text;
        KVRenderActionObject found;
        KVActionRef holder;
        if (ResolveTargetPath(target, found, &holder, false, true)) {
            const KVRenderActionObject* object = found.Dereference();
            KVActionClip* clip = const_cast<KVRenderActionObject*>(object)->AsClip();
            if (IsDisplayObjectType(object->GetType()) && !(clip && clip->IsClipGone())) {
                // Before version 6 a text field is no script object: its path reads as the clip
                // that holds it, as its name does.
                if (object->GetType() == kActionTextField && GetVersion() < 6 && holder)
                    found.SetReference(holder.get());
                result = found;
                if (foundIn)
                    *foundIn = holder;
                return true;
            }
        }
    }
    // A slash path that leads nowhere is only the name of a variable, never one of its names alone.
    if (slash >= 0)
        return LookupVariable(text, result, foundIn);
    if (ResolveTargetPath(text, result, foundIn))
        return true;
    // The text now holds the segment the walk stopped at; it is tried as a plain name. A variable a
    // script stored under a level's name, or under "this", hides the level or the this object.
    bool levelName = text.View().substr(0, 6) == u"_level";
    if (levelName && LookupVariable(text, result, foundIn))
        return true;
    if (IsThisName(text, GetVersion())) {
        // A function's "this" is a variable of its call, which a script may overwrite; outside
        // functions a variable of that name anywhere on the scope chain hides the this object.
        if (KVRenderActionObject* activation = FunctionActivation(*this, false)) {
            if (activation->GetMember(text, result))
                return true;
        } else if (!GetRunningFunction() && m_state.thisVariable && m_state.thisVariable->GetMember(text, result)) {
            return true;
        }
    }
    if (ResolveSpecialIdentifier(text, result) ||
        LookupVariable(text, result, foundIn))
        return true;
    return ResolveGlobalName(text, result);
}

bool KVRenderActionContext::IsPlainName(const KVString& name)
{
    const auto bits = reinterpret_cast<uintptr_t>(name.GetString());
    NameKind& entry = m_nameKinds[(bits >> 4) % m_nameKinds.size()];
    if (entry.text.GetString() == name.GetString())
        return entry.plain;
    entry.plain = IsPlainVariableName(name);
    entry.text = name;
    return entry.plain;
}

bool KVRenderActionContext::ResolveStableName(const KVRenderActionObject& name, KVRenderActionObject& result,
                                              KVActionRef* foundIn)
{
    const KVRenderActionObject* value = name.Dereference();
    if (value->IsString() && !UsesSlashPaths() && IsPlainName(value->GetStringPayload()))
        return LookupVariable(value->GetStringPayload(), result, foundIn);
    return ResolveName(name, result, foundIn);
}

bool KVRenderActionContext::ResolvePathHolder(const KVString& name, KVRenderActionObject& holder, KVString& member)
{
    // The object that holds the last segment: everything before the last separator.
    int split = -1;
    for (int i = name.GetLength() - 1; i >= 0 && split < 0; --i)
        if (name[i] == u'/' || name[i] == u':' || name[i] == u'.')
            split = i;
    if (split < 0)
        return false;
    KVString holderPath = name.Left(split);
    member = name.Mid(split + 1);
    if (holderPath.IsEmpty() && name[0] == u'/') {
        KVRenderActionObject* base = GetBaseClip();
        KVActionClip* clip = base ? base->AsClip() : nullptr;
        KVRenderActionObject* root = clip ? clip->GetRootClip() : nullptr;
        if (root)
            holder.SetReference(root);
        return root != nullptr;
    }
    return ResolveHolderPath(holderPath, holder);
}

bool KVRenderActionContext::ResolveHolderPath(const KVString& holderPath, KVRenderActionObject& holder, bool target)
{
    if (holderPath.IsEmpty())
        return ResolveSpecialIdentifier(KVString(), holder);
    // ".." before the variable is the parent of the clip the code targets.
    if (holderPath == u"..") {
        KVRenderActionObject* target = GetTargetClip();
        KVActionClip* clip = target ? target->AsClip() : nullptr;
        KVRenderActionObject* parent = clip ? clip->GetParentClip() : nullptr;
        if (parent)
            holder.SetReference(parent);
        return parent != nullptr;
    }
    if (holderPath.FindOneOf(u"/:.") >= 0) {
        KVString path = holderPath;
        return ResolveTargetPath(path, holder, nullptr, target);
    }
    return ResolveSpecialIdentifier(holderPath, holder) || LookupVariable(holderPath, holder, nullptr) ||
           ResolveGlobalName(holderPath, holder);
}

void KVRenderActionContext::SetVariable(const KVRenderActionObject& nameValue, const KVRenderActionObject& value)
{
    const KVRenderActionObject* nameObject = nameValue.Dereference();
    KVString name = nameObject->IsString() ? nameObject->GetStringPayload() : ToString(*nameObject);
    // A slash path must end in a variable (":v" or ".v"); "a/b" alone is a plain name. One pass
    // finds the last slash and the last colon or dot.
    int slash = -1;
    int colonOrDot = -1;
    for (int i = 0, length = name.GetLength(); i < length; ++i) {
        const char16_t c = name[i];
        if (c == u'/')
            slash = i;
        else if (c == u':' || c == u'.')
            colonOrDot = i;
    }
    // "this" stored in a function is the call's own variable.
    if (slash < 0 && colonOrDot < 0 && IsThisName(name, GetVersion())) {
        // Inside a with block it lasts until the block ends.
        if (KVRenderActionObject* activation = FunctionActivation(*this, true)) {
            if (KVVariableScope* scope = GetScope())
                scope->NoteThisStore(*activation, name);
            activation->SetMember(name, value, 0);
            return;
        }
        if (!GetRunningFunction()) {
            if (!m_state.thisVariable)
                m_state.thisVariable = m_runtime.Create<KVRenderActionObject>();
            if (KVVariableScope* scope = GetScope())
                scope->NoteThisStore(*m_state.thisVariable, name);
            m_state.thisVariable->SetMember(name, value, 0);
            return;
        }
    }
    if (UsesSlashPaths() && SetSlashVariable(name, value))
        return;
    bool slashOnly = slash >= 0 && colonOrDot < slash;
    if (!slashOnly && (slash >= 0 || colonOrDot >= 0)) {
        // A path that leads nowhere stores nothing.
        KVRenderActionObject holder;
        KVString member;
        if (ResolvePathHolder(name, holder, member) && !member.IsEmpty())
            holder.Dereference()->SetMember(member, value, 0);
        return;
    }
    // The first scope object that has the variable, the global scope excluded; else the innermost
    // clip scope's object (the target while one is set).
    bool stored = VisitScopeObjects([&](KVRenderActionObject& object, KVVariableScope& scope) {
        if (!scope.GetParent() || !HasVariable(object, name, true))
            return false;
        object.SetMember(name, value, 0);
        return true;
    });
    if (stored)
        return;
    for (KVVariableScope* scope = GetScope(); scope; scope = scope->GetParent()) {
        KVRenderActionObject* activation = scope->PeekActivation();
        if (activation && activation == scope->GetTimeline()) {
            if (KVRenderActionObject* object = GetScopeClipObject(*scope))
                object->SetMember(name, value, 0);
            return;
        }
    }
}

KVRenderActionObject* KVRenderActionContext::FindPlainStoreTarget(const KVString& name)
{
    if (name.IsEmpty() || name.FindOneOf(u"/:.") >= 0)
        return nullptr;
    // The same search as SetVariable's, taking only an own, plainly written member.
    KVRenderActionObject* target = nullptr;
    VisitScopeObjects([&](KVRenderActionObject& object, KVVariableScope& scope) {
        if (!scope.GetParent() || !HasVariable(object, name, true))
            return false;
        KVRenderActionVariable* node = object.FindMember(name);
        if (node && !object.HasWatchList() && !(node->GetMemberFlags() & ~kMemberBuiltIn) &&
            !node->GetValue().IsProperty() && object.StoresNameAsMember(name))
            target = &node->GetValue();
        return true;
    });
    return target;
}

KVScopeRef KVRenderActionContext::CaptureScope()
{
    KVScopeRef chain(GetScope());
    KVVariableScope* scope = GetScope();
    if (!scope)
        return chain;
    for (int i = 0; i < scope->GetWithCount(); ++i)
        chain = m_runtime.NewScope(scope->GetTimeline(), scope->GetWithObject(i), chain.get());
    return chain;
}
