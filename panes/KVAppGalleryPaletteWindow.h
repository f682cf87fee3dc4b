// The gallery's three palettes: the theme's actors, the theme's media, and the tour's own media
// (the editable one); one of them is shown at a time.
#pragma once

#include <QWidget>

#include <array>

#include "core/undo/KVRef.h"

class KVAppGalleryTabbedPalette;
class KVOAssetTheme;

class KVAppGalleryPaletteWindow : public QWidget {
public:
    static constexpr int kActors = 0;
    static constexpr int kThemeMedia = 1;
    static constexpr int kTourMedia = 2;

    explicit KVAppGalleryPaletteWindow(QWidget* parent = nullptr);
    ~KVAppGalleryPaletteWindow() override;

    void SetTheme(KVOAssetTheme* theme);
    void ClearPalettes();
    void ShowPalette(int index);
    int GetShownPalette() const { return m_shown; }
    KVAppGalleryTabbedPalette* GetPalette(int index) const { return m_palettes[static_cast<size_t>(index)]; }
    KVOAssetTheme* GetTheme() const { return m_theme.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<KVAppGalleryTabbedPalette*, 3> m_palettes{};
    KVRef<KVOAssetTheme> m_theme;
    int m_shown = kActors;
};
