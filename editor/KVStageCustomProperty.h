// The theme-defined property controls' side of the stage: walking a control's dotted variable
// path, the value a text panel's indent buttons give, the slider gesture that sets a variable once
// per drag, the undo group's name and setting a variable inside it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/string/KVString.h"
#include "script/value/KVRenderActionObject.h"

class KVPresentationPointAction;

class KVStageCustomProperty {
public:
    static constexpr uint32_t kFirstCommand = 51000;
    static constexpr uint32_t kLastCommand = 54999;
    static constexpr int32_t kIndentStep = 25;

    // Where a path leads: the object holding the final part, the part and its value.
    struct Walk {
        KVRenderActionObject* container = nullptr;
        KVString name;
        KVRenderActionObject* member = nullptr;  // null when the final part does not exist
        // A TextFormat's property is read into here (its values are no members).
        KVRenderActionObject property;
    };
    // False when an intermediate part does not exist.
    static bool WalkPath(KVRenderActionObject& variables, const KVString& path, Walk& walk);
    // At the first point only: the variable's name and the sub-name (a leading point counts as
    // no point).
    static void SplitPath(const KVString& path, KVString& variable, KVString& subName);

    // An integer kind, or a number without fraction.
    static bool IsIntegerValue(const KVRenderActionObject& value);
    // A member the value carries ("KVTitle", "KVCommandID", ...); null when absent.
    static const KVRenderActionObject* Carried(const KVRenderActionObject& value, const char16_t* name);

    // Increase: the value truncated plus 25 (25 when undefined). Decrease: minus 25 when above 0,
    // not below 0 (0 when undefined).
    static int32_t BlockIndentValue(const KVRenderActionObject& current, bool increase);

    // "Change %s" with the member's title, else its description's title, else the container's
    // title; "Change Custom Property" without any.
    static KVString UndoGroupName(const KVRenderActionObject* member, const KVRenderActionObject* container);

    // Sets the variable inside the named group; true when it changed (an unchanged value leaves
    // an empty group, which the undo manager drops).
    static bool SetVariable(KVPresentationPointAction& action, const KVString& path, const KVRenderActionObject& value,
                            const KVString& groupName);

    // A slider's commands while its thumb is dragged: the first opens the gesture, moves of the
    // thumb only remember the position, and an unchanged position or another part of the slider
    // gives the value and closes the gesture. One gesture per view.
    class SliderGesture {
    public:
        std::optional<int32_t> Command(int32_t position, bool thumbPressed);
        bool IsOpen() const { return m_open; }

    private:
        bool m_open = false;
        int32_t m_last = 0;
    };

    // False only when the value carries "KVAffectsVisuals" false: a change then leaves the stage.
    static bool AffectsVisuals(const KVRenderActionObject& member);
};
