// The gallery's theme asset pane: a small toolbar above the preview of the chosen asset.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

class KVAppIntegratedToolBar;
class KVAppThemeAssetPreviewWindow;
class KVOAssetTheme;

class KVAppThemeAssetWindow : public QWidget {
public:
    // The toolbar's height; the preview fills the rest.
    static constexpr int kToolBarHeight = 32;
    // Leading buttons a tour that starts at its layout point does without (the actor actions).
    static constexpr int kLayoutPointButtons = 7;
    // The strip of the toolbar's button pictures, in the order of its buttons.
    static constexpr uint32_t kButtonPictures = 461;

    // `reportsWidth`: the pane keeps its width (not its height) as the theme's preview size.
    explicit KVAppThemeAssetWindow(QWidget* parent = nullptr, bool reportsWidth = false);

    // The toolbar's commands in order; 0 stands for a separator.
    static const std::vector<uint32_t>& ToolBarCommands();

    void SetAsset(KVOAssetTheme* theme);
    KVAppThemeAssetPreviewWindow* GetPreview() const { return m_preview; }
    KVAppIntegratedToolBar* GetToolBar() const { return m_toolBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RemoveLayoutPointButtons();

    KVAppIntegratedToolBar* m_toolBar;
    KVAppThemeAssetPreviewWindow* m_preview;
    bool m_reportsWidth;
};
