// The dark look and the shared background fills of the application's looks.
#include "app/KVAppVisualManager.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <algorithm>

#include "app/KVAppGradients.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "core/util/KVModule.h"

KVAppVisualManager::KVAppVisualManager(bool backgroundPicture) : m_backgroundPicture(backgroundPicture) {}

namespace {

// Lightens towards a colour (white unless given) by a percent, as the bars' highlight lines are drawn.
void Lighten(QPainter& painter, const QRect& rect, int percent, const QColor& towards = Qt::white)
{
    if (rect.isEmpty() || percent <= 0)
        return;
    painter.save();
    painter.setOpacity(std::min(percent, 99) / 100.0);
    painter.fillRect(rect, towards);
    painter.restore();
}

} // namespace

const QImage& KVAppVisualManager::BackgroundPicture() const
{
    // Stretched once to the back buffer's size; every fill copies the part behind its window.
    if (!m_pictureLoaded) {
        m_pictureLoaded = true;
        const auto bytes = LoadResourceData(FindResourceHandle(kPictureResource, u"PNG"), u"PNG", kPictureResource);
        QImage picture;
        if (!bytes.empty() && picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
            m_picture = picture.scaled(kBackBufferWidth, kBackBufferHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    }
    return m_picture;
}

bool KVAppVisualManager::DrawPictureBehind(QPainter& painter, const QRect& rect, const QWidget* window) const
{
    if (!m_backgroundPicture || BackgroundPicture().isNull())
        return false;
    // The picture lies over the client area of the window's top-level frame, so it runs on
    // unbroken across the bars and panes; a picture painted off-screen is taken from its corner.
    QPoint offset;
    if (const QWidget* widget = window ? window : dynamic_cast<const QWidget*>(painter.device()))
        offset = widget->mapTo(widget->window(), QPoint(0, 0));
    painter.drawImage(rect, m_picture, rect.translated(offset));
    return true;
}

void KVAppVisualManager::FillWindowBackground(QPainter& painter, const QRect& rect, int darkenPercent,
                                              bool vertical) const
{
    if (!DrawPictureBehind(painter, rect))
        FillVerticalGradient(GetTitleSecondColor(), GetFaceColor(), painter, rect);
    if (darkenPercent <= 0 && !m_backgroundPicture)
        return;
    const int percent = std::max(darkenPercent, 0);
    if (vertical) {
        Lighten(painter, QRect(rect.left(), rect.top(), 1, rect.height()), percent + 15);
        Lighten(painter, QRect(rect.left() + 1, rect.top(), 1, rect.height()), percent + 40);
        Lighten(painter, QRect(rect.left() + 2, rect.top(), std::max(rect.width() - 3, 0), rect.height()), percent);
        Lighten(painter, QRect(rect.right(), rect.top(), 1, rect.height()), percent + 10);
    } else {
        Lighten(painter, QRect(rect.left(), rect.top(), rect.width(), 1), percent + 15);
        Lighten(painter, QRect(rect.left(), rect.top() + 1, rect.width(), 1), percent + 40);
        Lighten(painter, QRect(rect.left(), rect.top() + 2, rect.width(), std::max(rect.height() - 3, 0)), percent);
        Lighten(painter, QRect(rect.left(), rect.bottom(), rect.width(), 1), percent + 10);
    }
}

void KVAppVisualManager::FillAreaBackground(QPainter& painter, const QRect& rect, int darkenPercent,
                                            bool vertical) const
{
    FillWindowBackground(painter, rect, darkenPercent, vertical);
}

void KVAppVisualManager::FillBandGradient(QPainter& painter, const QRect& rect) const
{
    const auto& g = m_palette.ribbonGradient;
    FillThreeBandGradient(g[1], g[0], g[2], painter, rect, g[1], 20, 255, false);
}

KVAppVisualManager::Overlay KVAppVisualManager::RibbonBarOverlay() const
{
    if (m_backgroundPicture)
        return {{1, 2, 2, 3}, 20, 128, false};
    return {{7, 8, 8, 9}, 20, 160, false};
}

KVAppVisualManager::Overlay KVAppVisualManager::ToolBarOverlay() const
{
    if (m_backgroundPicture)
        return {{1, 2, 2, 3}, 20, 128, false};
    return {{1, 2, 2, 3}, 15, 255, false};
}

void KVAppVisualManager::DrawOverlay(QPainter& painter, const QRect& rect, const Overlay& overlay) const
{
    const auto& g = m_palette.ribbonGradient;
    auto color = [&](int number) { return g[static_cast<size_t>(std::clamp(number, 1, 9) - 1)]; };
    FillThreeBandGradient(color(overlay.colors[1]), color(overlay.colors[0]), color(overlay.colors[3]), painter, rect,
                          color(overlay.colors[2]), overlay.percent, overlay.alpha, overlay.twoBands);
}

void KVAppVisualManager::FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const
{
    // The picture (or without it the face colour) lies under translucent overlays.
    if (!DrawPictureBehind(painter, rect, &bar))
        painter.fillRect(rect, ColorFromRef(GetFaceColor()));
    if (bar.objectName() == QLatin1String(kStatusBarObjectName)) {
        Lighten(painter, rect, StatusBarHighlight(), BarFaceColor());
        DrawOverlay(painter, rect, StatusBarOverlay());
    } else if (dynamic_cast<const KVAppRibbonBar*>(&bar)) {
        DrawOverlay(painter, rect, RibbonBarOverlay());
    } else if (OverlaysWholeToolBar()) {
        // The gradient runs over the whole bar, whatever part of it is painted now.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        DrawOverlay(painter, bar.rect(), ToolBarOverlay());
        painter.restore();
    } else {
        DrawOverlay(painter, rect, ToolBarOverlay());
    }
}

void KVAppVisualManager::DrawSeparator(QPainter& painter, const QRect& rect, bool vertical) const
{
    if (rect.isEmpty())
        return;
    const auto& s = m_palette.separator;
    // Two parts along the line: the first colour into the light middle, then on to the third.
    const QRect line = vertical ? QRect(rect.center().x(), rect.top(), 1, rect.height())
                                : QRect(rect.left(), rect.center().y(), rect.width(), 1);
    QLinearGradient gradient = vertical ? QLinearGradient(0, line.top(), 0, line.bottom() + 1)
                                        : QLinearGradient(line.left(), 0, line.right() + 1, 0);
    gradient.setColorAt(0, ColorFromRef(s[0]));
    gradient.setColorAt(0.5, ColorFromRef(s[1]));
    gradient.setColorAt(1, ColorFromRef(s[2]));
    painter.fillRect(line, gradient);
}

QColor KVAppVisualManager::DrawRibbonButtonFace(QPainter& painter, const QRect& rect, ButtonFace face) const
{
    if (rect.width() < 2 || rect.height() < 2)
        return Qt::black;
    // Under the pointer: white into the light grey; pressed: the grey into the light grey.
    const auto& light = m_palette.lightGreys;
    const uint32_t top = face == ButtonFace::Pressed ? m_palette.grey : light[2];
    const uint32_t bottom = face == ButtonFace::Pressed ? light[1] : light[0];
    painter.save();
    FillVerticalGradient(bottom, top, painter, rect);
    painter.setPen(ColorFromRef(face == ButtonFace::Pressed ? m_palette.buttonText[3] : m_palette.grey));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
    return Qt::black;
}

const QImage& KVAppVisualManager::DividerStrip() const
{
    if (!m_stripLoaded) {
        m_stripLoaded = true;
        const auto bytes =
            LoadResourceData(FindResourceHandle(kDividerStripResource, u"PNG"), u"PNG", kDividerStripResource);
        QImage strip;
        if (!bytes.empty() && strip.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG")) {
            // Magenta is the strip's see-through colour.
            strip = strip.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x)
                    if ((strip.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                        strip.setPixel(x, y, 0);
            m_strip = strip;
        }
    }
    return m_strip;
}

void KVAppVisualManager::FillPaneDivider(QPainter& painter, const QRect& rect, bool vertical,
                                         const QWidget* window) const
{
    if (rect.isEmpty())
        return;
    painter.save();
    if (!DrawPictureBehind(painter, rect, window))
        painter.fillRect(rect, ColorFromRef(GetFaceColor()));
    // Across the divider: the bars' face, lighter to darker.
    const QColor face = BarFaceColor();
    QLinearGradient across = vertical ? QLinearGradient(rect.left(), 0, rect.right() + 1, 0)
                                      : QLinearGradient(0, rect.top(), 0, rect.bottom() + 1);
    across.setColorAt(0, face.lighter(115));
    across.setColorAt(1, face.darker(115));
    painter.setOpacity(0.6);
    painter.fillRect(rect, across);
    painter.setOpacity(1);
    // The grip strip runs along the divider's middle, shifted one pixel across it.
    const QImage& strip = DividerStrip();
    if (!strip.isNull()) {
        const QImage along = vertical ? strip : strip.transformed(QTransform().rotate(90));
        const QPoint at = vertical ? QPoint(rect.left() + (rect.width() - along.width()) / 2 + 1,
                                            rect.top() + (rect.height() - along.height()) / 2)
                                   : QPoint(rect.left() + (rect.width() - along.width()) / 2,
                                            rect.top() + (rect.height() - along.height()) / 2 + 1);
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawImage(at, along);
    }
    // A line along each long edge.
    const QColor line = BarShadowColor();
    if (vertical) {
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), line);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
    } else {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), line);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    }
    painter.restore();
}

