// The update state of one layout button: enable and check calls become calls of the button
// clip's own "Enable" and "SetCheck" methods, made only when the clip shows another state.
#pragma once

#include "platform/ui/CommandUI.h"

class KVActionRuntime;
class KVRenderActionMovieClip;

class KVAppVelquistCmdUI : public kvp::CommandUI {
public:
    KVAppVelquistCmdUI(KVActionRuntime& runtime, KVRenderActionMovieClip& clip) : m_runtime(runtime), m_clip(clip) {}

    void Enable(bool on);
    void SetCheck(bool check);
    void SetRadio(bool on) { SetCheck(on); }
    // Applies what the update handlers answered.
    void Apply();

private:
    bool ReadFlag(const char16_t* member, bool& value) const;
    void Call(const char16_t* method, bool argument);

    KVActionRuntime& m_runtime;
    KVRenderActionMovieClip& m_clip;
};
