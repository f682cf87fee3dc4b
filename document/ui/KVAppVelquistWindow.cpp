// The self-running layout preview: player, buttons, natives and input.
#include "document/ui/KVAppVelquistWindow.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <map>
#include <vector>

#include "document/ui/KVAppVelquistCmdUI.h"
#include "panes/KVPreviewHostCallbacks.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/SurfaceImage.h"
#include "platform/ui/VisualManager.h"
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVRenderActionStack.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVRenderActionType.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

constexpr int kScriptVersion = 8;

// Windows by the handle their movies keep. A movie's natives find their own window here and
// find nothing once it is gone, whatever other windows exist.
struct WindowRegistry {
    std::map<uint32_t, KVAppVelquistWindow*> windows;
    uint32_t next = 1;
};

WindowRegistry& Registry()
{
    static WindowRegistry registry;
    return registry;
}

KVRenderActionMovieClip* ChildClip(KVRenderActionMovieClip* clip, const char16_t* name)
{
    if (!clip)
        return nullptr;
    KVRenderActionObject value;
    if (!clip->GetMember(KVString(name), value))
        return nullptr;
    // A clip is a heap object: a local value only ever refers to one.
    KVRenderActionObject* object = value.Dereference();
    return object != &value && object->GetType() == kActionMovieClip ? static_cast<KVRenderActionMovieClip*>(object)
                                                                      : nullptr;
}

} // namespace

const std::array<KVAppVelquistWindow::Button, 5>& KVAppVelquistWindow::Buttons()
{
    static constexpr std::array<Button, 5> kButtons = {{{kBegin, u"mBeginButton"},
                                                        {kPrevious, u"mPrevButton"},
                                                        {kPlayPause, u"mPlayPauseButton"},
                                                        {kNext, u"mNextButton"},
                                                        {kEnd, u"mEndButton"}}};
    return kButtons;
}

