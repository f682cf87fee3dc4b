// What the interpreter needs of a movie clip; the player's clips implement it.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVRenderActionObject;
class KVVariableScope;

class KVActionClip {
public:
    virtual ~KVActionClip() = default;

    // The parent clip and the root clip of the clip's movie, or null.
    virtual KVRenderActionObject* GetParentClip() = 0;
    virtual KVRenderActionObject* GetRootClip() = 0;
    // The scope in which the clip's frame scripts run.
    virtual KVVariableScope* GetClipScope() = 0;
    // Dot-separated path from its level ("_level0.a.b").
    virtual KVString GetTargetPath() = 0;
    // The SWF version of the movie the clip comes from; 0 when unknown.
    virtual int GetMovieVersion() const { return 0; }
    // The path a script reference to the clip keeps from when it was made: the reference finds the
    // clip through it again once the clip is gone.
    virtual KVString GetReferencePath() { return GetTargetPath(); }
    // The clip a reference made with that path designates now: this one until it is gone, then the
    // clip now at the path; null when nothing is there.
    virtual KVRenderActionObject* FindReferencedClip(const KVString& path) { return nullptr; }
    // True once the clip was taken off the stage (its scripts stop at their next call).
    virtual bool IsClipRemoved() { return false; }
    // Removed and past its unload event: a script reference to it reaches nothing of its own.
    virtual bool IsClipGone() { return IsClipRemoved(); }
    // The child placed under that instance name, whatever variable shares the name; null when none.
    virtual KVRenderActionObject* GetChildByName(const KVString& name) { return nullptr; }

    // Timeline control; frames are 0-based.
    virtual int32_t GetCurrentFrame() = 0;
    virtual void GotoFrame(int32_t frame, bool play) = 0;
    // False when the clip has no such label.
    virtual bool GotoLabel(const KVString& label, bool play) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Runs a frame's actions at once (Call).
    virtual void CallFrame(int32_t frame) = 0;
    virtual void CallFrameByLabel(const KVString& label) = 0;

    // Properties by SWF index (0 "_x" .. 21 "_ymouse"); false for an index the clip lacks.
    virtual bool GetPropertyValue(int32_t index, KVRenderActionObject& result) = 0;
    virtual void SetPropertyValue(int32_t index, const KVRenderActionObject& value) = 0;
    virtual void Duplicate(const KVString& name, int32_t depth) = 0;
    virtual void Remove() = 0;
    // Constraint in twips; all four INT32_MIN for none.
    virtual void StartDrag(bool lockCenter, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};
