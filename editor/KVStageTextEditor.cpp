// In-place editing of a text field on the stage.
#include "editor/KVStageTextEditor.h"

#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/tags/KVRenderTextFieldDef.h"

namespace {

constexpr uint32_t kExchangeContentName = 12210;
constexpr uint32_t kReplaceContentName = 12211;
constexpr uint32_t kIBeamCursor = 339;
constexpr uint32_t kUserSet = 0x1;
constexpr uint32_t kSelectAllOnClick = 0x2;
constexpr int kTextEditorVersion = 8;

KVString FormatName(uint32_t stringId, const KVString& name)
{
    KVString format, text;
    format.LoadString(stringId);
    text.Format(format, name.GetString());
    return text;
}

} // namespace

KVRenderActionTextField* KVStageTextEditor::TextFieldOf(KVRenderActionDisplayObject* object)
{
    if (!object)
        return nullptr;
    if (auto* field = dynamic_cast<KVRenderActionTextField*>(object))
        return field;
    return dynamic_cast<KVRenderActionTextField*>(object->GetInnerObject());
}

bool KVStageTextEditor::IsEditable(KVRenderActionTextField* field)
{
    if (!field || field->GetName().IsEmpty())
        return false;
    const KVRenderTextFieldDef* definition = field->GetTextFieldDef();
    return definition && !definition->HasEditFlag(KVRenderTextFieldDef::kReadOnly);
}

KVActionData* KVStageTextEditor::FindFieldData(KVPresentationPoint& point, int32_t actorId,
                                               KVRenderActionTextField& field, const char16_t* sequence,
                                               KVPresentationPointAction** action, KVString* containerName)
{
    const KVString sequenceName(sequence ? sequence : u"");
    const KVString* wanted = sequence ? &sequenceName : nullptr;
    // A theme names the field itself, or the clip around it that holds nothing else before it.
    KVString names[2] = {field.GetName(), KVString()};
    if (KVRenderActionDisplayObject* parent = field.GetParent(); parent && parent->AsMovieClip())
        names[1] = parent->GetName();
    for (const KVString& name : names) {
        if (name.IsEmpty())
            continue;
        KVPresentationPointAction* found = nullptr;
        if (KVActionData* data = point.FindActionData(actorId, name, &found, wanted)) {
            *action = found;
            if (containerName)
                *containerName = name;
            return data;
        }
    }
    return nullptr;
}

KVActionData* KVStageTextEditor::FindSelectedTextFieldData(KVPresentationPointAction** action) const
{
    *action = nullptr;
    auto* field = dynamic_cast<KVRenderActionTextField*>(m_view.GetSelectedClip());
    KVOPresentation* presentation = m_view.GetPresentation();
    KVPresentationPoint* point = presentation ? presentation->GetCurrentPoint() : nullptr;
    if (!field || !point)
        return nullptr;
    const int32_t actorId = KVAppThemeSampleView::InstanceIdOf(KVAppThemeSampleView::ActorOf(field, true));
    for (const char16_t* sequence : {u"KVAddActor", u"KVAddContent", u"KVExchange", static_cast<const char16_t*>(nullptr)})
        if (KVActionData* data = FindFieldData(*point, actorId, *field, sequence, action, nullptr))
            return data;
    return nullptr;
}

KVActionData* KVStageTextEditor::FindLayoutFieldData(int32_t actorId, KVRenderActionTextField& field,
                                                     KVPresentationPointAction** action,
                                                     KVString* containerName) const
{
    KVOPresentation* presentation = m_view.GetPresentation();
    KVPresentationLayout* layout = presentation ? presentation->GetCurrentLayout() : nullptr;
    if (!layout)
        return nullptr;
    for (const char16_t* sequence : {u"KVAddActor", u"KVAddContent"}) {
        if (KVActionData* data = FindFieldData(*layout, actorId, field, sequence, action, containerName))
            return data;
        const KVString sequenceName(sequence);
        const KVString names[2] = {field.GetName(), field.GetParent() ? field.GetParent()->GetName() : KVString()};
        for (const KVString& name : names) {
            if (name.IsEmpty())
                continue;
            KVPresentationPointAction* found = nullptr;
            KVPresentationPoint* at = nullptr;
            KVPresentationSection* act = layout->GetSection();
            if (KVActionData* data = act ? act->FindActionData(actorId, name, &found, &at, &sequenceName) : nullptr) {
                *action = found;
                *containerName = name;
                return data;
            }
        }
    }
    return nullptr;
}

