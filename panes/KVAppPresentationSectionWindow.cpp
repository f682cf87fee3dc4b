// One act pane of the act strip: name, background-drawn preview, selection, hover and drag.
#include "panes/KVAppPresentationSectionWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

#include "assets/base/KVAssetDragHook.h"
#include "assets/product/KVOPresentationSection.h"
#include "core/pixels/KVMemoryDIB.h"
#include "panes/KVAppPresentationSectionPreviewWindow.h"
#include "platform/ui/DragSource.h"
#include "platform/ui/SurfaceImage.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationSection.h"

namespace {

class ActDragHook : public KVAssetDragHook {
public:
    ActDragHook(QWidget& pane, QPixmap picture) : m_pane(pane), m_picture(std::move(picture)) {}
    int DoDragDrop(const char* format, const std::vector<uint8_t>& payload, int) override
    {
        const Qt::DropAction done = kvp::StartDrag(m_pane, format, payload, m_picture,
                                                   Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        return done == Qt::CopyAction ? 1 : done == Qt::MoveAction ? 2 : done == Qt::LinkAction ? 4 : 0;
    }

private:
    QWidget& m_pane;
    QPixmap m_picture;
};

} // namespace

KVAppPresentationSectionWindow::KVAppPresentationSectionWindow(QWidget* strip, KVPresentation* presentation)
    : QWidget(strip), m_presentation(presentation)
{
    setMouseTracking(true);
}

KVAppPresentationSectionWindow::~KVAppPresentationSectionWindow()
{
    SetSection(nullptr);
}

void KVAppPresentationSectionWindow::SetPresentation(KVPresentation* presentation)
{
    m_presentation = KVRef<KVPresentation>(presentation);
    update();
}

void KVAppPresentationSectionWindow::SetSection(KVPresentationSection* act)
{
    if (act == m_act.get())
        return;
    if (m_act)
        m_act->RemoveListener(this);
    m_act = KVRef<KVPresentationSection>(act);
    m_picture = QImage();
    if (m_act) {
        m_act->AddListener(this);
        RequestPicture();
    }
    update();
}

void KVAppPresentationSectionWindow::SetSelected(bool selected)
{
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
}

void KVAppPresentationSectionWindow::RequestPicture()
{
    // The act's thumbnail is shown at its own size; the pane cuts off what lies beyond it.
    auto* act = dynamic_cast<KVOPresentationSection*>(m_act.get());
    KVMemoryDIB* surface = act ? act->GetPreviewSurface() : nullptr;
    m_picture = surface ? kvp::CopySurface(*surface) : QImage();
}

void KVAppPresentationSectionWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (source != m_act.get())
        return;
    if (code == kThumbnailChanged)
        RequestPicture();
    update();
}

void KVAppPresentationSectionWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(rect(), face);
    // An act whose thumbnail is not drawn yet still shows its name.
    if (!m_act)
        return;
    if (m_selected || m_hover) {
        painter.fillRect(rect(), m_selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Midlight));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
    const KVString name = m_act->GetName();
    painter.drawText(QRect(4, 2, width() - 6, 13), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdU16String(std::u16string(name.View())));
    if (m_picture.isNull())
        return;
    const bool playback = m_presentation && (m_presentation->GetStateFlags() &
                                             (KVPresentation::kStateAutoMode | KVPresentation::kStatePlaying));
    if (playback) {
        painter.fillRect(QRect(QPoint(4, 21), m_picture.size()), palette().color(QPalette::Shadow));
        painter.setOpacity(128 / 255.0);
    }
    painter.drawImage(4, 21, m_picture);
}

void KVAppPresentationSectionWindow::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void KVAppPresentationSectionWindow::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void KVAppPresentationSectionWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragged = false;
    m_pressPoint = event->position().toPoint();
}

void KVAppPresentationSectionWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_dragged)
        return;
    const QPoint d = event->position().toPoint() - m_pressPoint;
    if (std::abs(d.x()) > 5 || std::abs(d.y()) > 5) {
        m_dragged = true;
        StartDrag(event->position().toPoint());
    }
}

void KVAppPresentationSectionWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_pressed && !m_dragged;
    m_pressed = false;
    if (!click)
        return;
    if (auto* strip = dynamic_cast<KVAppPresentationSectionPreviewWindow*>(parentWidget()))
        strip->OnPaneClicked(this);
}

int KVAppPresentationSectionWindow::StartDrag(QPoint)
{
    auto* act = dynamic_cast<KVOPresentationSection*>(m_act.get());
    if (!act)
        return 0;
    ActDragHook hook(*this, QPixmap::fromImage(m_picture));
    const int effect = act->CreateDataSource(&hook);
    m_pressed = false;
    return effect;
}
