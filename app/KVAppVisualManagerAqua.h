// The light aqua look: the toolkit's drawing with the application's own colours; its face colour
// follows the system's bar colour.
#pragma once

#include "app/KVAppVisualManager.h"

class KVAppVisualManagerAqua : public KVAppVisualManager {
public:
    KVAppVisualManagerAqua();
    uint32_t GetFaceColor() const override;
    // 90 % of each channel of the active caption colour.
    uint32_t GetTitleSecondColor() const override;
    void FillWindowBackground(QPainter& painter, const QRect& rect, int darkenPercent, bool vertical) const override;
    void FillAreaBackground(QPainter& painter, const QRect& rect, int darkenPercent, bool vertical) const override;
    void FillBandGradient(QPainter& painter, const QRect& rect) const override;
    void FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const override;
    // Separators and ribbon button faces as the toolkit's own look draws them.
    void DrawSeparator(QPainter& painter, const QRect& rect, bool vertical) const override
    {
        kvp::VisualManager::DrawSeparator(painter, rect, vertical);
    }
    QColor DrawRibbonButtonFace(QPainter& painter, const QRect& rect, ButtonFace face) const override
    {
        return kvp::VisualManager::DrawRibbonButtonFace(painter, rect, face);
    }
    // Captions and tabs as the toolkit draws them; the ribbon category in the light fill colour.
    bool DrawPaneCaption(QPainter&, const QRect&, const QRect&, const QString&) const override { return false; }
    QColor TabFaceColor() const override { return {}; }
    void FillRibbonCategory(QPainter& painter, const QRect& rect) const override;
    RibbonColors GetRibbonColors() const override;
    void DrawProgressBar(QPainter& painter, const QRect& rect, int minimum, int maximum, int position) const override;
};

// 90 % of each 8-bit channel, truncated.
uint32_t Darken90(uint32_t colorRef);