KVStageTextEditor::~KVStageTextEditor()
{
    ReleaseField();
}

void KVStageTextEditor::ReleaseField()
{
    if (auto* field = dynamic_cast<KVRenderActionTextField*>(m_field.get())) {
        field->EndEditing();
        field->WriteProperty(KVRenderActionTextField::kType, m_savedType);
        field->WriteProperty(KVRenderActionTextField::kSelectable, m_savedSelectable);
    }
    m_field = KVActionRef();
}

bool KVStageTextEditor::Begin(KVRenderActionTextField* field, Start how)
{
    KVAppThemeSampleView& view = m_view;
    if (!IsEditable(field)) {
        view.m_frame->Beep();
        return false;
    }
    KVActionRef keep(field);
    // Editing goes on in the field edited; another field ends it first, with the text kept.
    if (view.m_flags & KVAppThemeSampleView::kTextEditing) {
        if (m_field.get() == field)
            return true;
        End(true, KVPoint(kNowhere, kNowhere));
    }
    view.EndTransformEdit();
    if (how != Start::kButtonUp) {
        if (KVRenderActionDisplayObject* previous = view.GetSelectedClip())
            previous->InvalidateAll();
        view.m_selectedActorPath = KVAppThemeSampleView::TargetPathOf(field);
    }
    view.m_flags |= KVAppThemeSampleView::kTextEditing;
    KVPresentationRenderer* renderer = view.GetRenderer();
    // The theme hears that its text is being edited.
    if (KVRenderActionDisplayObject* actor = KVAppThemeSampleView::ActorOf(field, false);
        renderer && actor && actor->AsMovieClip())
        renderer->NotifyBeginTextEditing(actor->AsMovieClip(), field->GetName());
    view.SetCursorId(kIBeamCursor);

    KVPresentationPointAction* action = nullptr;
    KVActionData* data = FindSelectedTextFieldData(&action);
    int32_t maximum = -1;
    KVRenderActionObject limit;
    if (field->GetMember(KVString(u"KVMaximumPointSize"), limit) && limit.Dereference()->IsNumeric())
        maximum = limit.Dereference()->AsInteger(kTextEditorVersion);

    // The block's colours as the tour keeps them, before editing lights the field up.
    const uint32_t background = field->GetBackgroundColorWord();
    const uint32_t border = field->GetBorderColorWord();
    m_field = KVActionRef(field);
    field->ReadProperty(KVRenderActionTextField::kType, m_savedType);
    field->ReadProperty(KVRenderActionTextField::kSelectable, m_savedSelectable);
    field->MakeInputField();
    field->MakeSelectable();
    KVStageTextFormatState& state = view.m_textFormat;
    state.BeginEditing(field, maximum);
    if (how != Start::kButtonUp && renderer)
        renderer->RedrawAll();
    view.m_frame->ShowContextCategory(kTextTools, true);
    if (how != Start::kButtonUp) {
        state.UpdateTextBlockButtons(background, border);
        view.PushTextBlockButtons();
    }
    KVActionRef format = field->CreateTextFormat();
    state.SetCurrentTextFormat(static_cast<KVRenderActionTextFormat*>(format.get()));
    view.setFocus();

    const bool userSet = data && (data->GetFlags() & kUserSet);
    if (how != Start::kButtonUp) {
        if (!userSet) {
            field->SelectAll();
            view.DrawOnce();
            view.m_flags |= KVAppThemeSampleView::kIgnoreNext;
        }
    } else if (!userSet || (data->GetFlags() & kSelectAllOnClick)) {
        field->SelectAll();
    }
    view.update();
    return true;
}

