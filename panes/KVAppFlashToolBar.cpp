// The movie-drawn toolbar.
#include "panes/KVAppFlashToolBar.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QToolTip>
#include <map>

#include "app/KVAppCommandIds.h"
#include "app/KVOstrandApp.h"
#include "core/pixels/KVMemoryDIB.h"
#include "panes/KVPreviewHostCallbacks.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/VirtualKeys.h"
#include "player/core/KVRenderer.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVRenderActionStack.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionType.h"

namespace {

constexpr int kScriptVersion = 8;

// The toolbar of each toolbar movie's root clip: how the movie's OnButtonPressed finds its pane.
std::map<const KVRenderActionObject*, KVAppFlashToolBar*>& Toolbars()
{
    static std::map<const KVRenderActionObject*, KVAppFlashToolBar*> toolbars;
    return toolbars;
}

KVRenderActionMovieClip* MemberClip(KVRenderActionMovieClip* root, const char16_t* name)
{
    KVRenderActionObject value;
    if (!root || !root->GetMember(KVString(name), value))
        return nullptr;
    KVRenderActionObject* target = value.Dereference();
    if (!target || target->GetType() != kActionMovieClip)
        return nullptr;
    return static_cast<KVRenderActionMovieClip*>(target);
}

} // namespace

const std::array<KVAppFlashToolBar::Button, KVAppFlashToolBar::kButtonCount>& KVAppFlashToolBar::ButtonTable()
{
    static constexpr std::array<Button, kButtonCount> table{{
        {33642, u"mBeginButton"},
        {33711, u"mPrevActButton"},
        {33285, u"mPrevButton"},
        {33283, u"mPlayPauseButton"},
        {33284, u"mNextButton"},
        {33713, u"mNextActButton"},
        {33643, u"mEndButton"},
        {33316, u"mSpeakerButton"},
        {33644, u"mEditModeButton"},
    }};
    return table;
}

