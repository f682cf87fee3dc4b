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
    // Marks a rectangle of surface pixels to repaint.
    void ShowDirty(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const KVMemoryDIB* m_surface = nullptr;
    bool m_blend = false;
    QColor m_background;
};

} // namespace kvp