int32_t KVStageTextEditor::End(bool storeText, const KVPoint& clickPoint)
{
    KVAppThemeSampleView& view = m_view;
    if (!(view.m_flags & KVAppThemeSampleView::kTextEditing))
        return -1;
    KVPresentationRenderer* renderer = view.GetRenderer();
    KVOPresentation* presentation = view.GetPresentation();
    KVRenderActionDisplayObject* clip =
        !view.m_selectedActorPath.IsEmpty() && renderer ? view.GetSelectedClip() : nullptr;
    KVActionRef keepClip(clip);
    KVRenderActionTextField* edited = view.m_textFormat.GetEditedField();
    KVActionRef keepEdited(edited);

    // The player leaves the field as after a click elsewhere.
    if (renderer)
        renderer->SimulateClick(clickPoint.x, clickPoint.y, true);
    view.m_textFormat.ClearTextEditState();
    view.m_flags &= ~KVAppThemeSampleView::kTextEditing;
    view.m_frame->HideContextCategory(kTextTools);
    view.m_ribbon->HideMiniToolbar();

    ReleaseField();
    auto* field = dynamic_cast<KVRenderActionTextField*>(clip);
    if (!field) {
        if (edited)
            edited->EndEditing();
        return -1;
    }
    const KVString name = field->GetName();
    const KVString actorTarget = KVAppThemeSampleView::ActorTargetOf(view.m_selectedActorPath);
    if (field != edited)
        field->EndEditing();

    KVRenderActionDisplayObject* actor = KVAppThemeSampleView::ActorOf(field, true);
    const int32_t actorId = KVAppThemeSampleView::InstanceIdOf(actor);
    KVPresentationPoint* point = presentation ? presentation->GetCurrentPoint() : nullptr;

    KVPresentationPointAction* action = nullptr;
    KVString container = name;
    KVActionData* data = nullptr;
    bool open = false;
    // Escape drops the edit: nothing is looked up, added or recorded.
    if (storeText && point) {
        for (const char16_t* sequence :
             {u"KVAddActor", u"KVAddContent", u"KVExchange", static_cast<const char16_t*>(nullptr)})
            if ((data = FindFieldData(*point, actorId, *field, sequence, &action, &container)) != nullptr)
                break;
    }
    auto* element = dynamic_cast<KVOAssetDesignElement*>(view.GetActorAsset(actor));
    if (storeText && data) {
        open = BeginUndoGroup(FormatName(kReplaceContentName, container).GetString());
    } else if (storeText && point && element && element->FindDescendant(u"KVExchange")) {
        // The stop has no action for the actor yet: editing its text adds one.
        open = BeginUndoGroup(FormatName(kExchangeContentName, element->GetName()).GetString());
        KVOPresentationPointAction* added =
            presentation->AddActorAction(actorId, element, KVString(u"KVExchange"), nullptr, nullptr);
        if (added) {
            if (!actorTarget.IsEmpty())
                added->SetActorTarget(actorTarget);
            element->CollectContainers(actor ? actor->AsMovieClip() : nullptr, actorId, added->GetActionDataList(),
                                       presentation, false);
            view.UpdateActionVariableControls();
            data = FindFieldData(*point, actorId, *field, u"KVExchange", &action, &container);
        }
    } else if (storeText && (data = FindLayoutFieldData(actorId, *field, &action, &container)) != nullptr) {
        open = BeginUndoGroup(FormatName(kReplaceContentName, container).GetString());
    }

    if (action && data && storeText) {
        KVRenderActionTextFormatBlockList runs;
        field->GetFormattedText(runs, false);
        if (auto* textData = dynamic_cast<KVActionTextFieldData*>(data))
            textData->SetText(runs);
        action->SetPlacementFromClip(name, *field);
        data->SetFlags((data->GetFlags() | kUserSet) & ~kSelectAllOnClick);
    }
    if (presentation && presentation->PlaybackShowsLayoutPoint()) {
        if (action && renderer)
            KVPresentationPlayback(*presentation, *renderer).PerformAction(action, true);
        if (renderer && actor && actor->AsMovieClip())
            renderer->NotifyEndTextEditing(actor->AsMovieClip(), name, true);
        view.m_selectedActorPath.Empty();
    } else if (presentation && actorId != -1) {
        presentation->InvalidateSnapshots(actorId, true);
    }
    if (open)
        EndUndoGroup();
    return actorId;
}
