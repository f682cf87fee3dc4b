// The stage toolbar strip along the bottom of the stage view: its place and its colour.
#include "editor/KVAppThemeSampleView.h"

#include "assets/product/KVOPresentation.h"

namespace {

// The stage colour when the looks give none.
const QColor kDefaultStageColor(0x6B, 0x73, 0x7F);

} // namespace

void KVAppThemeSampleView::AttachToolbar(QWidget* toolbar, std::function<void(const QColor&)> setColor,
                                         std::function<QColor()> baseColor)
{
    m_toolbar = toolbar;
    m_setToolbarColor = std::move(setColor);
    m_toolbarBaseColor = std::move(baseColor);
    PlaceToolbar();
    UpdateToolbarColor();
}

void KVAppThemeSampleView::PlaceToolbar()
{
    if (!m_toolbar)
        return;
    KVOPresentation* presentation = GetPresentation();
    if (presentation && presentation->ShowsLayoutPoint()) {
        m_toolbar->hide();
        m_toolbar->setGeometry(0, height(), width(), kToolbarHeight);
    } else {
        m_toolbar->setGeometry(0, height() - kToolbarHeight, width(), kToolbarHeight);
        m_toolbar->show();
    }
}

QColor KVAppThemeSampleView::GetToolbarColor() const
{
    QColor colour = m_toolbarBaseColor ? m_toolbarBaseColor() : kDefaultStageColor;
    if (!colour.isValid())
        colour = kDefaultStageColor;
    if (IsPresentationPlaying() && !PlaybackShowsLayoutPoint())
        colour = QColor(colour.red() * 85 / 100, colour.green() * 85 / 100, colour.blue() * 85 / 100);
    return colour;
}

void KVAppThemeSampleView::UpdateToolbarColor()
{
    if (m_setToolbarColor && m_toolbar)
        m_setToolbarColor(GetToolbarColor());
    update();
}
