#include "editor/KVStageTextOverflow.h"

#include <algorithm>

#include "core/string/KVString.h"
#include "editor/KVStageTextEditor.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/text/KVRenderCharacterLine.h"

namespace KVStageTextOverflow {
namespace {

// A pixel of slack: a glyph's edge that grazes the box is no cut text.
constexpr int64_t kSlack = 20;

void Collect(KVRenderActionDisplayObject& object, bool inActor, const KVRenderActionTextField* leaveOut,
             std::vector<KVRect>& cut)
{
    if (!object.IsVisible() || object.IsRemoved())
        return;
    if (auto* field = dynamic_cast<KVRenderActionTextField*>(&object)) {
        if (inActor && field != leaveOut && KVStageTextEditor::IsEditable(field) && IsCut(*field)) {
            const KVRect bounds = field->GetWorldBounds();
            if (!bounds.IsEmpty())
                cut.push_back(bounds);
        }
        return;
    }
    KVRenderActionMovieClip* clip = object.AsMovieClip();
    if (!clip)
        return;
    // Only the text a person put in an actor: the theme's own furniture may scroll on purpose.
    const bool actor = inActor || clip->FindAncestorWithMember(KVString(u"KVActor"), true, false) == clip;
    for (const auto& child : clip->GetChildren().InDepthOrder())
        Collect(*child, actor, leaveOut, cut);
}

// Without word wrap, a line wider than the box.
bool IsTooWide(KVRenderActionTextField& field, const KVRect& box)
{
    KVRenderActionObject wrap;
    field.ReadProperty(KVRenderActionTextField::kWordWrap, wrap);
    if (wrap.ToBoolean(field.GetVersion()) || box.left == kKVRectUnset)
        return false;
    const int64_t width = int64_t{box.right} - box.left;
    for (const auto& line : field.GetLines())
        if (line->m_width > width + kSlack)
            return true;
    return false;
}

} // namespace

bool IsCut(KVRenderActionTextField& field)
{
    KVRenderActionObject value;
    field.ReadProperty(KVRenderActionTextField::kMaxScroll, value);
    if (value.AsInteger(field.GetVersion()) > 1)
        return true;
    return IsTooWide(field, field.GetVisibleRect());
}

bool IsCutBy(KVRenderActionTextField& field, const KVRect& box)
{
    const auto& lines = field.GetLines();
    if (box.top == kKVRectUnset || lines.empty())
        return false;
    // As the player scrolls: the lines from the first one's top to the last one's bottom.
    if (int64_t{lines.back()->m_bottom} - lines.front()->m_top > int64_t{box.bottom} - box.top + kSlack)
        return true;
    return IsTooWide(field, box);
}

std::vector<KVRect> FindCutFields(KVRenderActionDisplayObject& root, const KVRenderActionTextField* leaveOut)
{
    std::vector<KVRect> cut;
    Collect(root, false, leaveOut, cut);
    return cut;
}

} // namespace KVStageTextOverflow
