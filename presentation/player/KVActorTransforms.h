// The running transform tweens of actor clips. A running tween shows on its clip as a null member
// named after it; the record itself stays native, so script never reaches its fields. A tween whose
// member is gone does nothing any more.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/string/KVString.h"
#include "presentation/extensions/KVEasingFunction.h"
#include "script/interpreter/KVActionRuntime.h"
#include "swf/model/KVRenderColorTransform.h"

class KVRenderActionContext;
class KVRenderActionMovieClip;
class KVRenderer;

class KVActorTransforms {
public:
    // One running transform: the clip's start values and their changes, eased over the duration.
    struct Record {
        uint64_t serial = 0;     // tells a record from one made later under the same name
        int32_t intervalId = 0;
        double startTime = 0;
        double start[6] = {};   // _x, _y, _xscale, _yscale, _alpha, _rotation
        double change[6] = {};
        double duration = 0;
        double period = 0;
        double elapsed = 0;
        double a = 0;
        double p = 0;
        KVRenderColorTransform startColor;
        KVRenderColorTransform changeColor;
        bool color = false;
        KVEasingFunction easing = nullptr;
        bool scripted = false;   // started by a script call: the callbacks run
        KVActionRef clip;
        KVRenderActionObject variables;
    };

    // "KVTransformActor" (variables, jump) on the clip.
    void Start(KVRenderer& player, KVRenderActionMovieClip& clip, const KVRenderActionObject& variables, bool jump);
    // "KVTransformActorLoop" (name): one step; the end values and the callback after the duration.
    void Step(KVRenderer& player, KVRenderActionMovieClip& clip, const KVString& name);
    // Applies the end values, forgets the record and reports.
    void Stop(KVRenderer& player, KVRenderActionMovieClip& clip, const KVString& name);
    bool IsRunning(const KVRenderActionMovieClip& clip, const KVString& name) const;
    // Forgets every record without callbacks (the stage was reset).
    void Clear() { m_records.clear(); }

private:
    using Key = std::pair<const KVRenderActionMovieClip*, std::u16string>;
    static Key MakeKey(const KVRenderActionMovieClip& clip, const KVString& name);
    // The record of a tween whose member is still on the clip, or null.
    Record* Find(const KVRenderActionMovieClip& clip, const KVString& name) const;
    std::map<Key, std::unique_ptr<Record>> m_records;
    uint64_t m_nextSerial = 1;
};
