// The look of the application's own widgets: a palette and a few fills they paint with. The
// default manager follows the toolkit's palette; the application installs its own kinds.
#pragma once

#include <QColor>
#include <QRect>
#include <memory>

class QPainter;
class QWidget;

namespace kvp {

class VisualManager {
public:
    VisualManager() = default;
    VisualManager(const VisualManager&) = delete;
    VisualManager& operator=(const VisualManager&) = delete;
    virtual ~VisualManager() = default;

    // The colours the toolkit gives for bars, captions and text.
    static QColor BarFaceColor();
    static QColor ActiveCaptionColor();
    static QColor InactiveCaptionColor();
    static QColor BarShadowColor();

    // The background of bars (status bar, toolbars, menu bar).
    virtual void FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const;
    // A progress bar: position between minimum and maximum.
    virtual void DrawProgressBar(QPainter& painter, const QRect& rect, int minimum, int maximum, int position) const;
};

// The manager in use, kept by the running application.
class VisualManagerHolder {
public:
    VisualManagerHolder();
    ~VisualManagerHolder();
    const VisualManager& Get() const { return *m_current; }
    // Installs the manager (null: the default one) and repaints every top-level window.
    void Install(std::unique_ptr<VisualManager> manager);

private:
    std::unique_ptr<VisualManager> m_current;
};

} // namespace kvp
