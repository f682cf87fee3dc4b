// Layout button states through the button clips' methods.
#include "document/ui/KVAppVelquistCmdUI.h"

#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {
constexpr int kScriptVersion = 8;
} // namespace

bool KVAppVelquistCmdUI::ReadFlag(const char16_t* member, bool& value) const
{
    KVRenderActionObject flag;
    if (!m_clip.GetMember(KVString(member), flag) || flag.Dereference()->IsUndefined())
        return false;
    value = flag.Dereference()->ToBoolean(kScriptVersion);
    return true;
}

void KVAppVelquistCmdUI::Call(const char16_t* method, bool argument)
{
    KVRenderActionObject result;
    m_runtime.CallMethodByName(m_clip, KVString(method), {KVRenderActionObject(argument)}, &result);
}

void KVAppVelquistCmdUI::Enable(bool on)
{
    bool disabled = false;
    if (!ReadFlag(u"mDisabled", disabled) || disabled == on)
        Call(u"Enable", on);
}

void KVAppVelquistCmdUI::SetCheck(bool check)
{
    bool shown = false;
    if ((ReadFlag(u"mToggled", shown) || ReadFlag(u"mPressed", shown)) && shown == check)
        return;
    Call(u"SetCheck", check);
}

void KVAppVelquistCmdUI::Apply()
{
    if (enabled)
        Enable(*enabled);
    if (checked)
        SetCheck(*checked);
    else if (radio)
        SetRadio(*radio);
}
