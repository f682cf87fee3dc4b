// KVRenderActionTextField: the variable a field is bound to. The field follows the variable when
// the variable changes, and writes it back when its own text changes (typed, replaced or set by
// script), so neither side overwrites the other's last change.
#include "script/textfield/KVRenderActionTextField.h"

#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

// Runs code as the timeline of the clip that holds the field: its scope, its this, the field's
// version; the context's own state comes back at the end.
class ClipScope {
public:
    ClipScope(KVActionRuntime& runtime, KVRenderActionMovieClip& clip, int version)
        : m_context(runtime.GetContext()), m_saved(m_context.GetState())
    {
        KVRenderActionContext::State& state = m_context.GetState();
        state.scope = runtime.NewClipScope(&clip);
        state.thisObject = KVActionRef(&clip);
        state.version = version;
    }
    ~ClipScope() { m_context.GetState() = m_saved; }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    KVRenderActionContext& Context() { return m_context; }

private:
    KVRenderActionContext& m_context;
    KVRenderActionContext::State m_saved;
};

// The getter/setter pair (addProperty) a variable path names, or null when it names none: the
// member of the path's holder (the clip for a plain name), its own or inherited.
KVRenderActionVariable* FindAccessor(KVRenderActionContext& context, KVRenderActionMovieClip& clip,
                                     const KVString& path)
{
    KVRenderActionObject holderValue;
    KVRenderActionObject* holder = &clip;
    KVString member = path;
    if (path.FindOneOf(u"/:.") >= 0) {
        if (!context.ResolvePathHolder(path, holderValue, member) || member.IsEmpty())
            return nullptr;
        holder = holderValue.Dereference();
        if (!holder->IsHeap())
            return nullptr;
    }
    constexpr int kMaxChain = 256;
    for (int depth = 0; holder && depth < kMaxChain; ++depth, holder = holder->GetProto()) {
        if (KVRenderActionVariable* node = holder->FindMember(member))
            return node->GetValue().GetType() == kActionScriptProperty ? node : nullptr;
    }
    return nullptr;
}

bool SameValue(const KVRenderActionObject& a, const KVRenderActionObject& b)
{
    const KVRenderActionObject* x = a.Dereference();
    const KVRenderActionObject* y = b.Dereference();
    return StrictEquals(*x, *y) || (x->IsNaN() && y->IsNaN());
}

} // namespace

KVRenderActionMovieClip* KVRenderActionTextField::BindingClip() const
{
    const KVRenderActionObject& variable = m_values[kVariable];
    if (!variable.IsString() || variable.GetStringPayload().IsEmpty() || !m_parent || !GetOwner() ||
        (m_state & kStateSyncing))
        return nullptr;
    return m_parent->AsMovieClip();
}

bool KVRenderActionTextField::ReadVariable(KVString& text)
{
    KVRenderActionMovieClip* clip = BindingClip();
    if (!clip)
        return false;
    KVActionRef keep(this); // the variable's toString may remove the field
    ClipScope scope(*GetOwner(), *clip, Version());
    m_state |= kStateSyncing;
    const KVString path = m_values[kVariable].GetStringPayload();
    bool ok = false;
    if (KVRenderActionVariable* accessor = m_hasBoundText ? FindAccessor(scope.Context(), *clip, path) : nullptr) {
        // A getter/setter pair is read through its getter only when the field binds; afterwards
        // the field follows what its setter is handed.
        const KVRenderActionObject* plain = accessor->GetPlainValue();
        if (plain && !(m_hasAccessorValue && SameValue(*plain, m_accessorValue))) {
            m_accessorValue = *plain;
            m_hasAccessorValue = true;
            text = scope.Context().ToString(m_accessorValue);
            ok = true;
        }
    } else {
        KVRenderActionObject found;
        ok = scope.Context().ResolveName(m_values[kVariable], found, nullptr);
        // An object shows its own toString, run in the field's timeline.
        if (ok)
            text = scope.Context().ToString(found);
        RememberAccessorValue(scope.Context(), *clip);
    }
    m_state &= ~kStateSyncing;
    return ok;
}

