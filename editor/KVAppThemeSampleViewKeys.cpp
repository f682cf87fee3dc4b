// The stage view's keys (remove, delete, nudge, keys for the theme's movie) and its context menus.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "platform/ui/VirtualKeys.h"

using namespace kvstage;

namespace {

constexpr uint16_t kVkDelete = 0x2E;
constexpr uint16_t kVkEscape = 0x1B;
constexpr uint16_t kVkReturn = 0x0D;
constexpr uint16_t kVkLeft = 0x25;
constexpr uint16_t kVkUp = 0x26;
constexpr uint16_t kVkRight = 0x27;
constexpr uint16_t kVkDown = 0x28;
// Custom actions of a design element take command ids from here, in the element's order.
constexpr uint32_t kFirstCustomActionCommand = 55000;

struct MenuItem {
    const char* label;  // null: a separator
    uint32_t command;
};

// The menus' items; "Transform Actor" is where an actor's own actions go.
constexpr MenuItem kActorItems[] = {
    {"Cu&t\tCtrl+X", kEditCut},
    {"&Copy\tCtrl+C", kEditCopy},
    {"&Paste\tCtrl+V", kEditPaste},
    {nullptr, 0},
    {"Move Selection To Front\tCtrl+Page Up", kMoveToFront},
    {"Move Selection To Back\tCtrl+Page Down", kMoveToBack},
    {"Move Selection Up\tPage Up", kMoveUp},
    {"Move Selection Back\tPage Down", kMoveBack},
    {nullptr, 0},
    {"Transform Actor", kTransformActor},
    {nullptr, 0},
    {"Remove Actor\tDel", kRemoveSelection},
    {"Delete Actor\tCtrl+Del", kDeleteActor},
};
constexpr MenuItem kSoundItems[] = {
    {"Add Sound Volume Action", kAddSoundVolume},
    {"Add Sound Balance Action", kAddSoundBalance},
    {nullptr, 0},
    {"Remove Selection\tDel", kRemoveSelection},
    {"Delete Selection\tShift+Del", kDeleteActor},
};
constexpr MenuItem kContainerItems[] = {
    {"Reset Content to Default", kResetContent},
    {"Remove Sound Content", kRemoveSoundContent},
    {"Remove Link Content", kRemoveLinkContent},
};
constexpr MenuItem kEditItems[] = {
    {"Cu&t\tCtrl+X", kEditCut},
    {"&Copy\tCtrl+C", kEditCopy},
    {"&Paste\tCtrl+V", kEditPaste},
};

// The character styles' keys while a text is edited: the Bold, Italic and Underline commands.
struct StyleKey {
    uint16_t virtualKey;
    uint32_t command;
};
constexpr StyleKey kStyleKeys[] = {{'B', 32786}, {'I', 32793}, {'U', 32799}};

bool IsArrow(uint16_t key)
{
    return key == kVkLeft || key == kVkUp || key == kVkRight || key == kVkDown;
}

QString LabelOf(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}

} // namespace

bool KVAppThemeSampleView::IsAcceptingKeyMode() const
{
    KVOPresentation* p = GetPresentation();
    if (!p)
        return false;
    return p->GetWorkspaceMode() == KVOPresentation::kModePresentation ||
           (p->GetWorkspaceMode() == KVOPresentation::kModePublish &&
            (p->GetStateFlags() & KVPresentation::kStatePlaying));
}