KVAppVelquistWindow::KVAppVelquistWindow(QWidget* parent)
    : QWidget(parent), m_frameRect(KVRect::Unset()), m_timers(this, [this](uint32_t id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("KVAppVelquistWindow"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    WindowRegistry& registry = Registry();
    m_handle = registry.next++;
    registry.windows[m_handle] = this;
    RegisterCommands();
}

KVAppVelquistWindow::~KVAppVelquistWindow()
{
    Registry().windows.erase(m_handle);
    m_timers.KillAll();
    Reset();
}

KVAppVelquistWindow* KVAppVelquistWindow::FromHandle(uint32_t handle)
{
    const auto& windows = Registry().windows;
    const auto found = windows.find(handle);
    return found == windows.end() ? nullptr : found->second;
}

bool KVAppVelquistWindow::Setup(const KVRect& frameRect, KVRenderDictionary* layoutMovie,
                                std::unique_ptr<KVPresentationPlaybackPoint> playbackTree,
                                const KVUniqueID& presentationId, const uint32_t* backgroundColor,
                                uint32_t frameRate)
{
    Reset();
    if (!layoutMovie || !playbackTree)
        return false;
    m_flags = 0;
    m_presentationId = presentationId;
    m_layoutMovie = KVRef<KVRenderDictionary>(layoutMovie);
    m_playbackTree = std::move(playbackTree);
    // The viewer starts at a point of its own made for the tree's first stop.
    m_rootPoint = std::make_unique<KVPresentationPlaybackPoint>(m_playbackTree->GetID(), nullptr);
    m_backgroundColor = backgroundColor ? *backgroundColor : 0;
    m_frameRect = frameRect;
    m_frameRate = frameRate;
    StartLayoutMovie();
    setFocus();
    return true;
}

bool KVAppVelquistWindow::Reset()
{
    m_timers.KillTimer(kFrameTimer);
    m_currentPoint = nullptr;
    m_rootClip = nullptr;
    m_viewerClip = nullptr;
    m_notesField = nullptr;
    // The stops' objects live in the player's script heap: they go before the player.
    m_pointObjects.clear();
    m_renderer.reset();
    m_rootPoint.reset();
    m_playbackTree.reset();
    m_layoutMovie = nullptr;
    update();
    return true;
}

void KVAppVelquistWindow::LoadLayoutMovie()
{
    if (!m_renderer) {
        m_renderer = std::make_unique<KVRenderer>(PreviewHostTime());
        m_renderer->SetBackgroundColor(m_backgroundColor, true);
        m_renderer->SetFrameRect(m_frameRect);
        // The movie's Mouse.hide and Mouse.show act on this window's cursor; the player lives
        // inside the window, so the window is there whenever the player asks.
        KVRendererHostCallbacks& host = m_renderer->GetHostCallbacks();
        host.context = this;
        host.cursorVisibility = [](void* context, bool show) {
            auto* window = static_cast<KVAppVelquistWindow*>(context);
            return ShowPreviewCursor(*window, window->m_cursorShown, show);
        };
        m_renderer->Pause();
        m_renderer->LoadDictionary(m_layoutMovie.get(), 0);
        // Every tick carries the host's time: one before the player's start would put its frame
        // timer out of reach and the layout would stop stepping.
        m_renderer->Tick(PreviewHostTime(), false);
        m_renderer->Tick(PreviewHostTime(), false);
        m_renderer->Play();
    } else {
        m_renderer->LoadDictionary(m_layoutMovie.get(), 0);
        m_renderer->SetBackgroundColor(m_backgroundColor, true);
        m_renderer->SetFrameRect(m_frameRect);
    }
    if (width() > 0 && height() > 0)
        m_renderer->SetViewRect(KVRect(0, 0, width(), height()));
    else
        m_renderer->SetViewRect(KVRect(0, 0, m_frameRect.Width() / 20, m_frameRect.Height() / 20));
    m_timers.SetTimer(kFrameTimer, std::max<uint32_t>(m_renderer->GetTickInterval(), 1));
}

void KVAppVelquistWindow::StartLayoutMovie()
{
    LoadLayoutMovie();
    // The layout builds its viewer and buttons in its first frame.
    m_renderer->Tick(PreviewHostTime(), true);
    m_rootClip = m_renderer->GetLevelClip(0);
    if (m_rootClip) {
        KVRenderActionObject pressed;
        pressed.SetNative(&KVAppVelquistWindow::OnButtonPressed);
        m_rootClip->SetMember(KVString(u"OnButtonPressed"), pressed, 3);
        KVRenderActionObject changed;
        changed.SetNative(&KVAppVelquistWindow::OnPointChanged);
        m_rootClip->SetMember(KVString(u"OnPointChanged"), changed, 3);
        // The movie keeps its window's handle, never its address.
        m_rootClip->SetMember(KVString(u"__mKVWindow__"), KVRenderActionObject(static_cast<int32_t>(m_handle)), 3);
        // The notes field is an input field of the layout, when it has one.
        if (KVRenderActionMovieClip* area = ChildClip(m_rootClip, u"mTextArea")) {
            KVRenderActionObject label;
            if (area->GetMember(KVString(u"label"), label))
                m_notesField = dynamic_cast<KVRenderActionTextField*>(label.Dereference());
            if (m_notesField) {
                m_notesField->MakeSelectable();
                m_notesField->MakeInputField();
            }
        }
        m_viewerClip = ChildClip(ChildClip(m_rootClip, u"mPPVParent"), u"mPPViewer");
        if (m_viewerClip) {
            BuildPointObjects();
            m_currentPoint = m_playbackTree.get();
            if (const KVRenderActionObject* base = GetPointObject(m_currentPoint)) {
                KVRenderActionObject ignored;
                m_renderer->GetRuntime().CallMethodByName(
                    *m_viewerClip, KVString(u"SetBasePresentationPoint"),
                    {KVRenderActionObject::Reference(const_cast<KVRenderActionObject*>(base))}, &ignored);
            }
            m_currentPoint = m_playbackTree.get();
            ShowNotes(m_currentPoint);
        }
    }
    m_renderer->Tick(PreviewHostTime(), true);
    UpdateButtons();
    update();
}

KVPresentationPlaybackPoint* KVAppVelquistWindow::GetLastPoint() const
{
    KVPresentationPlaybackPoint* point = m_playbackTree.get();
    while (point && point->GetNext())
        point = point->GetNext();
    return point;
}

void KVAppVelquistWindow::RegisterCommands()
{
    OnCommand(kBegin, [this](uint32_t) { GoToPoint(m_playbackTree.get()); });
    OnCommand(kPrevious, [this](uint32_t) {
        if (m_currentPoint)
            GoToPoint(m_currentPoint->GetPrevious());
    });
    OnCommand(kNext, [this](uint32_t) {
        if (m_currentPoint)
            GoToPoint(m_currentPoint->GetNext());
    });
    OnCommand(kEnd, [this](uint32_t) { GoToPoint(GetLastPoint()); });
    OnCommand(kPlayPause, [this](uint32_t) {
        if (!(m_flags & kPlayMode))
            return;
        if (m_flags & kRunning) {
            m_flags &= ~kRunning;
        } else {
            m_flags |= kRunning;
            GoToPoint(GetLastPoint());
        }
    });
    OnUpdate(kBegin, [this](kvp::CommandUI& state) {
        state.Enable(!(m_flags & kRunning) && m_playbackTree && m_currentPoint != m_playbackTree.get());
    });
    auto stepping = [this](bool next) {
        return [this, next](kvp::CommandUI& state) {
            if ((m_flags & kPlayMode) && (m_flags & kRunning)) {
                state.Enable(false);
                return;
            }
            state.Enable(m_currentPoint && (next ? m_currentPoint->GetNext() : m_currentPoint->GetPrevious()));
        };
    };
    OnUpdate(kPrevious, stepping(false));
    OnUpdate(kNext, stepping(true));
    OnUpdate(kEnd, [this](kvp::CommandUI& state) {
        if ((m_flags & kPlayMode) && (m_flags & kRunning)) {
            state.Enable(false);
            return;
        }
        KVPresentationPlaybackPoint* last = GetLastPoint();
        state.Enable(last && last != m_currentPoint);
    });
    OnUpdate(kPlayPause, [this](kvp::CommandUI& state) {
        const bool on = (m_flags & kPlayMode) && (m_flags & kRunning);
        state.Enable(on);
        state.SetCheck(on);
    });
}

void KVAppVelquistWindow::UpdateButtons()
{
    if (!m_renderer || !m_rootClip)
        return;
    for (const Button& button : Buttons()) {
        KVRenderActionMovieClip* clip = ChildClip(m_rootClip, button.name);
        if (!clip)
            continue;
        KVAppVelquistCmdUI state(m_renderer->GetRuntime(), *clip);
        state.id = button.command;
        RouteUpdate(state);
        state.Apply();
    }
}

KVAppVelquistWindow* KVAppVelquistWindow::FromContext(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThisOfType(kActionMovieClip);
    if (!self)
        return nullptr;
    KVRenderActionObject* root = static_cast<KVRenderActionMovieClip*>(self)->GetRootClip();
    if (!root)
        return nullptr;
    KVRenderActionObject handle;
    if (!root->GetMember(KVString(u"__mKVWindow__"), handle) || handle.Dereference()->IsUndefinedOrNull())
        return nullptr;
    const double number = handle.Dereference()->AsNumber(kScriptVersion);
    if (!(number >= 1 && number <= 4294967295.0))
        return nullptr;
    return FromHandle(static_cast<uint32_t>(number));
}

// OnButtonPressed(button)
void KVAppVelquistWindow::OnButtonPressed(KVRenderActionContext& context, int argumentCount)
{
    int remaining = argumentCount;
    const KVRenderActionObject argument = context.PopArgument(remaining);
    context.PopArguments(remaining);
    context.GetStack().Push();
    KVAppVelquistWindow* window = FromContext(context);
    const KVRenderActionObject* button = argument.Dereference();
    if (!window || !button || button->GetType() != kActionMovieClip)
        return;
    const KVString& name = static_cast<const KVRenderActionMovieClip*>(button)->GetName();
    for (const Button& entry : Buttons())
        if (name.View() == std::u16string_view(entry.name)) {
            // The command runs once the script has finished, as a posted command would.
            const uint32_t command = entry.command;
            const uint32_t handle = window->m_handle;
            QMetaObject::invokeMethod(window, [handle, command] {
                if (KVAppVelquistWindow* target = FromHandle(handle))
                    target->RouteCommand(command);
            }, Qt::QueuedConnection);
            return;
        }
}

void KVAppVelquistWindow::OnTimer(uint32_t id)
{
    if (id != kFrameTimer || !m_renderer)
        return;
    ShowDirty(m_renderer->Tick(PreviewHostTime(), true));
}

void KVAppVelquistWindow::ShowDirty(const KVRect& dirty)
{
    if (!dirty.IsUnset())
        update(QRect(dirty.left, dirty.top, dirty.Width() + 1, dirty.Height() + 1));
}

void KVAppVelquistWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_renderer || !m_layoutMovie) {
        painter.fillRect(rect(), kvp::VisualManager::BarFaceColor());
        return;
    }
    KVMemoryDIB& output = m_renderer->GetRasterizer().GetOutput();
    kvp::PaintSurface(painter, output, QRect(0, 0, width(), height()), false);
}

void KVAppVelquistWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_renderer || width() <= 0 || height() <= 0)
        return;
    m_renderer->SetViewRect(KVRect(0, 0, width(), height()));
    m_renderer->Tick(PreviewHostTime(), true);
    update();
}

void KVAppVelquistWindow::Mouse(QMouseEvent* event, int kind)
{
    if (!m_renderer)
        return;
    const QPoint at = event->position().toPoint();
    const bool hand = m_renderer->MouseEvent(at.x(), at.y(), kind);
    if (m_cursorShown)
        setCursor(hand ? kvp::CursorById(324) : QCursor(Qt::ArrowCursor));
    ShowDirty(m_renderer->Tick(PreviewHostTime(), true));
}

void KVAppVelquistWindow::mouseMoveEvent(QMouseEvent* event)
{
    Mouse(event, 3);
}

void KVAppVelquistWindow::mousePressEvent(QMouseEvent* event)
{
    // A click into the notes stops a run.
    if (m_renderer && m_notesField) {
        std::vector<KVRenderActionDisplayObject*> hit;
        const QPoint at = event->position().toPoint();
        if (m_renderer->HitTestObject(at.x(), at.y(), hit) > 0 && !hit.empty() && hit.front() == m_notesField)
            m_flags &= ~kRunning;
    }
    Mouse(event, 4);
}

void KVAppVelquistWindow::mouseReleaseEvent(QMouseEvent* event)
{
    Mouse(event, 5);
    UpdateButtons();
}

void KVAppVelquistWindow::OnKeyDown(uint16_t key, uint16_t character)
{
    if (m_renderer && !(m_flags & kRunning)) {
        m_renderer->KeyEvent(key, character, 6);
        ShowDirty(m_renderer->Tick(PreviewHostTime(), true));
    }
}

void KVAppVelquistWindow::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    OnKeyDown(static_cast<uint16_t>(event->nativeVirtualKey()), text.isEmpty() ? 0 : text.at(0).unicode());
    QWidget::keyPressEvent(event);
}

void KVAppVelquistWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (m_renderer && !(m_flags & kRunning)) {
        const QString text = event->text();
        const uint16_t character = text.isEmpty() ? 0 : text.at(0).unicode();
        m_renderer->KeyEvent(static_cast<uint16_t>(event->nativeVirtualKey()), character, 7);
        ShowDirty(m_renderer->Tick(PreviewHostTime(), true));
    }
    QWidget::keyReleaseEvent(event);
}
