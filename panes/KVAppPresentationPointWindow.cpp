// One stop pane of the stop strip: snapshot, label, scene commands and the pause time.
#include "panes/KVAppPresentationPointWindow.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <span>

#include "core/pixels/KVMemoryDIB.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeFrame.h"
#include "platform/ui/PrivateMessage.h"
#include "platform/ui/SurfaceImage.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutContext.h"
#include "presentation/model/KVPresentationPoint.h"

namespace {

class FocusOutEdit : public QLineEdit {
public:
    FocusOutEdit(QWidget* parent, KVAppPresentationPointWindow& pane) : QLineEdit(parent), m_pane(pane)
    {
        QObject::connect(this, &QLineEdit::returnPressed, this, [this] { m_pane.CommitPauseTime(); });
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        m_pane.CommitPauseTime();
    }

private:
    KVAppPresentationPointWindow& m_pane;
};

// The scene commands' prompts: "description\nlabel".
const char16_t* PromptOf(uint32_t id)
{
    using Pane = KVAppPresentationPointWindow;
    switch (id) {
    case Pane::kCmdAddScene:
        return u"Add a new scene after the current scene.\nAdd Scene";
    case Pane::kCmdDeleteScene:
        return u"Delete the current scene.\nDelete Scene";
    case Pane::kCmdPrintScene:
        return u"Include this scene when printing this presentation.\nPrint Scene";
    case Pane::kCmdAutoPlay:
        return u"Set the current scene's timing to auto play after the actions in the scene finish.\nAuto-Play Timing";
    case Pane::kCmdStop:
        return u"Set the current scene's timing to stop when the actions in the scene finish.\nStop Timing";
    case Pane::kCmdPause:
        return u"Set the current scene's timing to pause for a specified period after the actions in the scene "
               u"finish.\nPause Timing";
    default:
        return u"";
    }
}

} // namespace

KVAppPresentationPointWindow::KVAppPresentationPointWindow(QWidget* strip, KVPresentation* presentation, bool layoutStop)
    : QWidget(strip), m_presentation(presentation)
{
    m_toolBar = new KVAppIntegratedToolBar(this);
    // The buttons of the two toolbars, in order; 0 is a separator. The layout's own stop can
    // neither be deleted nor be given a stop or pause timing.
    constexpr uint32_t kLayoutStopButtons[] = {kCmdAddScene, 0, kCmdPrintScene};
    constexpr uint32_t kStopButtons[] = {kCmdAddScene, kCmdDeleteScene, 0, kCmdPrintScene, 0,
                                         kCmdAutoPlay, kCmdStop,        kCmdPause};
    const std::span<const uint32_t> buttons =
        layoutStop ? std::span<const uint32_t>(kLayoutStopButtons) : std::span<const uint32_t>(kStopButtons);
    for (uint32_t id : buttons) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->AddCommand(id, KVString(PromptOf(id)));
    }
    m_toolBar->SetButtonPictures(layoutStop ? kLayoutStopPictures : kStopPictures, 16);
    m_toolBar->SetOwner(
        [this](uint32_t id, KVAppIntegratedToolBar::CommandState& state) {
            state.enabled = IsCommandEnabled(id);
            state.check = IsCommandChecked(id) ? 1 : 0;
            return true;
        },
        [this](uint32_t id) { RunCommand(id); });
    m_toolBar->hide();
    m_pauseEdit = new FocusOutEdit(this, *this);
    m_pauseEdit->setGeometry(4, 2, 40, 18);
    m_pauseEdit->hide();
}

KVAppPresentationPointWindow::~KVAppPresentationPointWindow()
{
    SetPoint(nullptr, nullptr);
}

void KVAppPresentationPointWindow::SetPoint(KVPresentationLayout* layout, KVPresentationPoint* point)
{
    if (m_point) {
        m_point->RemoveListener(this);
        if (m_layout && m_layout != m_point)
            m_layout->RemoveListener(this);
    }
    m_thumbnail = QImage();
    m_layout = layout;
    m_point = point;
    m_hold = KVRef<KVPresentationPoint>(point);
    m_holdLayout = KVRef<KVPresentationPoint>(layout);
    if (m_layout && m_point) {
        RebuildThumbnail();
        UpdatePauseEdit();
        m_toolBar->UpdateCommandUI(true);
        m_point->AddListener(this);
        if (m_layout != m_point)
            m_layout->AddListener(this);
    } else {
        m_point = nullptr;
        m_layout = nullptr;
        m_hold = nullptr;
        m_holdLayout = nullptr;
        m_pauseEdit->hide();
    }
    update();
}

