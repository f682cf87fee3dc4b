// A widget that shows an engine surface and repaints only the rectangles it is told changed.
#pragma once

#include <QColor>
#include <QWidget>

class KVMemoryDIB;

namespace kvp {

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(QWidget* parent = nullptr);

    // The surface shown (borrowed; null shows the background). Repaints everything.
    void SetSurface(const KVMemoryDIB* surface);
    // Blend the surface's alpha over the background, or copy it opaque.
    void SetBlend(bool blend);
    void SetBackground(const QColor& color) { m_background = color; }
    // Surface pixels per widget pixel: a surface drawn at the screen's device pixels shows them
    // one to one instead of being stretched from the widget's logical size.
    void SetPixelRatio(qreal ratio);
    qreal GetPixelRatio() const { return m_pixelRatio; }
    // Marks a rectangle of surface pixels to repaint.
    void ShowDirty(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const KVMemoryDIB* m_surface = nullptr;
    bool m_blend = false;
    qreal m_pixelRatio = 1;
    QColor m_background;
};

} // namespace kvp
