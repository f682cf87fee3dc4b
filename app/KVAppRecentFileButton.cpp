// The start page's file button.
#include "app/KVAppRecentFileButton.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cstdlib>

#include "app/KVAppGradients.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppRecentFileWindow.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "panes/KVAppFileSelectionFrame.h"
#include "platform/ui/PrivateMessage.h"

namespace {

QString Q(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}

QFont TitleFont(const QFont& base)
{
    QFont font = base;
    font.setBold(true);
    font.setItalic(true);
    return font;
}

const KVAppVisualManager* Manager()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()) : nullptr;
}

} // namespace

KVAppRecentFileButton::KVAppRecentFileButton(int id, QWidget* parent) : QWidget(parent), m_id(id)
{
    setObjectName(QStringLiteral("recentFile%1").arg(id));
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    m_detail = new KVAppRecentFileWindow(this);
    // The detail window takes no input of its own: the button hands it the pointer.
    m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detail->move(kDetailInset, kDetailInset);
    m_detail->show();
    m_flags |= kFlagExists;
}

KVAppRecentFileButton::~KVAppRecentFileButton() = default;

void KVAppRecentFileButton::SetFlag(uint32_t flag, bool on)
{
    const uint32_t flags = on ? (m_flags | flag) : (m_flags & ~flag);
    if (flags != m_flags) {
        m_flags = flags;
        update();
    }
}

bool KVAppRecentFileButton::SetFile(const KVString& path)
{
    if (!m_detail)
        return false;
    if (!m_detail->LoadFileInfo(path, true))
        return false;
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    SetFlag(kFlagActiveDocument, !path.IsEmpty() && frame && frame->IsActiveDocument(path.ToUtf8()));
    update();
    return true;
}

void KVAppRecentFileButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_detail || !(m_flags & kFlagExists))
        return;
    const int detailHeight = std::max(height() - kTitleBand, 0);
    m_detail->setGeometry(kDetailInset, kDetailInset, detailHeight * 220 / 170, detailHeight);
}

// ---- drawing ----

void KVAppRecentFileButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const KVAppVisualManager* manager = Manager();
    const bool checked = (m_flags & (kFlagPushed | kFlagActiveDocument)) != 0;
    const bool hover = (m_flags & kFlagHover) != 0;
    QColor face = manager ? ColorFromRef(manager->GetFaceColor()) : palette().button().color();
    QColor accent = manager ? ColorFromRef(manager->GetPalette().accents[2]) : palette().highlight().color();
    QColor text = manager ? ColorFromRef(manager->GetPalette().buttonText[1]) : palette().buttonText().color();
    QColor fill = checked ? accent.darker(130) : (hover ? face.lighter(125) : face);
    // The fill answers the text colour: the look's button text unless it would vanish in the fill.
    if (std::abs(text.lightness() - fill.lightness()) < 100)
        text = fill.lightness() < 128 ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, 4, 4);
    painter.fillPath(path, fill);
    painter.setPen(QPen(checked || hover ? accent : face.darker(140), 1));
    painter.drawPath(path);

    if (!m_detail)
        return;
    const QString title = Q(m_detail->GetTitle());
    painter.setFont(TitleFont(font()));
    painter.setPen(text);
    const QFontMetrics metrics(painter.font());
    const int titleWidth = std::min(metrics.horizontalAdvance(title), width() - 8) + 8;
    painter.drawText(QRect(6, height() - 24, titleWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(title, Qt::ElideRight, titleWidth));
}

// ---- tooltip ----

QString KVAppRecentFileButton::ShortenLocation(const QString& folder,
                                               const std::function<int(const QString&)>& measure, int maxWidth)
{
    QString location = folder;
    const qsizetype slash = folder.lastIndexOf(u'/');
    if (slash < 0)
        return location;
    QString head = folder.left(slash);
    const QString last = folder.mid(slash + 1);
    while (measure(location) > maxWidth) {
        const qsizetype cut = head.lastIndexOf(u'/');
        head = cut >= 0 ? head.left(cut) : QString();
        location = head + QStringLiteral("/.../") + last;
        if (cut < 0)
            break;
    }
    return location;
}

