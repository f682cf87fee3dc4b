// The gallery: three buttons choosing a palette, the palettes, and the asset preview beside them
// (side by side when the pane is wide, stacked when it is tall).
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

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

    static constexpr int kBandHeight = 89;
    static constexpr int kLayoutPointBandHeight = 61;
    // Profile section of what each theme's gallery remembers.
    static constexpr const char* kProfileSection = "Gallery";

    explicit KVAppGalleryWindow(QWidget* parent = nullptr);
    ~KVAppGalleryWindow() override;

    // Shows the theme (null: none). The palette shown and the preview's size are remembered per
    // theme in the profile: stored for the theme shown so far, restored for the new one.
    void SetTheme(KVOAssetTheme* theme);
    void ShowPaletteIndex(int index);
    // While the tour starts at its layout point the actors palette is never shown: two buttons
    // only, and requests for it show the tour media.
    void SetLayoutPointMode(bool on);
    bool IsLayoutPointMode() const { return m_layoutPoint; }
    // The asset preview's width (side by side) or height (stacked) in the splitter.
    int GetPreviewExtent() const;
    void SetPreviewExtent(int extent);
    // The palettes' single selected asset (null: none or several) goes to the preview.
    void OnAssetSelected(KVOAsset* asset);
    bool IsSideBySide() const { return m_sideBySide; }
    KVAppGalleryPaletteWindow* GetPaletteWindow() const { return m_palettes; }
    KVAppThemeAssetWindow* GetAssetWindow() const { return m_assets; }
    QRadioButton* GetButton(int palette) const { return m_buttons[static_cast<size_t>(palette)]; }

    // Wide enough for the longest button and two columns of palette cells, so that a docked
    // gallery first shows its labels and whole cells.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FollowLook();
    void ApplyLayout();
    void StoreState() const;
    std::string ThemeKey() const;
    static bool AppLayoutPointFlag();

    std::array<QRadioButton*, 3> m_buttons{};
    QSplitter* m_splitter = nullptr;
    KVAppThemeAssetWindow* m_assets = nullptr;
    KVAppGalleryPaletteWindow* m_palettes = nullptr;
    bool m_sideBySide = true;
    bool m_layoutPoint = false;
    KVOAssetTheme* m_theme = nullptr;
};
