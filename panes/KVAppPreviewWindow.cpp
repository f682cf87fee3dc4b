// The thumbnail cell of a preview palette: background pictures, selection, progress and drags.
#include "panes/KVAppPreviewWindow.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <cstdlib>

#include "app/ribbon/KVAppAssetListDropSource.h"
#include "assets/base/KVAssetDragHook.h"
#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/sources/KVOAssetSource.h"
#include "core/pixels/KVMemoryDIB.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewRenderer.h"
#include "platform/ui/DragSource.h"
#include "platform/ui/SurfaceImage.h"

namespace {

// The picture fitted into the cell, its ratio kept, centred on a transparent ground.
QImage FitPicture(const QImage& source, QSize cell)
{
    if (source.isNull() || cell.isEmpty())
        return {};
    QImage out(cell, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QImage scaled = source.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.drawImage((cell.width() - scaled.width()) / 2, (cell.height() - scaled.height()) / 2, scaled);
    return out;
}

class CellDragHook : public KVAssetDragHook {
public:
    CellDragHook(QWidget& cell, QPixmap picture) : m_cell(cell), m_picture(std::move(picture)) {}
    int DoDragDrop(const char* format, const std::vector<uint8_t>& payload, int allowedEffects) override
    {
        Qt::DropActions actions;
        if (allowedEffects & 1)
            actions |= Qt::CopyAction;
        if (allowedEffects & 2)
            actions |= Qt::MoveAction;
        if (allowedEffects & 4)
            actions |= Qt::LinkAction;
        KVAppAssetListDropSource source;
        const Qt::DropAction done = source.DoDragDrop(m_cell, format, payload, m_picture, actions);
        return done == Qt::CopyAction ? 1 : done == Qt::MoveAction ? 2 : done == Qt::LinkAction ? 4 : 0;
    }

private:
    QWidget& m_cell;
    QPixmap m_picture;
};

} // namespace

KVAppPreviewWindow::KVAppPreviewWindow(QWidget* parent) : KVAppDropWindow(parent)
{
    if (!m_name.LoadString(411))
        m_name = KVString(u"Unnamed");
    setMouseTracking(true);
}

KVAppPreviewWindow::~KVAppPreviewWindow()
{
    Detach();
}

KVAppPreviewPaletteWindow* KVAppPreviewWindow::Palette() const
{
    return dynamic_cast<KVAppPreviewPaletteWindow*>(parentWidget());
}

void KVAppPreviewWindow::Detach()
{
    if (!m_object)
        return;
    m_object->SetPreviewCallback(nullptr, nullptr);
    m_object->RemoveListener(this);
    if (KVOAssetSource* source = m_object->GetSource())
        source->SetProgressObserver(nullptr, nullptr);
    m_object = nullptr;
}

void KVAppPreviewWindow::SetPreviewObject(KVOAsset* object)
{
    Detach();
    m_flags &= ~kSelected;
    m_picture = QImage();
    ++m_requestSerial;
    m_object = object;
    m_progress = 100;
    if (!object) {
        update();
        return;
    }
    object->SetPreviewCallback(&KVAppPreviewWindow::OnPreviewRebuilt, this);
    object->AddListener(this);
    object->RequestPreviewSize(width(), height());
    if (KVOAssetSource* source = object->GetSource()) {
        m_progress = source->GetProgress() < 100 ? std::max(0, source->GetProgress()) : 100;
        if (m_progress < 100)
            source->SetProgressObserver(&KVAppPreviewWindow::OnConversionProgress, this);
    }
    RequestPicture();
    update();
}

void KVAppPreviewWindow::SetTexts(const KVString& name, const KVString& description)
{
    m_name = name;
    m_description = description;
}

void KVAppPreviewWindow::SetSelected(bool selected)
{
    const uint32_t flags = selected ? (m_flags | kSelected) : (m_flags & ~kSelected);
    if (flags != m_flags) {
        m_flags = flags;
        update();
    }
}

void KVAppPreviewWindow::RequestPicture()
{
    if (!m_object || size().isEmpty())
        return;
    KVMemoryDIB* surface = m_object->GetPreviewSurface();
    if (!surface)
        surface = &m_object->GetThumbnail();
    // The job gets a copy: the asset belongs to the window thread.
    QImage source = kvp::CopySurface(*surface);
    if (source.isNull())
        return;
    const uint64_t serial = ++m_requestSerial;
    const QSize cell = size();
    QPointer<KVAppPreviewWindow> self(this);
    KVAppPreviewRenderer::Shared().Submit(
        this, [source = std::move(source), cell] { return FitPicture(source, cell); },
        [self, serial](const QImage& picture) {
            // Only the answer to the latest request counts.
            if (!self || serial != self->m_requestSerial)
                return;
            self->m_picture = picture;
            ++self->m_pictureCount;
            self->update();
        });
}

void KVAppPreviewWindow::OnPreviewRebuilt(void* cell)
{
    static_cast<KVAppPreviewWindow*>(cell)->RequestPicture();
}

void KVAppPreviewWindow::OnConversionProgress(void* cell, int32_t percent)
{
    auto* self = static_cast<KVAppPreviewWindow*>(cell);
    self->m_progress = std::clamp(percent, 0, 100);
    QMetaObject::invokeMethod(self, [self] {
        if (self->m_progress >= 100 && self->m_object)
            if (KVOAssetSource* source = self->m_object->GetSource())
                source->SetProgressObserver(nullptr, nullptr);
        self->update();
    }, Qt::QueuedConnection);
}

void KVAppPreviewWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (source != m_object)
        return;
    // A new thumbnail or a new source file shows at once; a rename changes the tooltip.
    if (code == kKVChangeName)
        m_name = m_object->GetName();
    RequestPicture();
}

