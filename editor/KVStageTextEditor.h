// In-place editing of a text field on the stage: starting it on a field, and ending it, when the
// edited text and its runs go back to the tour's action data inside one undo group.
#pragma once

#include <cstdint>

#include "core/geometry/KVPoint.h"
#include "core/string/KVString.h"
#include "script/value/KVRenderActionObject.h"

class KVActionData;
class KVAppThemeSampleView;
class KVPresentationPoint;
class KVPresentationPointAction;
class KVRenderActionDisplayObject;
class KVRenderActionTextField;

class KVStageTextEditor {
public:
    // How editing starts: the button-up variant leaves out the redraw, the selection's
    // invalidation and the text block buttons, and selects all by its own rule.
    enum class Start { kCtrlClick, kDoubleClick, kButtonUp };
    // The text tools' contextual category.
    static constexpr uint32_t kTextTools = 359;
    // A point outside every clip: ending there leaves the field without a click on anything.
    static constexpr int32_t kNowhere = -10000;

    explicit KVStageTextEditor(KVAppThemeSampleView& view) : m_view(view) {}
    KVStageTextEditor(const KVStageTextEditor&) = delete;
    KVStageTextEditor& operator=(const KVStageTextEditor&) = delete;

    // The object itself when it is a text field, else its inner object when that is one.
    static KVRenderActionTextField* TextFieldOf(KVRenderActionDisplayObject* object);
    // Not read-only and named.
    static bool IsEditable(KVRenderActionTextField* field);

    // False (with a beep) when the field cannot be edited.
    bool Begin(KVRenderActionTextField* field, Start how);
    // The edited actor's instance id, or -1 when no text was edited or the object edited is no
    // text field. With storeText the text and its runs are written to the action data.
    int32_t End(bool storeText, const KVPoint& clickPoint);

    // The action data of the selected text field's container at the current point (the actor's
    // "KVAddActor", "KVAddContent", "KVExchange", then any action); null when none.
    KVActionData* FindSelectedTextFieldData(KVPresentationPointAction** action) const;

private:
    // The container of a field is named by the field, or by the clip that holds it.
    static KVActionData* FindFieldData(KVPresentationPoint& point, int32_t actorId, KVRenderActionTextField& field,
                                       const char16_t* sequence, KVPresentationPointAction** action,
                                       KVString* containerName);
    KVActionData* FindLayoutFieldData(int32_t actorId, KVRenderActionTextField& field,
                                      KVPresentationPointAction** action, KVString* containerName) const;

    KVAppThemeSampleView& m_view;
    // A field takes typing and selections while it is edited; its own type and selectability
    // come back when editing ends.
    KVActionRef m_field;
    KVRenderActionObject m_savedType;
    KVRenderActionObject m_savedSelectable;
};