void KVRenderActionTextField::RememberAccessorValue(KVRenderActionContext& context, KVRenderActionMovieClip& clip)
{
    // What the setter was last handed, so that only a later write counts as a change.
    m_hasAccessorValue = false;
    m_accessorValue.SetUndefined();
    if (!m_values[kVariable].IsString())
        return;
    KVRenderActionVariable* accessor = FindAccessor(context, clip, m_values[kVariable].GetStringPayload());
    if (const KVRenderActionObject* plain = accessor ? accessor->GetPlainValue() : nullptr) {
        m_accessorValue = *plain;
        m_hasAccessorValue = true;
    }
}

void KVRenderActionTextField::ShowVariableText(const KVString& text)
{
    m_boundText = text;
    m_hasBoundText = true;
    if (m_values[kHtml].GetType() == kActionBoolean && m_values[kHtml].GetBooleanPayload()) {
        // An HTML field reads its variable as HTML.
        if (m_values[kHtmlText].IsString() && m_values[kHtmlText].GetStringPayload() == text)
            return;
        m_values[kHtmlText].SetString(text);
        Refresh(kChangeHtml);
        return;
    }
    UpdateTextFromRecords();
    if (m_values[kText].IsString() && m_values[kText].GetStringPayload() == text)
        return;
    m_values[kText].SetString(text);
    Refresh(kChangeText);
}

void KVRenderActionTextField::SyncWithVariable()
{
    KVString text;
    if (!ReadVariable(text))
        return;
    // Only a change of the variable reaches the field: what the field itself shows since (HTML
    // written to it, say) stays until the variable takes a new value.
    if (m_hasBoundText && text == m_boundText)
        return;
    ShowVariableText(text);
}

void KVRenderActionTextField::BindVariable()
{
    m_hasBoundText = false;
    m_boundText = KVString();
    // A new binding shows the variable's value, or nothing while no such variable exists.
    KVString text;
    if (ReadVariable(text)) {
        ShowVariableText(text);
        return;
    }
    UpdateTextFromRecords();
    if (m_values[kText].IsString() && m_values[kText].GetStringPayload().IsEmpty())
        return;
    m_values[kText].SetString(KVString());
    Refresh(kChangeText);
}

void KVRenderActionTextField::BindPlacedVariable()
{
    // The variable starts with the field's text (the plain text, also of an HTML field) unless
    // it already has a value, which the field then shows.
    KVString text;
    if (ReadVariable(text)) {
        ShowVariableText(text);
        return;
    }
    UpdateTextFromRecords();
    WriteVariable(m_values[kText].IsString() ? m_values[kText].GetStringPayload() : KVString());
}

KVString KVRenderActionTextField::VariableTextOf(const KVString& plainText)
{
    // An HTML field gives its variable its HTML.
    const bool html = m_values[kHtml].GetType() == kActionBoolean && m_values[kHtml].GetBooleanPayload();
    return html ? GenerateHtmlText() : plainText;
}

void KVRenderActionTextField::WriteVariable(const KVString& text)
{
    KVRenderActionMovieClip* clip = BindingClip();
    if (!clip)
        return;
    m_boundText = text;
    m_hasBoundText = true;
    KVActionRef keep(this); // a setter of the variable may remove the field
    ClipScope scope(*GetOwner(), *clip, Version());
    m_state |= kStateSyncing;
    KVRenderActionObject value;
    value.SetString(text);
    scope.Context().SetVariable(m_values[kVariable], value);
    RememberAccessorValue(scope.Context(), *clip);
    m_state &= ~kStateSyncing;
}

void KVRenderActionTextField::WriteVariableFromRecords()
{
    if (!BindingClip())
        return;
    UpdateTextFromRecords();
    WriteVariable(VariableTextOf(m_values[kText].IsString() ? m_values[kText].GetStringPayload() : KVString()));
}
