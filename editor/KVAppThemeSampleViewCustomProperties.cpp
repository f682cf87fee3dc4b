// The stage view's theme-defined property controls: filling them from the selected action's
// variables, setting a variable from its control inside a named undo group, and their states.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCustomProperty.h"
#include "editor/KVStageTextColor.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/library/KVRenderActionDate.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

using CP = KVStageCustomProperty;
using Kind = KVStageRibbon::Kind;
constexpr int kVersion = 8;

// The properties of a text panel that carry control ids, in the order the states are decided;
// "align" carries the first of four ids, "blockIndent" the first of two.
struct PanelProperty {
    const char16_t* name;
    uint32_t span;
};
constexpr PanelProperty kPanelProperties[] = {{u"bold", 1},  {u"italic", 1},      {u"underline", 1}, {u"bullet", 1},
                                              {u"align", 4}, {u"blockIndent", 2}, {u"leading", 1}};
constexpr const char16_t* kAlignments[] = {u"left", u"center", u"right", u"justify"};

std::optional<uint32_t> CommandIdOf(const KVRenderActionObject& value)
{
    const KVRenderActionObject* id = CP::Carried(value, u"KVCommandID");
    if (!id)
        return std::nullopt;
    const double number = id->Dereference()->ToNumber(kVersion);
    if (!std::isfinite(number))
        return std::nullopt;
    return static_cast<uint32_t>(std::trunc(number));
}

double NumberOfText(const KVString& text, bool& ok)
{
    std::string digits;
    for (char c : text.ToUtf8())
        if (c != ',')
            digits.push_back(c);
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    ok = end != digits.c_str();
    return value;
}

KVRenderActionVariable* VariableOf(KVRenderActionObject& variables, const KVString& path)
{
    KVString name, sub;
    CP::SplitPath(path, name, sub);
    KVRenderActionObject* holder = variables.Dereference();
    return holder ? holder->FindMember(name) : nullptr;
}

bool IsDate(const KVRenderActionObject& value)
{
    const KVRenderActionObject* target = value.Dereference();
    return target && target->GetType() == kActionDate;
}

} // namespace

void KVAppThemeSampleView::ShowCustomPropertyTools(KVPresentationPointAction* action, bool activate)
{
    auto* productAction = dynamic_cast<KVOPresentationPointAction*>(action);
    KVOAsset* sequence = productAction ? productAction->GetSequenceActionAsset() : nullptr;
    // The sequence action's context id names its category; none below 1.
    if (!sequence || sequence->GetDesignValue() <= 0)
        return;
    m_frame->ShowContextCategory(static_cast<uint32_t>(sequence->GetDesignValue()), activate);
    m_flags |= kCategoryShown;
    UpdateActionVariableControls();
}

