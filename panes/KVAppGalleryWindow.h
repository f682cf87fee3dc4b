// The gallery: three buttons choosing a palette, the palettes, and the asset preview beside them
// (side by side when the pane is wide, stacked when it is tall).
#pragma once

#include <QWidget>

#include <array>

class KVAppGalleryPaletteWindow;
class KVAppThemeAssetWindow;
class KVOAsset;
class KVOAssetTheme;
class QRadioButton;
class QSplitter;

class KVAppGalleryWindow : public QWidget {
public:
    static constexpr uint32_t kCmdActors = 33299;
    static constexpr uint32_t kCmdThemeMedia = 33297;
    static constexpr uint32_t kCmdTourMedia = 33300;

    explicit KVAppGalleryWindow(QWidget* parent = nullptr);

    void SetTheme(KVOAssetTheme* theme);
    void ShowPaletteIndex(int index);
    // The palettes' single selected asset (null: none or several) goes to the preview.
    void OnAssetSelected(KVOAsset* asset);
    bool IsSideBySide() const { return m_sideBySide; }
    KVAppGalleryPaletteWindow* GetPaletteWindow() const { return m_palettes; }
    KVAppThemeAssetWindow* GetAssetWindow() const { return m_assets; }
    QRadioButton* GetButton(int palette) const { return m_buttons[static_cast<size_t>(palette)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyLayout();

    std::array<QRadioButton*, 3> m_buttons{};
    QSplitter* m_splitter = nullptr;
    KVAppThemeAssetWindow* m_assets = nullptr;
    KVAppGalleryPaletteWindow* m_palettes = nullptr;
    bool m_sideBySide = true;
};