bool KVAppVisualManager::DrawPaneCaption(QPainter& painter, const QRect& rect, const QRect& textRect,
                                         const QString& title) const
{
    painter.save();
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), BarFaceColor());
    painter.setPen(QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    const QString text = painter.fontMetrics().elidedText(title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextSingleLine, text);
    painter.restore();
    return true;
}

void KVAppVisualManager::FillRibbonCategory(QPainter& painter, const QRect& rect) const
{
    if (rect.isEmpty())
        return;
    // The bar's darker gradient colours from top to bottom, between lines in the bars' shadow
    // colour (none along the top, where the active tab opens into the category).
    const auto& g = m_palette.ribbonGradient;
    FillVerticalGradient(g[2], g[1], painter, rect);
    const QColor line = BarShadowColor();
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), line);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
}

KVAppVisualManager::RibbonColors KVAppVisualManager::GetRibbonColors() const
{
    // The regular and the disabled of the button text colours; captions between the two.
    const QColor text = ColorFromRef(m_palette.buttonText[1]);
    const QColor disabled = ColorFromRef(m_palette.buttonText[0]);
    return {ColorFromRef(m_palette.ribbonGradient[1]), text, disabled, ColorFromRef(m_palette.menuButtonFrame),
            disabled.lighter(125), ColorFromRef(m_palette.separator[0])};
}

void KVAppVisualManager::FillCurrentWindowBackground(QPainter& painter, const QWidget& window)
{
    KVOstrandApp* app = KVOstrandApp::Get();
    const auto* manager = app ? dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()) : nullptr;
    if (manager)
        manager->FillWindowBackground(painter, window.rect(), 0, true);
    else
        painter.fillRect(window.rect(), window.palette().window());
}
