// KVRenderActionMovieClip: what a script reaches by name on a clip: its members, the levels by
// "_levelN" names, its children by instance name, and what for..in lists.
#include "player/core/KVRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionCaseMap.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionVariable.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderTextFieldDef.h"

namespace {

// Clips, buttons and fields may be named with the empty text by a script; a shape, static text or
// video left without a name has none at all.
bool MayBeNamedEmpty(const KVRenderActionDisplayObject& child)
{
    const int type = child.GetType();
    return type == kActionMovieClip || type == kActionButton || type == kActionTextField;
}

} // namespace

bool KVRenderActionMovieClip::IsChildNamed(const KVRenderActionDisplayObject& child, const KVString& name) const
{
    const KVString& own = child.GetName();
    if (child.GetParent() != this || own.GetLength() != name.GetLength())
        return false;
    if (name.IsEmpty())
        return MayBeNamedEmpty(child);
    const bool folded = m_player && m_player->GetRuntime().GetSWFVersion() < 7;
    for (int i = 0; i < own.GetLength(); ++i)
        if (folded ? FoldNameCase(own[i]) != FoldNameCase(name[i]) : own[i] != name[i])
            return false;
    return true;
}

KVRenderActionDisplayObject* KVRenderActionMovieClip::FindChildByName(const KVString& name) const
{
    return m_children.FindIf([&](KVRenderActionDisplayObject* child) { return IsChildNamed(*child, name); });
}

namespace {

// "_levelN" and "_flashN" (digits optional, anything after them ignored, the number wrapped to 32
// bits): true with the level. The prefix's case matters only from version 7 on, as names do.
bool ParseLevelName(const KVString& name, bool ignoreCase, int32_t& level)
{
    auto folded = [&](int i) {
        const char16_t c = name[i];
        return (ignoreCase && c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    };
    const char16_t* prefixes[] = {u"_level", u"_flash"};
    for (const char16_t* prefix : prefixes) {
        int i = 0;
        while (prefix[i] && i < name.GetLength() && folded(i) == prefix[i])
            ++i;
        if (prefix[i])
            continue;
        const bool negative = i < name.GetLength() && name[i] == u'-';
        if (negative)
            ++i;
        uint32_t value = 0;
        for (; i < name.GetLength() && name[i] >= u'0' && name[i] <= u'9'; ++i)
            value = value * 10u + static_cast<uint32_t>(name[i] - u'0');
        level = static_cast<int32_t>(negative ? 0u - value : value);
        return true;
    }
    return false;
}

} // namespace

bool KVRenderActionMovieClip::GetMember(const KVString& name, KVRenderActionObject& result)
{
    // A member that names a child is the child's own entry: the child is looked up as such, so
    // that its name wins over the properties ("_x") too.
    bool childEntry = !FindMember(name);
    if (!childEntry && !FindMember(name)->GetValue().IsProperty()) { // a getter runs once per read
        KVRenderActionObject own;
        auto* object = KVRenderActionObject::GetMember(name, own)
                           ? dynamic_cast<KVRenderActionDisplayObject*>(own.Dereference())
                           : nullptr;
        childEntry = object && IsChildNamed(*object, name);
    }
    // A level name reads the level (or nothing) unless a script gave the clip a member of that name.
    int32_t level = 0;
    if (childEntry && m_player && ParseLevelName(name, m_player->GetRuntime().GetSWFVersion() < 7, level)) {
        KVRenderActionObject* root = m_player->GetLevel(level);
        if (!root)
            return false;
        result.SetReference(root);
        return true;
    }
    if (childEntry) {
        if (KVRenderActionDisplayObject* child = FindChildByName(name)) {
            // A named shape is no script object: its name stands for the clip that holds it. Nor
            // is a text field before version 6, when text fields had no script class.
            const bool shape = child->GetType() == kActionDisplayObject &&
                               !dynamic_cast<KVRenderTextFieldDef*>(child->GetDefinition()) &&
                               !dynamic_cast<KVRenderButtonDef*>(child->GetDefinition());
            const bool plain = shape || (child->GetType() == kActionTextField && m_player &&
                                         m_player->GetRuntime().GetSWFVersion() < 6);
            result.SetReference(plain ? static_cast<KVRenderActionObject*>(this) : child);
            return true;
        }
    }
    return KVRenderActionDisplayObject::GetMember(name, result);
}

void KVRenderActionMovieClip::CollectEnumerableNames(std::vector<KVString>& names) const
{
    std::vector<KVString> own;
    KVRenderActionDisplayObject::CollectEnumerableNames(own);
    auto namesChild = [this](const KVString& name) {
        const KVRenderActionVariable* node = FindMember(name);
        const auto* object = node ? dynamic_cast<const KVRenderActionDisplayObject*>(node->GetValue().Dereference())
                                  : nullptr;
        return object && IsChildNamed(*object, name);
    };
    // The list is walked from its end: children lowest depth first here come out highest depth
    // first, after the members; every child is listed, even one whose name another child shares.
    for (const auto& child : m_children.InDepthOrder()) {
        const KVString& name = child->GetName();
        if ((name.IsEmpty() && !MayBeNamedEmpty(*child)) || child->IsRemoved())
            continue;
        // A child whose name a script reused for something else is not listed twice.
        if (namesChild(name) || !FindMember(name))
            names.push_back(name);
    }
    for (const KVString& name : own)
        if (!namesChild(name))
            names.push_back(name);
}