KVAppFlashToolBar::KVAppFlashToolBar(QWidget* parent) : kvp::SurfaceWidget(parent)
{
    setObjectName(QStringLiteral("KVAppFlashToolBar"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

KVAppFlashToolBar::~KVAppFlashToolBar()
{
    SetSurface(nullptr);
    if (m_root)
        Toolbars().erase(m_root);
}

void KVAppFlashToolBar::CreateMovie(uint16_t resourceId)
{
    if (m_renderer)
        return;
    m_renderer = std::make_unique<KVRenderer>(PreviewHostTime());
    KVRendererHostCallbacks& host = m_renderer->GetHostCallbacks();
    host.context = this;
    host.time = &PreviewHostTime;
    host.keyState = &PreviewKeyState;
    host.cursorVisibility = &KVAppFlashToolBar::ShowCursorCallback;
    host.levelLoaded = &KVAppFlashToolBar::LevelLoadedCallback;

    KVRect frame(0, 0, 0, 0);
    m_renderer->LoadMovieFromResource(frame, resourceId, KVString(KVAppIds::kMovieType), 0, &m_root, true);
    m_renderer->Tick(PreviewHostTime(), true);
    SetSurface(&m_renderer->GetRasterizer().GetOutput());
    if (m_root) {
        Toolbars()[m_root] = this;
        KVRenderActionObject callback;
        callback.SetNative(&KVAppFlashToolBar::OnButtonPressed);
        m_root->SetMember(KVString(u"OnButtonPressed"), callback, 3);
        KVRenderActionObject none;
        none.SetNull();
        m_root->SetMember(KVString(u"mToolBar"), none, 3);
    }
    const KVRect& view = m_renderer->GetViewRect();
    resize(view.Width(), view.Height());

    m_buttonCount = kButtonCount;
    for (int i = 0; i < kButtonCount; ++i)
        m_clips[static_cast<size_t>(i)].reset(MemberClip(m_root, ButtonTable()[static_cast<size_t>(i)].clipName));

    // The command update pass runs whenever the application goes idle.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { UpdateCommandUI(); });
}

void KVAppFlashToolBar::SetBackgroundColor(const QColor& color)
{
    if (color == m_background)
        return;
    m_background = color;
    SetBackground(color);
    if (m_renderer) {
        const uint32_t rgba = static_cast<uint32_t>(color.red()) << 24 | static_cast<uint32_t>(color.green()) << 16 |
                              static_cast<uint32_t>(color.blue()) << 8 | 0xFF;
        m_renderer->SetBackgroundColor(rgba, true);
        m_renderer->RedrawAll();
    }
    update();
}

kvp::CommandTarget* KVAppFlashToolBar::GetCommandTarget() const
{
    if (auto* owner = dynamic_cast<kvp::CommandTarget*>(m_owner.data()))
        return owner;
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* target = dynamic_cast<kvp::CommandTarget*>(parent))
            return target;
    return nullptr;
}

void KVAppFlashToolBar::PostCommand(uint32_t command)
{
    QWidget* owner = m_owner ? m_owner.data() : nullptr;
    if (!dynamic_cast<kvp::CommandTarget*>(owner)) {
        owner = nullptr;
        for (QWidget* parent = parentWidget(); parent && !owner; parent = parent->parentWidget())
            if (dynamic_cast<kvp::CommandTarget*>(parent))
                owner = parent;
    }
    if (!owner)
        return;
    // Posted: the command runs after the movie's script has returned.
    QPointer<QWidget> target(owner);
    QMetaObject::invokeMethod(
        owner,
        [target, command] {
            if (auto* commands = dynamic_cast<kvp::CommandTarget*>(target.data()))
                commands->RouteCommand(command);
        },
        Qt::QueuedConnection);
}

// _root.OnButtonPressed(button)
void KVAppFlashToolBar::OnButtonPressed(KVRenderActionContext& context, int argumentCount)
{
    int remaining = argumentCount;
    KVRenderActionObject argument;
    if (remaining > 0)
        argument = context.PopArgument(remaining);
    context.PopArguments(remaining);
    context.GetStack().Push();  // no value
    KVRenderActionObject* self = context.GetThisOfType(kActionMovieClip);
    if (!self)
        return;
    KVRenderActionObject marker;
    if (!self->GetMember(KVString(u"mToolBar"), marker))
        return;
    const auto found = Toolbars().find(self);
    if (found == Toolbars().end())
        return;
    const KVRenderActionObject* button = argument.Dereference();
    if (!button || button->GetType() != kActionMovieClip)
        return;
    const KVString& name = static_cast<const KVRenderActionMovieClip*>(button)->GetName();
    for (const Button& entry : ButtonTable())
        if (name.View() == std::u16string_view(entry.clipName)) {
            found->second->PostCommand(entry.command);
            return;
        }
}

KVRenderActionMovieClip* KVAppFlashToolBar::GetButtonClip(int index) const
{
    return static_cast<KVRenderActionMovieClip*>(m_clips[static_cast<size_t>(index)].get());
}

bool KVAppFlashToolBar::ReadFlag(int index, const char16_t* member, bool& value) const
{
    KVRenderActionObject flag;
    KVRenderActionMovieClip* clip = GetButtonClip(index);
    if (!clip->GetMember(KVString(member), flag) || !flag.Dereference() || flag.Dereference()->IsUndefined())
        return false;
    value = flag.Dereference()->ToBoolean(kScriptVersion);
    return true;
}

void KVAppFlashToolBar::CallButton(int index, const char16_t* method, bool argument)
{
    KVRenderActionObject result;
    m_renderer->GetRuntime().CallMethodByName(*GetButtonClip(index), KVString(method),
                                              {KVRenderActionObject(argument)}, &result);
}

bool KVAppFlashToolBar::UpdateCommandUI()
{
    if (!m_buttonCount || !m_renderer || !m_root || !isVisible())
        return false;
    if (KVOstrandApp* app = KVOstrandApp::Get(); app && (app->GetDocumentFlags() & 0x1))
        return false;  // the presentation starts at its layout point: the buttons keep their looks
    kvp::CommandTarget* target = GetCommandTarget();
    if (!target)
        return false;
    bool changed = false;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!m_clips[static_cast<size_t>(i)])
            continue;
        kvp::CommandUI state;
        state.id = ButtonTable()[static_cast<size_t>(i)].command;
        target->RouteUpdate(state);
        // A command nobody handles is left as the movie shows it.
        if (state.handled || state.enabled.value_or(false)) {
            const bool on = state.enabled.value_or(true);
            bool disabled = false;
            if (!ReadFlag(i, u"mDisabled", disabled) || disabled == on) {
                CallButton(i, u"Enable", on);
                changed = true;
            }
        }
        const std::optional<bool> check = state.checked ? state.checked : state.radio;
        if (check) {
            bool shown = false;
            if (!(ReadFlag(i, u"mToggled", shown) || ReadFlag(i, u"mPressed", shown)) || shown != *check) {
                CallButton(i, u"SetCheck", *check);
                changed = true;
            }
        }
        if (state.radio || state.text)
            changed = true;
    }
    if (changed)
        Repaint(m_renderer->Tick(0, true));
    return changed;
}

void KVAppFlashToolBar::SplitPrompt(const KVString& prompt, std::string& label, std::string& description)
{
    const std::string text = prompt.ToUtf8();
    const size_t lineFeed = text.find('\n');
    if (text.empty() || lineFeed == std::string::npos) {
        description = text;
        label.clear();
        return;
    }
    description = text.substr(0, lineFeed);
    label = text.substr(lineFeed + 1);
}