void KVAppPreviewWindow::resizeEvent(QResizeEvent*)
{
    if (m_object) {
        m_object->SetPreviewSize(width(), height());
        RequestPicture();
    }
}

void KVAppPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor barFace = palette().color(QPalette::Button);
    painter.fillRect(rect(), barFace);
    if (!m_picture.isNull()) {
        const bool changed = m_object && !m_object->IsSourceCurrent() && !dynamic_cast<KVOAssetDesignElement*>(m_object);
        if (IsSelected() || changed) {
            painter.fillRect(rect(), IsSelected() ? QColor(0x40, 0x40, 0x40) : QColor(0x80, 0x40, 0x40));
            painter.setOpacity(IsSelected() ? 64 / 255.0 : 128 / 255.0);
        }
        painter.drawImage(0, 0, m_picture);
        painter.setOpacity(1.0);
    }
    if (m_progress < 100) {
        const int done = m_progress * width() / 100 + 1;
        painter.fillRect(QRect(0, height() - 8, done, 8), QColor(0x20, 0x80, 0x20));
    }
    painter.setPen(QColor(0x69, 0x69, 0x69));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void KVAppPreviewWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_progress < 100)
        return;
    m_flags |= kButtonDown;
    m_pressPoint = event->position().toPoint();
    m_dragStarted = false;
}

void KVAppPreviewWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_progress < 100) {
        setCursor(Qt::BusyCursor);
        return;
    }
    unsetCursor();
    if (!(m_flags & kButtonDown) || (m_flags & kDragRuns))
        return;
    const QPoint d = event->position().toPoint() - m_pressPoint;
    if (std::abs(d.x()) > 5 || std::abs(d.y()) > 5) {
        m_dragStarted = true;
        StartDrag(event->position().toPoint());
    }
}

void KVAppPreviewWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_progress < 100)
        return;
    m_flags &= ~kButtonDown;
    if (m_dragStarted)
        return;
    if (KVAppPreviewPaletteWindow* palette = Palette())
        palette->SelectCell(this, event->modifiers());
}

void KVAppPreviewWindow::StartDrag(QPoint)
{
    KVAppPreviewPaletteWindow* palette = Palette();
    if (palette && IsSelected() && palette->CountSelected() > 1) {
        m_flags |= kDragRuns;
        palette->DoDragDrop();
        m_flags &= ~kDragRuns;
        return;
    }
    if (palette)
        palette->DeselectAll();
    if (!m_object)
        return;
    m_flags |= kDragRuns;
    update();
    CellDragHook hook(*this, QPixmap::fromImage(m_picture));
    m_object->CreateDataSource(&hook);
    m_flags &= ~(kButtonDown | kDragRuns);
    if (palette)
        palette->AnnounceSelection();
    update();
}

bool KVAppPreviewWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!m_object) {
            event->ignore();
            return true;
        }
        QString text = QString::fromStdU16String(std::u16string(m_name.Left(79).View()));
        if (!m_description.IsEmpty())
            text += QStringLiteral("\n") + QString::fromStdU16String(std::u16string(m_description.View()));
        QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return KVAppDropWindow::event(event);
}
