// One act pane of the act strip: the act's name and its preview picture (drawn for the pane by
// the shared preview renderer), selection and hover, and dragging the act to the act map.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>

#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"

class KVPresentation;
class KVPresentationSection;

class KVAppPresentationSectionWindow : public QWidget, public KVChangeListener {
public:
    static constexpr KVChangeCode kThumbnailChanged = 6407;

    KVAppPresentationSectionWindow(QWidget* strip, KVPresentation* presentation);
    ~KVAppPresentationSectionWindow() override;

    // The tour whose playback state dims the picture; the strip hands over each tour it shows.
    void SetPresentation(KVPresentation* presentation);
    KVPresentation* GetPresentation() const { return m_presentation.get(); }
    void SetSection(KVPresentationSection* act);
    KVPresentationSection* GetSection() const { return m_act.get(); }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    bool IsHovered() const { return m_hover; }
    const QImage& GetPicture() const { return m_picture; }
    void RequestPicture();
    // Drags the act (the act map takes it); the drop effect.
    int StartDrag(QPoint at);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    KVRef<KVPresentation> m_presentation;
    KVRef<KVPresentationSection> m_act;
    QImage m_picture;
    bool m_selected = false;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_dragged = false;
    QPoint m_pressPoint;
};
