// The gallery's theme asset pane: a small toolbar above the preview of the chosen asset.
#pragma once

#include <QWidget>

class KVAppThemeAssetPreviewWindow;
class KVOAssetTheme;
class QToolBar;

class KVAppThemeAssetWindow : public QWidget {
public:
    // The toolbar's height; the preview fills the rest.
    static constexpr int kToolBarHeight = 32;

    explicit KVAppThemeAssetWindow(QWidget* parent = nullptr);

    void SetAsset(KVOAssetTheme* theme);
    KVAppThemeAssetPreviewWindow* GetPreview() const { return m_preview; }
    QToolBar* GetToolBar() const { return m_toolBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolBar* m_toolBar;
    KVAppThemeAssetPreviewWindow* m_preview;
};