void KVAppThemeSampleView::OnKeyDown(uint16_t virtualKey, bool shift, bool ctrl, uint16_t character)
{
    if (!IsAcceptingKeyMode() || (m_flags & kLayoutEditing))
        return;
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    KVOPresentation* presentation = GetPresentation();
    if (virtualKey == kVkDelete && !(m_flags & kTextEditing)) {
        if (!shift && !ctrl && clip)
            OnRemoveSelection();
        else
            DeleteSelectedActor();
        return;
    }
    if (ctrl && !shift && (m_flags & kTextEditing)) {
        // As the ribbon's buttons do, and only when they are enabled (a face the font lacks).
        for (const StyleKey& style : kStyleKeys) {
            if (style.virtualKey != virtualKey)
                continue;
            kvp::CommandUI state;
            state.id = style.command;
            RouteUpdate(state);
            if (state.enabled.value_or(true))
                RouteCommand(style.command);
            return;
        }
    }
    if (virtualKey == kVkEscape && (m_flags & kTextEditing)) {
        // Escape drops the edit: the tour keeps the text it had, and the stage shows it again.
        EndTextEditing(false, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
        RefreshStage();
        update();
        // What was typed is gone and no undo brings it back: the person is told so.
        m_frame->ShowStatusMessage(KVString(u"Text editing cancelled (Escape): the text keeps what it had before. "
                                            u"Click outside the text to keep an edit."));
        return;
    }
    if (virtualKey == kVkReturn && (m_flags & kTextEditing) && GetRenderer()) {
        // Enter ends editing a single-line field; a multiline field takes it as a line break.
        KVRenderActionObject multiline;
        auto* field = dynamic_cast<KVRenderActionTextField*>(clip);
        if (field)
            field->ReadProperty(KVRenderActionTextField::kMultiline, multiline);
        if (field && !multiline.ToBoolean(8)) {
            EndTextEditing(true, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
            if (!PlaybackShowsLayoutPoint())
                KVPresentationPlayback(*presentation, *GetRenderer()).UpdateSnapshots(true);
            update();
            return;
        }
    }
    if (IsArrow(virtualKey) && clip && !(presentation->GetStateFlags() & KVPresentation::kStateAutoMode) &&
        (m_flags & kTransformEditing)) {
        const double dx = virtualKey == kVkLeft ? -1 : virtualKey == kVkRight ? 1 : 0;
        const double dy = virtualKey == kVkUp ? -1 : virtualKey == kVkDown ? 1 : 0;
        NudgeSelection(dx, dy, shift);
        return;
    }
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        // Typing goes on in the text: the floating mini toolbar over it goes away.
        if (m_flags & kTextEditing)
            m_ribbon->HideMiniToolbar();
        renderer->KeyEvent(virtualKey, character, 6);
        RepaintMovieEvent(renderer->DrawInvalid());
        // A selection made with Shift and the arrows: the field tells of the caret's move before
        // the selection grows, and the tools must show (and change) the selected characters.
        if (m_flags & kTextEditing)
            m_textFormat.UpdateCurrentTextFormat();
    }
}

void KVAppThemeSampleView::OnKeyUp(uint16_t virtualKey)
{
    if (!IsAcceptingKeyMode() || (m_flags & kLayoutEditing))
        return;
    KVOPresentation* presentation = GetPresentation();
    if (IsArrow(virtualKey) && GetSelectedClip() && !(presentation->GetStateFlags() & KVPresentation::kStateAutoMode) &&
        (m_flags & kTransformEditing)) {
        EndHandleDrag();
        return;
    }
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        renderer->KeyEvent(virtualKey, 0, 7);
        RepaintMovieEvent(renderer->DrawInvalid());
    }
}

void KVAppThemeSampleView::keyPressEvent(QKeyEvent* event)
{
    const uint16_t key = kvp::VirtualKeyFromQtKey(event->key());
    const QString text = event->text();
    // Any one character typed goes to the movie (an edited field takes letters beyond ASCII too);
    // of the control characters only backspace, tab and return.
    const char16_t typed = text.size() == 1 ? text.at(0).unicode() : 0;
    const bool control = typed < 0x20 && typed != 0x08 && typed != 0x09 && typed != 0x0D;
    const uint16_t character = control || typed == 0x7F ? 0 : typed;
    if (key == 0 && character == 0) {
        kvp::View::keyPressEvent(event);
        return;
    }
    const bool cutBefore = (m_flags & kTextEditing) && IsEditedTextCut();
    OnKeyDown(key, event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier, character);
    // The cut-text mark comes and goes with typing, outside the lines the field redraws.
    if ((m_flags & kTextEditing) && IsEditedTextCut() != cutBefore)
        update();
}

void KVAppThemeSampleView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    if (const uint16_t key = kvp::VirtualKeyFromQtKey(event->key()))
        OnKeyUp(key);
}

