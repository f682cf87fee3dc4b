// The gallery's three palettes: the theme's actors, the theme's media, and the tour's own media
// (the editable one); one of them is shown at a time.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "core/undo/KVRef.h"
#include "panes/KVDroppedFiles.h"

class KVAppGalleryTabbedPalette;
class KVOAsset;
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

    // Files from the desktop dropped on a category of a palette. The theme's own palettes take
    // no imports: the user may send the files to the tour media's import category instead.
    // True when the files went to an import.
    bool OnFilesDropped(int palette, KVOAsset* category, const std::vector<std::string>& paths);
    void SetFileImporter(KVFileImporter importer) { m_importer = std::move(importer); }
    // The optional-warning words the redirect question uses, and how they are saved; by default
    // the application's.
    struct WarningWords {
        uint32_t* flags = nullptr;
        uint32_t* answers = nullptr;
        std::function<void()> save;
    };
    void SetWarningWords(WarningWords words) { m_words = std::move(words); }
    static constexpr uint32_t kDropOutsideTourMedia = 0x1;
    // Tells the gallery which palette the window showed on its own (after a redirected drop).
    void SetPaletteShownHandler(std::function<void(int)> handler) { m_onShown = std::move(handler); }
    // While the tour starts at its layout point the actors palette is neither filled nor shown.
    void SetLayoutPointMode(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<KVAppGalleryTabbedPalette*, 3> m_palettes{};
    KVRef<KVOAssetTheme> m_theme;
    int m_shown = kActors;
    KVFileImporter m_importer = MainFrameFileImporter();
    WarningWords m_words;
    std::function<void(int)> m_onShown;
    bool m_layoutPoint = false;
};