int KVAppFlashToolBar::ButtonAt(const QPoint& point)
{
    if (!m_renderer || !m_root)
        return -1;
    const QPoint pixel = DevicePoint(point);
    int32_t x = pixel.x();
    int32_t y = pixel.y();
    m_renderer->WindowToStage(x, y);
    KVRenderActionDisplayObject* under = m_renderer->HitTest(x, y);
    KVRenderActionDisplayObject* parent = under ? under->GetParent() : nullptr;
    if (!parent)
        return -1;
    m_hovered = parent;
    for (int i = 0; i < kButtonCount; ++i)
        if (parent->GetName().View() == std::u16string_view(ButtonTable()[static_cast<size_t>(i)].clipName))
            return i;
    return -1;
}

bool KVAppFlashToolBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = ButtonAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        KVString prompt;
        prompt.LoadString(ButtonTable()[static_cast<size_t>(index)].command);
        std::string label;
        std::string description;
        SplitPrompt(prompt, label, description);
        QToolTip::showText(help->globalPos(), kvp::ToolTipText(label, description), this);
        return true;
    }
    return kvp::SurfaceWidget::event(event);
}

void KVAppFlashToolBar::FitViewToClient()
{
    if (!m_renderer || width() <= 0 || height() <= 0)
        return;
    // Drawn at the screen's device pixels, so a scaled screen shows the buttons sharp.
    SetPixelRatio(devicePixelRatioF());
    const QSize pixels = QSizeF(width() * GetPixelRatio(), height() * GetPixelRatio()).toSize();
    m_renderer->SetViewRect(KVRect(0, 0, pixels.width(), pixels.height()));
    m_renderer->RedrawAll();
    SetSurface(&m_renderer->GetRasterizer().GetOutput());
    update();
}

QPoint KVAppFlashToolBar::DevicePoint(const QPoint& point) const
{
    return (QPointF(point) * GetPixelRatio()).toPoint();
}

void KVAppFlashToolBar::resizeEvent(QResizeEvent* event)
{
    kvp::SurfaceWidget::resizeEvent(event);
    FitViewToClient();
}

void KVAppFlashToolBar::paintEvent(QPaintEvent* event)
{
    if (!m_renderer) {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        return;
    }
    kvp::SurfaceWidget::paintEvent(event);
}

void KVAppFlashToolBar::Repaint(const KVRect& rect)
{
    if (rect.IsUnset() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    ShowDirty(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void KVAppFlashToolBar::PointerEvent(const QPoint& point, int kind, bool leftDown)
{
    (void)leftDown;
    if (!m_renderer)
        return;
    const QPoint pixel = DevicePoint(point);
    const bool hand = m_renderer->MouseEvent(pixel.x(), pixel.y(), kind);
    Repaint(m_renderer->Tick(PreviewHostTime(), true));
    setCursor(kvp::CursorForPointerKind(hand ? 1 : 0));
    if (kind == 3) {
        const KVRenderActionDisplayObject* before = m_hovered;
        ButtonAt(point);
        if (m_hovered != before)
            QToolTip::hideText();
    }
}

void KVAppFlashToolBar::mouseMoveEvent(QMouseEvent* event)
{
    PointerEvent(event->position().toPoint(), 3, event->buttons() & Qt::LeftButton);
}

void KVAppFlashToolBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        PointerEvent(event->position().toPoint(), 4, true);
    }
}

void KVAppFlashToolBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PointerEvent(event->position().toPoint(), 5, false);
}

void KVAppFlashToolBar::leaveEvent(QEvent* event)
{
    // The movie drops its hover looks when the pointer goes.
    PointerEvent(QPoint(0, 0), 3, false);
    m_hovered = nullptr;
    kvp::SurfaceWidget::leaveEvent(event);
}

void KVAppFlashToolBar::KeyEvent(QKeyEvent* event, int kind)
{
    if (!m_renderer)
        return;
    const uint16_t code = kvp::VirtualKeyFromQtKey(event->key());
    const QString text = event->text();
    const uint16_t character = text.size() == 1 && text.at(0).unicode() < 0x80 ? text.at(0).unicode() : 0;
    m_renderer->KeyEvent(code, character, kind);
    const KVRect drawn = m_renderer->Tick(PreviewHostTime(), true);
    if (!drawn.IsUnset())
        update();
}

void KVAppFlashToolBar::keyPressEvent(QKeyEvent* event)
{
    KeyEvent(event, 6);
}

void KVAppFlashToolBar::keyReleaseEvent(QKeyEvent* event)
{
    KeyEvent(event, 7);
}

bool KVAppFlashToolBar::ShowCursorCallback(void* host, bool show)
{
    auto* toolbar = static_cast<KVAppFlashToolBar*>(host);
    return toolbar ? ShowPreviewCursor(*toolbar, toolbar->m_cursorShown, show) : true;
}

void KVAppFlashToolBar::LevelLoadedCallback(void* host, int32_t level)
{
    if (host && level == 0)
        static_cast<KVAppFlashToolBar*>(host)->FitViewToClient();
}
