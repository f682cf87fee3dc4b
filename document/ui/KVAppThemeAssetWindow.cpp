// The theme asset pane: toolbar and preview.
#include "document/ui/KVAppThemeAssetWindow.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

#include "document/ui/KVAppThemeAssetPreviewWindow.h"

KVAppThemeAssetWindow::KVAppThemeAssetWindow(QWidget* parent)
    : QWidget(parent), m_toolBar(new QToolBar(this)), m_preview(new KVAppThemeAssetPreviewWindow(this))
{
    setObjectName(QStringLiteral("KVAppThemeAssetWindow"));
    m_toolBar->setMovable(false);
    QAction* sound = m_toolBar->addAction(QStringLiteral("Toggle Sound"), [this] { m_preview->ToggleSound(); });
    sound->setToolTip(QStringLiteral("Toggle sound muting on or off."));
    QAction* clear = m_toolBar->addAction(QStringLiteral("Clear Preview"), [this] { m_preview->RebuildPreview(nullptr); });
    clear->setToolTip(QStringLiteral("Clear the media currently in the preview window."));
    m_preview->setGeometry(0, kToolBarHeight, 1, 1);
}

void KVAppThemeAssetWindow::SetAsset(KVOAssetTheme* theme)
{
    m_preview->SetAsset(theme);
}

void KVAppThemeAssetWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    m_toolBar->setGeometry(-7, 0, cx + 7, kToolBarHeight);
    m_preview->setGeometry(0, kToolBarHeight, cx, std::max(cy - kToolBarHeight, 0));
}