QMenu* KVAppThemeSampleView::PrepareContextMenu(const KVPoint& point, uint32_t& menuId)
{
    menuId = 0;
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!presentation || (m_flags & kLayoutEditing))
        return nullptr;
    const int32_t mode = presentation->GetWorkspaceMode();
    if (mode != KVOPresentation::kModePresentation &&
        !(mode == KVOPresentation::kModePublish && (presentation->GetStateFlags() & KVPresentation::kStateAutoMode)))
        return nullptr;
    if (IsPresentationPlaying() && (presentation->GetOptions() & KVOPresentation::kOptionClicksStopPlayback) &&
        !PlaybackShowsLayoutPoint() && mode == KVOPresentation::kModePresentation)
        OnStopPlayback();
    if ((IsPresentationPlaying() && !PlaybackShowsLayoutPoint()) || (m_flags & kGestureMask) || !renderer)
        return nullptr;
    const KVPoint stagePoint = ToStagePoint(point);
    int32_t x = stagePoint.x, y = stagePoint.y;
    renderer->WindowToStage(x, y);
    KVRenderActionDisplayObject* object = renderer->HitTest(x, y);
    if (object && !ShowsLayoutPoint() && IsActorLocked(object))
        object = nullptr;

    const MenuItem* items = nullptr;
    size_t count = 0;
    KVOAssetDesignElement* element = nullptr;
    if (m_flags & kTextEditing) {
        if (!object || object != GetSelectedClip())
            return nullptr;
        menuId = kEditMenu, items = kEditItems, count = std::size(kEditItems);
    } else if (!object) {
        SelectActor(nullptr, false, true, true);
        menuId = kEditMenu, items = kEditItems, count = std::size(kEditItems);
    } else if (ShowsLayoutPoint()) {
        // A live layout edits the contents of its containers.
        KVPresentationPointAction* action = nullptr;
        KVActionData* data = nullptr;
        if (!FindEditableTarget(object, &action, &data) || !action)
            return nullptr;
        const KVString name = data->KVNamedUndoObject::GetName();
        SelectContainer(action, name.GetString(), data, false);
        menuId = kContainerMenu, items = kContainerItems, count = std::size(kContainerItems);
    } else if (KVRenderActionDisplayObject* actor = ActorOf(object, true)) {
        SelectActor(actor, true, false, true);
        auto* action = dynamic_cast<KVOPresentationPointAction*>(
            presentation->FindCurrentActorAction(InstanceIdOf(actor), false));
        element = action ? dynamic_cast<KVOAssetDesignElement*>(action->GetDesignElement()) : nullptr;
        menuId = kActorMenu, items = kActorItems, count = std::size(kActorItems);
    } else if (KVRenderActionDisplayObject* sound = SoundActorOf(object)) {
        SelectActor(sound, true, false, true);
        menuId = kSoundActorMenu, items = kSoundItems, count = std::size(kSoundItems);
    } else {
        return nullptr;
    }
    update();

    auto* menu = new QMenu(this);
    auto addCommand = [this, menu](const QString& label, uint32_t command) {
        QAction* item = menu->addAction(label);
        item->setData(command);
        kvp::CommandUI state;
        state.id = command;
        RouteUpdate(state);
        item->setEnabled(state.enabled.value_or(false));
        if (state.checked) {
            item->setCheckable(true);
            item->setChecked(*state.checked);
        }
        QObject::connect(item, &QAction::triggered, this, [this, command] { RouteCommand(command); });
    };
    for (size_t i = 0; i < count; ++i) {
        if (menuId == kActorMenu && items[i].command == kTransformActor && element) {
            // The design element's own actions, then its "Add Content" action, before "Transform Actor".
            bool custom = false;
            uint32_t command = kFirstCustomActionCommand;
            if (KVOAsset* folder = element->GetCustomActionsFolder()) {
                for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;) {
                    auto* sequence = dynamic_cast<KVOAssetSequenceAction*>(folder->GetChildren().GetNextAsset(pos));
                    if (!sequence)
                        continue;
                    const uint32_t id = command++;
                    if (sequence->GetMenuPrompt().IsEmpty())
                        continue;
                    addCommand(LabelOf(sequence->GetMenuPrompt()), id);
                    custom = true;
                }
            }
            if (custom)
                menu->addSeparator();
            if (KVOAssetSequenceAction* addContent = element->FindSequenceAction(KVString(u"KVAddContent"))) {
                KVString label = addContent->GetMenuPrompt();
                if (label.IsEmpty())
                    label.LoadString(851);
                addCommand(LabelOf(label), kAddContentAction);
            }
        }
        if (!items[i].label)
            menu->addSeparator();
        else
            addCommand(QString::fromUtf8(items[i].label), items[i].command);
    }
    // An empty spot of the stage is where a user looks for a new stop after the current one and
    // for the preview of the whole tour.
    if (menuId == kEditMenu && !(m_flags & kTextEditing)) {
        menu->addSeparator();
        addCommand(QStringLiteral("Add Point"), kAddPoint);
        addCommand(QStringLiteral("Play Presentation From Beginning"), kPlayFromBeginning);
    }
    return menu;
}

void KVAppThemeSampleView::contextMenuEvent(QContextMenuEvent* event)
{
    uint32_t menuId = 0;
    QMenu* menu = PrepareContextMenu(KVPoint(event->pos().x(), event->pos().y()), menuId);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