void KVAppThemeSampleView::OnCustomPropertyCommand(uint32_t id)
{
    KVStageRibbon& ribbon = *m_ribbon;
    const Kind kind = ribbon.GetKind(id, false);
    if (!m_selectedAction || kind == Kind::kNone)
        return;
    KVPresentationPointAction* action = m_selectedAction;
    const KVString path = ribbon.GetKeyTip(id);
    CP::Walk walk;
    if (path.IsEmpty() || !CP::WalkPath(action->GetVariables(), path, walk))
        return;
    std::optional<KVRenderActionObject> value;
    // A property of a text panel: the path goes through the panel's TextFormat variable.
    KVRenderActionVariable* variable = VariableOf(action->GetVariables(), path);
    const bool panel = path.Find(u'.') > 0 && variable;
    if (panel) {
        const KVString& part = walk.name;
        if (part == u"font") {
            if (kind != Kind::kFontComboBox)
                return;
            const KVString font = ribbon.GetText(id);
            const KVString groupName = CP::UndoGroupName(nullptr, &variable->GetValue());
            KVUndoGroup group(groupName.GetString());
            if (action->SetVariable(path, KVRenderActionObject(font))) {
                // The face goes into the theme, so that the published tour has it.
                const KVRenderActionObject bold = walk.container->GetMemberValue(KVString(u"bold"));
                const KVRenderActionObject italic = walk.container->GetMemberValue(KVString(u"italic"));
                m_textFormat.RegisterFont(font, bold.ToBoolean(kVersion), italic.ToBoolean(kVersion));
            }
            return;
        }
        bool ok = false;
        if (part == u"size") {
            const double size = NumberOfText(ribbon.GetText(id), ok);
            if (ok)
                value = KVRenderActionObject(size);
        } else if (part == u"color") {
            value = KVRenderActionObject(static_cast<int32_t>(KVStageTextColor::RgbFromColorRef(ribbon.GetColor(id))));
        } else if (part == u"align") {
            value = KVRenderActionObject(ribbon.GetMenuKeyTip(id));
        } else if (part == u"blockIndent") {
            const KVRenderActionObject current = walk.member ? *walk.member : KVRenderActionObject();
            value = KVRenderActionObject(CP::BlockIndentValue(current, ribbon.GetMenuKeyTip(id) == u"increase"));
        }
    }
    if (!value && walk.member) {
        const KVRenderActionObject& member = *walk.member->Dereference();
        bool ok = false;
        if (member.GetType() == kActionBoolean) {
            if (kind == Kind::kCheckBox || kind == Kind::kButton)
                value = KVRenderActionObject(!member.ToBoolean(kVersion));
        } else if (member.IsString()) {
            if (kind == Kind::kEdit)
                value = KVRenderActionObject(ribbon.GetText(id));
        } else if (member.GetType() == kActionDate) {
            KVSystemTime shown;
            if (kind == Kind::kDateTime && ribbon.GetDateTime(id, shown)) {
                KVRenderDateTime date(static_cast<const KVRenderActionDate&>(member).GetDateTime());
                date.SetFromSystemTime(shown);
                value = KVRenderActionObject(static_cast<double>(date.GetTime()));
            }
        } else if (CP::IsIntegerValue(member)) {
            if (kind == Kind::kComboBox || kind == Kind::kGallery) {
                value = KVRenderActionObject(ribbon.GetSelectedIndex(id));
            } else if (kind == Kind::kEdit) {
                const double number = NumberOfText(ribbon.GetText(id), ok);
                if (ok && std::isfinite(number))
                    value = KVRenderActionObject(static_cast<int32_t>(std::trunc(number)));
            } else if (kind == Kind::kColorButton) {
                value = KVRenderActionObject(static_cast<int32_t>(KVStageTextColor::RgbFromColorRef(ribbon.GetColor(id))));
            } else if (kind == Kind::kSlider) {
                bool thumb = false;
                const int32_t position = ribbon.GetSliderPosition(id, thumb);
                if (const std::optional<int32_t> set = m_sliderGesture.Command(position, thumb))
                    value = KVRenderActionObject(*set);
            }
        } else if (member.IsNumeric() && kind == Kind::kEdit) {
            const double number = NumberOfText(ribbon.GetText(id), ok);
            if (ok)
                value = KVRenderActionObject(number);
        }
    }
    if (!value)
        return;
    CP::SetVariable(*action, path, *value, CP::UndoGroupName(walk.member, walk.container));
    if (walk.member && !CP::AffectsVisuals(*walk.member))
        return;
    const int32_t actorId = action->GetActorInstanceID();
    const bool layoutPoint = PlaybackShowsLayoutPoint();
    if (layoutPoint)
        OnStopPlayback();
    UpdateActorSnapshots(actorId);
    if (layoutPoint) {
        OnPlayFromBeginning();
    } else {
        repaint();
    }
}

void KVAppThemeSampleView::OnUpdateCustomPropertyCommand(kvp::CommandUI& state)
{
    KVStageRibbon& ribbon = *m_ribbon;
    if (!(m_flags & kCategoryShown) || !m_selectedAction || ribbon.GetKind(state.id, true) == Kind::kNone)
        return;
    KVRenderActionVariable* variable = VariableOf(m_selectedAction->GetVariables(), ribbon.GetKeyTip(state.id));
    if (!variable)
        return;
    KVRenderActionObject* value = variable->GetValue().Dereference();
    if (!value)
        return;
    if (!(value->IsScriptObject() && variable->GetValue().IsReference()) || IsDate(variable->GetValue())) {
        state.Enable(true);
        if (value->GetType() == kActionBoolean)
            state.SetCheck(value->ToBoolean(kVersion));
        return;
    }
    // A TextFormat's property values carry no ids (a write replaces them): the control's own path
    // names the property, its second key text the alignment or the indent direction.
    if (value->GetType() == kActionTextFormat) {
        KVString name, sub;
        CP::SplitPath(ribbon.GetKeyTip(state.id), name, sub);
        KVRenderActionObject holder;
        if (sub.IsEmpty() || !value->GetMember(sub, holder))
            return;
        const KVRenderActionObject* current = holder.Dereference();
        const bool undefined = !current || current->IsUndefinedOrNull();
        if (sub == u"align") {
            state.Enable(!undefined);
            if (!undefined)
                state.SetCheck(current->ToString(kVersion) == ribbon.GetMenuKeyTip(state.id));
        } else if (sub == u"blockIndent") {
            const bool decrease = ribbon.GetMenuKeyTip(state.id) == u"decrease";
            state.Enable(!undefined && (!decrease || current->ToNumber(kVersion) > 0));
        } else if (sub == u"leading") {
            state.Enable(!undefined);
        } else if (sub == u"bold" || sub == u"italic" || sub == u"underline" || sub == u"bullet") {
            state.Enable(!undefined);
            if (!undefined)
                state.SetCheck(current->ToBoolean(kVersion));
        }
        return;
    }
    // A text panel: the property whose carried id (or span of ids) holds the command decides.
    for (const PanelProperty& property : kPanelProperties) {
        KVRenderActionVariable* member = value->FindMember(KVString(property.name));
        const std::optional<uint32_t> first = member ? CommandIdOf(member->GetValue()) : std::nullopt;
        if (!first || state.id < *first || state.id >= *first + property.span)
            continue;
        const KVRenderActionObject& current = *member->GetValue().Dereference();
        const bool undefined = current.IsUndefinedOrNull();
        const KVString name(property.name);
        if (name == u"align") {
            state.Enable(!undefined);
            if (!undefined)
                state.SetCheck(current.ToString(kVersion) == kAlignments[state.id - *first]);
        } else if (name == u"blockIndent") {
            // Decrease needs an indent to take away; Increase works from no indent on.
            const bool decrease = state.id == *first;
            state.Enable(!undefined && (!decrease || current.ToNumber(kVersion) > 0));
        } else if (name == u"leading") {
            state.Enable(!undefined);
        } else {
            state.Enable(!undefined);
            if (!undefined)
                state.SetCheck(current.ToBoolean(kVersion));
        }
        return;
    }
}

