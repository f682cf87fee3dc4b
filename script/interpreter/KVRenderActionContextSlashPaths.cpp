// The interpreter context: the paths of version-4 movies, which separate names by slashes only.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVActionConversions.h"

namespace {

// A path's first name "_levelN" is a level, its number read as far as it goes ("_level0.a" and
// "_levelx" are level 0; "_level1a" is level 1).
bool SlashLevelNumber(std::u16string_view name, int32_t& level)
{
    if (name.size() < 6 || !EqualsIgnoringCase(KVString(name.data(), 6), u"_level"))
        return false;
    size_t i = 6;
    const bool negative = i < name.size() && name[i] == u'-';
    if (i < name.size() && (name[i] == u'+' || name[i] == u'-'))
        ++i;
    int64_t value = 0;
    for (; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (name[i] - u'0'), INT32_MAX);
    level = static_cast<int32_t>(negative ? -value : value);
    return true;
}

bool IsDisplayObjectValue(const KVRenderActionObject& value)
{
    return IsDisplayObjectType(value.Dereference()->GetType());
}

} // namespace

bool KVRenderActionContext::ResolveSlashTarget(const KVString& path, KVRenderActionObject& result)
{
    if (path.IsEmpty()) {
        KVRenderActionObject* clip = GetTargetClip();
        if (clip)
            result.SetReference(clip);
        return clip != nullptr;
    }
    std::u16string_view rest = path.View();
    KVRenderActionObject* current = nullptr;
    bool first = true;
    if (rest.front() == u'/') {
        KVRenderActionObject* base = GetBaseClip();
        KVActionClip* clip = base ? base->AsClip() : nullptr;
        current = clip ? clip->GetRootClip() : nullptr;
        rest.remove_prefix(1);
        first = false;
    } else {
        // After a target that was not found, names start from the level root.
        current = GetNameHolder();
    }
    // Each slash separates two names; one slash may end the path ("a/"), no name may be empty.
    while (current && !rest.empty()) {
        const size_t slash = rest.find(u'/');
        const std::u16string_view name = rest.substr(0, slash);
        rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
        if (name.empty())
            return false;
        KVActionClip* clip = current->AsClip();
        int32_t level = 0;
        if (name == u"..") {
            current = clip ? clip->GetParentClip() : nullptr;
        } else if (first && SlashLevelNumber(name, level)) {
            current = m_runtime.GetHost().GetLevel(level);
        } else {
            KVRenderActionObject* child = clip ? clip->GetChildByName(KVString(name.data(), static_cast<int>(name.size()))) : nullptr;
            // A plain shape stands for the clip that holds it.
            current = child && child->GetType() == kActionDisplayObject ? current : child;
        }
        first = false;
    }
    if (!current)
        return false;
    result.SetReference(current);
    return true;
}

bool KVRenderActionContext::ResolveSlashName(const KVString& name, KVRenderActionObject& result,
                                             KVActionRef* foundIn)
{
    // The last colon ends the path of the clip that holds the variable; a name without one is a
    // plain variable's, slashes and dots included.
    const int colon = name.ReverseFind(u':');
    bool found = false;
    if (colon < 0) {
        found = LookupVariable(name, result, foundIn);
    } else {
        KVRenderActionObject holder;
        if (!ResolveSlashTarget(name.Left(colon), holder))
            return false;
        KVRenderActionObject* object = holder.Dereference();
        found = object->GetMember(name.Mid(colon + 1), result);
        if (found && foundIn)
            *foundIn = KVActionRef(object);
    }
    if (found && IsDisplayObjectValue(result)) {
        result.SetUndefined();
        return false;
    }
    return found;
}

bool KVRenderActionContext::SetSlashVariable(const KVString& name, const KVRenderActionObject& value)
{
    // A store splits at its last colon or dot, the path before it read as a slash path.
    const int split = std::max(name.ReverseFind(u':'), name.ReverseFind(u'.'));
    if (split < 0)
        return false;
    KVRenderActionObject holder;
    const KVString member = name.Mid(split + 1);
    if (!member.IsEmpty() && ResolveSlashTarget(name.Left(split), holder))
        holder.Dereference()->SetMember(member, value, 0);
    return true;
}
