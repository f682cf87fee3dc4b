// The gallery: palette buttons, palettes and asset preview in a side-by-side or stacked layout.
#include "panes/KVAppGalleryWindow.h"

#include <QRadioButton>
#include <QSplitter>

#include "document/ui/KVAppThemeAssetPreviewWindow.h"
#include "document/ui/KVAppThemeAssetWindow.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppPreviewPaletteWindow.h"

namespace {

constexpr int kBand = 190;
constexpr int kBandHeight = 89;

} // namespace

KVAppGalleryWindow::KVAppGalleryWindow(QWidget* parent) : QWidget(parent)
{
    const char* labels[] = {"Actors", "Theme Media - Included In Theme", "Tour Media - Provided by You"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(labels[i]), this);
        QObject::connect(button, &QRadioButton::clicked, this, [this, i] { ShowPaletteIndex(i); });
        m_buttons[static_cast<size_t>(i)] = button;
    }
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_assets = new KVAppThemeAssetWindow(m_splitter);
    m_palettes = new KVAppGalleryPaletteWindow(m_splitter);
    // Each category page tells the preview which asset is the single selection.
    for (int p = 0; p < 3; ++p) {
        KVAppGalleryTabbedPalette* palette = m_palettes->GetPalette(p);
        QObject::connect(palette, &QTabWidget::currentChanged, this, [this, palette](int tab) {
            if (KVAppPreviewPaletteWindow* page = palette->GetCategoryWindow(tab))
                page->SetSelectionHandler([this](KVOAsset* asset) { OnAssetSelected(asset); });
        });
    }
    ShowPaletteIndex(KVAppGalleryPaletteWindow::kActors);
}

void KVAppGalleryWindow::SetTheme(KVOAssetTheme* theme)
{
    m_palettes->SetTheme(theme);
    m_assets->SetAsset(theme);
    for (int p = 0; p < 3; ++p) {
        KVAppGalleryTabbedPalette* palette = m_palettes->GetPalette(p);
        for (int tab = 0; tab < palette->count(); ++tab)
            palette->GetCategoryWindow(tab)->SetSelectionHandler([this](KVOAsset* asset) { OnAssetSelected(asset); });
    }
    if (theme)
        ShowPaletteIndex(m_palettes->GetShownPalette());
}

void KVAppGalleryWindow::ShowPaletteIndex(int index)
{
    m_palettes->ShowPalette(index);
    for (int i = 0; i < 3; ++i)
        m_buttons[static_cast<size_t>(i)]->setChecked(i == m_palettes->GetShownPalette());
}

void KVAppGalleryWindow::OnAssetSelected(KVOAsset* asset)
{
    if (KVAppThemeAssetPreviewWindow* preview = m_assets->GetPreview())
        preview->RebuildPreview(asset);
}

void KVAppGalleryWindow::resizeEvent(QResizeEvent*)
{
    // A hysteresis of a tenth keeps the layout from flipping back and forth near a square.
    if (m_sideBySide && height() > width() * 11 / 10)
        m_sideBySide = false;
    else if (!m_sideBySide && width() > height() * 11 / 10)
        m_sideBySide = true;
    ApplyLayout();
}

void KVAppGalleryWindow::ApplyLayout()
{
    for (int i = 0; i < 3; ++i) {
        QRadioButton* button = m_buttons[static_cast<size_t>(i)];
        if (m_sideBySide)
            button->setGeometry(5, 5 + 28 * i, 180, 28);
        else
            button->setGeometry(5, 5 + 28 * i, std::max(1, width() - 10), 28);
    }
    m_splitter->setOrientation(m_sideBySide ? Qt::Horizontal : Qt::Vertical);
    if (m_sideBySide)
        m_splitter->setGeometry(kBand, 0, std::max(1, width() - kBand), height());
    else
        m_splitter->setGeometry(0, kBandHeight, width(), std::max(1, height() - kBandHeight));
}
