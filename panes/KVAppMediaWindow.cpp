// One media item of the tour-media strip: drawing, thumbnail and tooltip texts.
#include "panes/KVAppMediaWindow.h"

#include <QColor>
#include <QPainter>

#include <cmath>

KVAppMediaWindow::KVAppMediaWindow()
{
    if (!m_mediaReference.LoadString(411))
        m_mediaReference = KVString(u"Unnamed");
}

void KVAppMediaWindow::Draw(QPainter& painter, const QColor& barFace) const
{
    if (m_thumbnail.isNull() || m_thumbnail.width() <= 0 || m_thumbnail.height() <= 0) {
        painter.fillRect(m_rect, barFace);
    } else {
        const double ratio = double(m_thumbnail.width()) / m_thumbnail.height();
        QSize size;
        if (double(m_rect.width()) / std::max(1, m_rect.height()) <= ratio)
            size = QSize(m_rect.width(), int(std::lround(m_rect.width() / ratio)));
        else
            size = QSize(int(std::lround(m_rect.height() * ratio)), m_rect.height());
        const QImage picture = size == m_thumbnail.size()
                                   ? m_thumbnail
                                   : m_thumbnail.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (IsSelected()) {
            painter.fillRect(m_rect, QColor(0x40, 0x40, 0x40));
            painter.save();
            painter.setOpacity(0x50 / 255.0);
            painter.drawImage(m_rect.topLeft(), picture);
            painter.restore();
        } else {
            painter.drawImage(m_rect.topLeft(), picture);
        }
    }
    const QRect frame = m_rect.adjusted(0, 0, -1, -1);
    painter.setPen(QColor(0x69, 0x69, 0x69));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(QColor(0xE3, 0xE3, 0xE3));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

void KVAppMediaWindow::SetThumbnail(const QImage* picture, const QColor& panel)
{
    m_thumbnail = QImage();
    if (!picture || picture->isNull() || m_rect.width() <= 0 || m_rect.height() <= 0)
        return;
    QImage padded(m_rect.size(), QImage::Format_ARGB32_Premultiplied);
    padded.fill(QColor(panel.red() * 85 / 100, panel.green() * 85 / 100, panel.blue() * 85 / 100));
    const QImage scaled = picture->scaled(m_rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&padded);
    painter.drawImage((padded.width() - scaled.width()) / 2, (padded.height() - scaled.height()) / 2, scaled);
    painter.end();
    // Every pixel opaque: the strip copies thumbnails without blending.
    m_thumbnail = padded.convertToFormat(QImage::Format_RGB32);
}

KVString KVAppMediaWindow::GetTooltipText(uint32_t position)
{
    KVString title = m_title.m_text;
    if (title.IsEmpty())
        title = KVString(u"Untitled Media");
    m_tooltipLabel.Format(u"Media %u: %s", position, title.GetString());
    if (m_flags & kHasDescription)
        m_tooltipDescription = m_description.m_text;
    else
        m_tooltipDescription =
            KVString(u"Click and drag to reorder or drag out of the 'Tour Media' toolbar to remove from tour.");
    KVString label = m_tooltipLabel;
    if (label.GetLength() > 79)
        label = label.Left(79);
    return label;
}