void KVAppThemeSampleView::UpdateActionVariableControls()
{
    if (!m_selectedAction)
        return;
    KVRenderActionObject* variables = m_selectedAction->GetVariables().Dereference();
    if (!variables)
        return;
    for (KVRenderActionVariable* member = variables->GetFirstMember(); member; member = member->GetNext())
        ShowVariableInControl(member->GetName(), KVString(), true);
}

void KVAppThemeSampleView::UpdateCustomPropertyControls(const KVString& path)
{
    KVString name, sub;
    CP::SplitPath(path, name, sub);
    ShowVariableInControl(name, sub, false);
}

void KVAppThemeSampleView::ShowVariableInControl(const KVString& name, const KVString& sub, bool everyVariable)
{
    if (!m_selectedAction)
        return;
    KVRenderActionVariable* variable = VariableOf(m_selectedAction->GetVariables(), name);
    if (!variable)
        return;
    KVRenderActionObject& stored = variable->GetValue();
    const std::optional<uint32_t> id = CommandIdOf(stored);
    if (!id)
        return;
    KVStageRibbon& ribbon = *m_ribbon;
    const Kind kind = ribbon.GetKind(*id, true);
    KVRenderActionObject& value = *stored.Dereference();
    if (CP::IsIntegerValue(value) && kind != Kind::kNone) {
        const int32_t n = value.AsInteger(kVersion);
        switch (kind) {
        case Kind::kComboBox:
        case Kind::kGallery:
            ribbon.SetSelectedIndex(*id, n);
            return;
        case Kind::kEdit:
            ribbon.SetText(*id, value.ToString(kVersion));
            return;
        case Kind::kColorButton:
            ribbon.SetColor(*id, KVStageTextColor::ColorRefFromRgb(static_cast<uint32_t>(n)));
            return;
        case Kind::kSlider:
            if (everyVariable)
                ribbon.SetSliderPosition(*id, n);
            return;
        default:
            break;
        }
    }
    if ((value.IsString() || value.IsNumeric()) && kind == Kind::kEdit) {
        ribbon.SetText(*id, value.ToString(kVersion));
        return;
    }
    if (!stored.IsReference())
        return;
    if (value.GetType() == kActionDate) {
        if (kind == Kind::kDateTime) {
            KVSystemTime time;
            static_cast<KVRenderActionDate&>(value).GetDateTime().GetAsSystemTime(time);
            ribbon.SetDateTime(*id, time);
        }
        return;
    }
    // A text panel's tools have ids of their own; a control holding the variable's id itself
    // stands for the whole panel, which is then left as it is. A single changed property
    // refreshes its one control.
    if (everyVariable) {
        if (kind == Kind::kNone)
            UpdateTextFormatVariableControls(value, KVString(), name);
    } else if (!sub.IsEmpty()) {
        UpdateTextFormatVariableControls(value, sub, name);
    }
}

void KVAppThemeSampleView::UpdateTextFormatVariableControls(KVRenderActionObject& format, const KVString& only,
                                                            const KVString& variable)
{
    KVStageRibbon& ribbon = *m_ribbon;
    const bool textFormat = format.GetType() == kActionTextFormat;
    for (const char16_t* property : {u"font", u"size", u"color"}) {
        if (!only.IsEmpty() && only != property)
            continue;
        // A TextFormat's values carry no ids: its control is found by its variable path.
        std::optional<uint32_t> id;
        KVRenderActionObject holder;
        KVRenderActionVariable* member = textFormat ? nullptr : format.FindMember(KVString(property));
        if (textFormat) {
            if (const uint32_t found = ribbon.FindByKeyTip(variable + u"." + property); found && format.GetMember(KVString(property), holder))
                id = found;
        } else if (member) {
            id = CommandIdOf(member->GetValue());
        }
        if (!id || ribbon.GetKind(*id, true) == Kind::kNone)
            continue;
        const KVRenderActionObject& value = textFormat ? *holder.Dereference() : *member->GetValue().Dereference();
        const KVString text(property);
        if (text == u"color") {
            if (!value.IsUndefinedOrNull())
                ribbon.SetColor(*id, KVStageTextColor::ColorRefFromRgb(static_cast<uint32_t>(value.AsInteger(kVersion))));
        } else if (text == u"size") {
            ribbon.SetText(*id, value.IsUndefinedOrNull() ? KVString() : value.ToString(kVersion));
        } else {
            ribbon.SetText(*id, value.IsString() ? value.GetStringPayload() : KVString());
        }
    }
}
