// The dark look and the shared background fills of the application's looks.
#include "app/KVAppVisualManager.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "app/KVAppGradients.h"
#include "app/KVOstrandApp.h"
#include "core/util/KVModule.h"

KVAppVisualManager::KVAppVisualManager(bool backgroundPicture) : m_backgroundPicture(backgroundPicture) {}

namespace {

// Lightens towards white by a percent, as the bars' highlight lines are drawn.
void Lighten(QPainter& painter, const QRect& rect, int percent)
{
    if (rect.isEmpty() || percent <= 0)
        return;
    painter.save();
    painter.setOpacity(std::min(percent, 99) / 100.0);
    painter.fillRect(rect, Qt::white);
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
    if (bar.objectName() == QLatin1String(kStatusBarObjectName))
        DrawOverlay(painter, rect, StatusBarOverlay());
    else
        DrawOverlay(painter, rect, ToolBarOverlay());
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