QString KVAppRecentFileButton::GetLocation() const
{
    if (!m_detail)
        return {};
    const QFontMetrics metrics(font());
    return ShortenLocation(Q(m_detail->GetFolder()),
                           [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

QString KVAppRecentFileButton::GetToolTipTitle() const
{
    return m_detail ? Q(m_detail->GetTitle()) : QString();
}

QString KVAppRecentFileButton::GetToolTipDescription() const
{
    if (!m_detail)
        return {};
    KVString format;
    format.LoadString(1629);
    KVString text;
    const KVString location = KVString::FromUtf8(GetLocation().toStdString());
    const KVString theme = m_detail->GetThemeName();
    const KVString version = m_detail->GetVersionText();
    text.Format(format.GetString(), m_detail->GetModifiedText().GetString(), location.GetString(), theme.GetString(),
                version.GetString());
    return Q(text);
}

bool KVAppRecentFileButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!m_detail || m_detail->GetPath().IsEmpty()) {
            QToolTip::hideText();
            return true;
        }
        const QString title = GetToolTipTitle().left(80);
        QString body = GetToolTipDescription().toHtmlEscaped();
        body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\t', QStringLiteral("&nbsp;&nbsp;"));
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<div style='width:350px'><b>%1</b><br>%2</div>").arg(title.toHtmlEscaped(), body),
                           this);
        return true;
    }
    return QWidget::event(event);
}

// ---- pointer ----

bool KVAppRecentFileButton::InDetail(const QPoint& point, QPoint& inner) const
{
    if (!m_detail || !m_detail->geometry().contains(point))
        return false;
    inner = point - m_detail->geometry().topLeft();
    return true;
}

void KVAppRecentFileButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    QPoint inner;
    if (InDetail(point, inner))
        m_detail->OnLButtonDown(inner);
    SetFlag(kFlagPushed, true);
    m_flags |= kFlagCaptured;
    grabMouse();
}

void KVAppRecentFileButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    QPoint inner;
    if (InDetail(point, inner))
        m_detail->OnMouseMove(inner, (event->buttons() & Qt::LeftButton) != 0);
    if (m_flags & kFlagCaptured)
        SetFlag(kFlagPushed, rect().contains(point));
    SetFlag(kFlagHover, !(m_flags & kFlagCaptured) || rect().contains(point));
}

void KVAppRecentFileButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    QPoint inner;
    if (InDetail(point, inner)) {
        m_detail->ClearMovieButtonFlag();
        m_detail->OnLButtonUp(inner);
        if (m_detail->GetFlags() & KVAppRecentFileWindow::kFlagMovieButton) {
            // Play and pause belong to the movie: the click does not open the tour.
            SetFlag(kFlagPushed, false);
            m_flags &= ~kFlagCaptured;
            releaseMouse();
            return;
        }
    }
    if (m_detail)
        KVAppRecentFileWindow::StopActivePreview(true);
    SetFlag(kFlagPushed, false);
    const bool wasCaptured = (m_flags & kFlagCaptured) != 0;
    m_flags &= ~kFlagCaptured;
    releaseMouse();
    if (wasCaptured && rect().contains(point))
        OpenFile();
}

void KVAppRecentFileButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    SetFlag(kFlagHover, false);
}

void KVAppRecentFileButton::OpenFile()
{
    if (!m_detail || m_detail->GetPath().IsEmpty())
        return;
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = dynamic_cast<KVAppFileSelectionFrame*>(widget)) {
            kvp::PostPrivateMessage(frame, {KVAppFileSelectionFrame::kMsgOpenFile, 0, m_detail->GetPath()});
            return;
        }
}