void KVAppPresentationPointWindow::SetSelected(bool selected)
{
    const uint32_t flags = selected ? (m_flags | kSelected) : (m_flags & ~kSelected);
    if (flags != m_flags) {
        m_flags = flags;
        update();
    }
}

void KVAppPresentationPointWindow::RebuildThumbnail()
{
    m_thumbnail = QImage();
    if (m_layout && m_point && !size().isEmpty()) {
        if (KVMemoryDIB* snapshot = m_layout->GetContextSnapshot(m_point)) {
            const QImage picture = kvp::CopySurface(*snapshot);
            if (!picture.isNull())
                m_thumbnail = picture.size() == size() ? picture
                                                       : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    update();
}

bool KVAppPresentationPointWindow::InPlayback() const
{
    return m_presentation &&
           (m_presentation->GetStateFlags() & (KVPresentation::kStateAutoMode | KVPresentation::kStatePlaying)) != 0;
}

bool KVAppPresentationPointWindow::IsStopZero() const
{
    return m_point && m_point == m_layout;
}

bool KVAppPresentationPointWindow::IsCommandEnabled(uint32_t id) const
{
    if (!m_point || InPlayback())
        return false;
    switch (id) {
    case kCmdAddScene:
    case kCmdPrintScene:
    case kCmdAutoPlay:
        return true;
    case kCmdDeleteScene:
        return !IsStopZero() && !dynamic_cast<KVPresentationLayout*>(m_point);
    case kCmdStop:
    case kCmdPause:
        return !IsStopZero();
    default:
        return false;
    }
}

bool KVAppPresentationPointWindow::IsCommandChecked(uint32_t id) const
{
    if (!m_point)
        return false;
    const int32_t value = m_point->GetAutoPlay();
    switch (id) {
    case kCmdPrintScene:
        return m_layout && m_layout->IsPrintPoint(m_point);
    case kCmdAutoPlay:
        return value == 0;
    case kCmdStop:
        return value == -1;
    case kCmdPause:
        return value != 0 && value != -1;
    default:
        return false;
    }
}

bool KVAppPresentationPointWindow::RunCommand(uint32_t id)
{
    if (!IsCommandEnabled(id))
        return false;
    switch (id) {
    case kCmdAddScene:
        SendToStage(kAddScene);
        break;
    case kCmdDeleteScene:
        SendToStage(kDeleteScene);
        break;
    case kCmdPrintScene:
        if (KVPresentationLayoutContext* context = m_layout->LookupContext(m_point)) {
            KVUndoGroup group(u"Toggle Print Point Setting");
            context->TogglePrint();
        }
        break;
    case kCmdAutoPlay:
    case kCmdStop:
    case kCmdPause: {
        const char16_t* names[] = {u"Set Presentation Point Auto Play to Play", u"Set Presentation Point Auto Play to Stop",
                                   u"Set Presentation Point Auto Play to Pause"};
        const int32_t values[] = {0, -1, 1000};
        const size_t which = id == kCmdAutoPlay ? 0 : id == kCmdStop ? 1 : 2;
        {
            KVUndoGroup group(names[which]);
            m_point->SetAutoPlay(values[which]);
        }
        UpdatePauseEdit();
        break;
    }
    default:
        return false;
    }
    return true;
}

void KVAppPresentationPointWindow::UpdatePauseEdit()
{
    if (!m_point) {
        m_pauseEdit->hide();
        return;
    }
    const int32_t value = m_point->GetAutoPlay();
    if (value != 0 && value != -1) {
        m_pauseEdit->setText(QString::number(value / 1000.0));
        m_pauseEdit->show();
    } else {
        m_pauseEdit->hide();
    }
}

void KVAppPresentationPointWindow::CommitPauseTime()
{
    if (!m_point || m_pauseEdit->isHidden())
        return;
    bool ok = false;
    const double seconds = m_pauseEdit->text().remove(QLatin1Char(',')).toDouble(&ok);
    // A pause is positive: 0 and -1 are the other two timings, not pause times.
    if (!ok || !(seconds > 0.0) || seconds > 2147483.0) {
        UpdatePauseEdit();
        return;
    }
    const auto ms = static_cast<int32_t>(std::trunc(seconds * 1000.0));
    if (ms > 0 && ms != m_point->GetAutoPlay()) {
        KVUndoGroup group(u"Change Presentation Point Auto Play Pause Time");
        m_point->SetAutoPlay(ms);
    }
    UpdatePauseEdit();
}

QMenu* KVAppPresentationPointWindow::PrepareContextMenu()
{
    if (!m_point)
        return nullptr;
    struct Item {
        uint32_t id;
        const char* label;
        bool separatorBefore;
    };
    constexpr Item kItems[] = {{kCmdAddScene, "Add Scene", false},   {kCmdDeleteScene, "Delete Scene", false},
                               {kCmdPrintScene, "Print Scene", true}, {kCmdAutoPlay, "Auto-Play Timing", true},
                               {kCmdStop, "Stop Timing", false},      {kCmdPause, "Pause Timing", false}};
    auto* menu = new QMenu(this);
    for (const Item& item : kItems) {
        // The layout's own stop has no delete and no stop or pause timing, as on the toolbar.
        if (IsStopZero() && (item.id == kCmdDeleteScene || item.id == kCmdStop || item.id == kCmdPause))
            continue;
        if (item.separatorBefore)
            menu->addSeparator();
        QAction* action = menu->addAction(QString::fromUtf8(item.label));
        action->setEnabled(IsCommandEnabled(item.id));
        if (item.id != kCmdAddScene && item.id != kCmdDeleteScene) {
            action->setCheckable(true);
            action->setChecked(IsCommandChecked(item.id));
        }
        const uint32_t id = item.id;
        QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    return menu;
}

void KVAppPresentationPointWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = PrepareContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void KVAppPresentationPointWindow::SendToStage(uint32_t message)
{
    // Only the stage of this tour's frame: another open tour's stage must not act on our stops.
    QWidget* top = window();
    for (QWidget* at = parentWidget(); at; at = at->parentWidget()) {
        if (dynamic_cast<KVAppThemeFrame*>(at)) {
            top = at;
            break;
        }
    }
    kvp::SendMessageToDescendants(top, {message, reinterpret_cast<uintptr_t>(m_layout), m_point});
}

void KVAppPresentationPointWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    // The layout stores a stop's snapshot and announces it on the stop itself.
    if (code == kKVPointSnapshotStored && source &&
        (source == static_cast<KVChangeObject*>(m_layout) || source == static_cast<KVChangeObject*>(m_point)))
        RebuildThumbnail();
}

void KVAppPresentationPointWindow::resizeEvent(QResizeEvent*)
{
    if (width() > 0 && height() > 0)
        RebuildThumbnail();
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, std::max(0, height() - barHeight), width(), barHeight);
}

void KVAppPresentationPointWindow::enterEvent(QEnterEvent*)
{
    // The scene commands show while the pointer is over the pane.
    if (m_point) {
        m_toolBar->UpdateCommandUI(true);
        m_toolBar->show();
    }
}

void KVAppPresentationPointWindow::leaveEvent(QEvent*)
{
    m_toolBar->hide();
}

void KVAppPresentationPointWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_layout && m_point && m_presentation)
        SendToStage(kGoToStop);
    QWidget::mousePressEvent(event);
}

void KVAppPresentationPointWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    if (m_thumbnail.isNull()) {
        // A stop not yet photographed still shows where it is and whether it is current.
        painter.fillRect(rect(), face);
        if (m_point) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            if (IsSelected()) {
                QColor tint = palette().color(QPalette::Highlight);
                tint.setAlpha(80);
                painter.fillRect(rect().adjusted(1, 1, -1, -1), tint);
            }
        }
        return;
    }
    const bool playback = InPlayback();
    if (playback || IsSelected() || IsStopZero()) {
        QColor ground;
        if (IsStopZero())
            ground = playback ? QColor(112, 64, 64) : IsSelected() ? QColor(144, 128, 128) : QColor(192, 160, 160);
        else if (!playback)
            ground = face;
        else if (IsSelected())
            ground = palette().color(QPalette::Highlight).darker(200);
        else
            ground = palette().color(QPalette::Shadow);
        painter.fillRect(rect(), ground);
        painter.setOpacity(128 / 255.0);
    }
    painter.drawImage(rect(), m_thumbnail);
    painter.setOpacity(1.0);
    if (m_presentation && m_presentation->PlaybackShowsLayoutPoint() && !m_name.IsEmpty()) {
        QFont font = painter.font();
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        const QString text = QString::fromStdU16String(std::u16string(m_name.View()));
        const int h = painter.fontMetrics().height();
        const QRect box(5, height() - h / 2, std::min(painter.fontMetrics().horizontalAdvance(text) + 6, width()), h);
        painter.fillRect(box, face);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    }
}
