// The look of the application's own widgets: a palette and a few fills they paint with. The
// default manager follows the toolkit's palette; the application installs its own kinds.
#pragma once

#include <QColor>
#include <QRect>
#include <memory>

class QString;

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
    // Text that reads on a face: the given colour when it stands apart from the face, else white
    // on a dark face and near-black on a light one.
    static QColor ReadableTextOn(const QColor& face, const QColor& text);

    // The background of bars (status bar, toolbars, menu bar).
    virtual void FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const;
    // A separator line between the elements of a bar, drawn along the rectangle's long side
    // (vertical: a line from top to bottom).
    virtual void DrawSeparator(QPainter& painter, const QRect& rect, bool vertical) const;
    // The face of a ribbon button (and of what looks like one) under the pointer or pressed; the
    // colour of text on it. A button in neither state has no face of its own.
    enum class ButtonFace { Highlighted, Pressed };
    virtual QColor DrawRibbonButtonFace(QPainter& painter, const QRect& rect, ButtonFace face) const;
    // The divider between docked panes (vertical: a divider between panes side by side); the
    // window is the frame the panes are docked in.
    virtual void FillPaneDivider(QPainter& painter, const QRect& rect, bool vertical, const QWidget* window) const;
    // A progress bar: position between minimum and maximum.
    virtual void DrawProgressBar(QPainter& painter, const QRect& rect, int minimum, int maximum, int position) const;
    // A docked pane's caption: the rectangle of the whole caption and of its title text. False
    // leaves it to the toolkit's style.
    virtual bool DrawPaneCaption(QPainter& painter, const QRect& rect, const QRect& textRect,
                                 const QString& title) const;
    // The face of tabs (of the frame's pages and of panes grouped under tabs); invalid: the
    // toolkit's own.
    virtual QColor TabFaceColor() const { return {}; }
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
