// The gallery's three palettes and which one shows.
#include "panes/KVAppGalleryPaletteWindow.h"

#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "panes/KVAppGalleryTabbedPalette.h"

KVAppGalleryPaletteWindow::KVAppGalleryPaletteWindow(QWidget* parent) : QWidget(parent)
{
    m_palettes[kActors] = new KVAppGalleryTabbedPalette(false, false, this);
    m_palettes[kThemeMedia] = new KVAppGalleryTabbedPalette(false, false, this);
    m_palettes[kTourMedia] = new KVAppGalleryTabbedPalette(true, true, this);
    ShowPalette(kActors);
}

KVAppGalleryPaletteWindow::~KVAppGalleryPaletteWindow()
{
    ClearPalettes();
}

void KVAppGalleryPaletteWindow::SetTheme(KVOAssetTheme* theme)
{
    if (!theme) {
        ClearPalettes();
        return;
    }
    m_palettes[kActors]->SetFolderList(theme->GetFolder(KVOAssetBase::kActorsFolder));
    m_palettes[kThemeMedia]->SetFolderList(theme->GetFolder(KVOAssetBase::kMediaFolder));
    KVOAssetPresentation* tour = theme->GetPresentationAsset();
    m_palettes[kTourMedia]->SetFolderList(tour ? tour->GetDisplayedMediaFolder() : nullptr);
    m_theme = KVRef<KVOAssetTheme>(theme);
}

void KVAppGalleryPaletteWindow::ClearPalettes()
{
    for (KVAppGalleryTabbedPalette* palette : m_palettes)
        palette->ClearTabs();
    m_theme = nullptr;
}

void KVAppGalleryPaletteWindow::ShowPalette(int index)
{
    m_shown = index == kThemeMedia || index == kTourMedia ? index : kActors;
    for (int i = 0; i < 3; ++i)
        m_palettes[static_cast<size_t>(i)]->setVisible(i == m_shown);
}

void KVAppGalleryPaletteWindow::resizeEvent(QResizeEvent*)
{
    for (KVAppGalleryTabbedPalette* palette : m_palettes)
        palette->setGeometry(rect());
}
