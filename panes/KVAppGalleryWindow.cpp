// The gallery: palette buttons, palettes and asset preview in a side-by-side or stacked layout.
#include "panes/KVAppGalleryWindow.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>

#include "app/KVOstrandApp.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVAppSettings.h"
#include "document/ui/KVAppThemeAssetPreviewWindow.h"
#include "document/ui/KVAppThemeAssetWindow.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "platform/ui/VisualManager.h"

namespace {

// The side-by-side layout's button column: at least 180 pixels and 5 on either side.
constexpr int kBand = 190;

kvp::Profile* AppProfile()
{
    KVAppData* data = KVAppData::Get();
    KVAppSettings* settings = data ? data->GetSettings() : nullptr;
    return settings ? &settings->GetProfile() : nullptr;
}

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
    // The user's splitter position is the theme's from now on.
    QObject::connect(m_splitter, &QSplitter::splitterMoved, this, [this] { StoreState(); });
    m_palettes->SetPaletteShownHandler([this](int index) { ShowPaletteIndex(index); });
    SetLayoutPointMode(AppLayoutPointFlag());
    ShowPaletteIndex(KVAppGalleryPaletteWindow::kActors);
    FollowLook();
}

KVAppGalleryWindow::~KVAppGalleryWindow()
{
    StoreState();
}

bool KVAppGalleryWindow::AppLayoutPointFlag()
{
    const KVOstrandApp* app = KVOstrandApp::Get();
    return app && (app->GetDocumentFlags() & 1) != 0;
}

std::string KVAppGalleryWindow::ThemeKey() const
{
    if (!m_theme)
        return {};
    uint8_t bytes[24] = {};
    m_theme->GetThemeID().GetBytes(bytes, sizeof bytes);
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (uint8_t byte : bytes) {
        key += digits[byte >> 4];
        key += digits[byte & 15];
    }
    return key;
}

int KVAppGalleryWindow::GetPreviewExtent() const
{
    const QList<int> sizes = m_splitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.front();
}

void KVAppGalleryWindow::SetPreviewExtent(int extent)
{
    // The splitter shares out the room its panes have, without its handle.
    int total = 0;
    for (int size : m_splitter->sizes())
        total += size;
    const int minimum = m_sideBySide ? 100 : 32;
    const int first = std::max(extent, minimum);
    m_splitter->setSizes({first, std::max(0, total - first)});
}

void KVAppGalleryWindow::StoreState() const
{
    kvp::Profile* profile = AppProfile();
    const std::string key = ThemeKey();
    if (!profile || key.empty())
        return;
    profile->WriteInt(kProfileSection, key + " Palette", m_palettes->GetShownPalette());
    if (const int extent = GetPreviewExtent(); extent > 0)
        profile->WriteInt(kProfileSection, key + (m_sideBySide ? " Width" : " Height"), extent);
}

void KVAppGalleryWindow::SetLayoutPointMode(bool on)
{
    m_layoutPoint = on;
    m_palettes->SetLayoutPointMode(on);
    m_buttons[KVAppGalleryPaletteWindow::kActors]->setVisible(!on);
    ApplyLayout();
    ShowPaletteIndex(m_palettes->GetShownPalette());
}

void KVAppGalleryWindow::SetTheme(KVOAssetTheme* theme)
{
    StoreState();
    m_theme = theme;
    m_palettes->SetTheme(theme);
    m_assets->SetAsset(theme);
    for (int p = 0; p < 3; ++p) {
        KVAppGalleryTabbedPalette* palette = m_palettes->GetPalette(p);
        for (int tab = 0; tab < palette->count(); ++tab)
            palette->GetCategoryWindow(tab)->SetSelectionHandler([this](KVOAsset* asset) { OnAssetSelected(asset); });
    }
    if (!theme)
        return;
    int palette = m_palettes->GetShownPalette();
    if (kvp::Profile* profile = AppProfile()) {
        const std::string key = ThemeKey();
        palette = profile->GetInt(kProfileSection, key + " Palette", palette);
        const int extent = profile->GetInt(kProfileSection, key + (m_sideBySide ? " Width" : " Height"), 0);
        if (extent > 0)
            SetPreviewExtent(extent);
        else
            StoreState();
    }
    ShowPaletteIndex(palette);
}

void KVAppGalleryWindow::ShowPaletteIndex(int index)
{
    if (m_layoutPoint && index == KVAppGalleryPaletteWindow::kActors)
        index = KVAppGalleryPaletteWindow::kTourMedia;
    m_palettes->ShowPalette(index);
    for (int i = 0; i < 3; ++i)
        m_buttons[static_cast<size_t>(i)]->setChecked(i == m_palettes->GetShownPalette());
    // While the tour media show, the preview's Import Media Asset imports into their chosen category.
    if (KVAppThemeAssetPreviewWindow* preview = m_assets->GetPreview()) {
        if (m_palettes->GetShownPalette() == KVAppGalleryPaletteWindow::kTourMedia) {
            QPointer<KVAppGalleryTabbedPalette> palette = m_palettes->GetPalette(KVAppGalleryPaletteWindow::kTourMedia);
            preview->SetImportTarget(
                [palette]() -> KVOAsset* { return palette ? palette->GetCategory(palette->currentIndex()) : nullptr; });
        } else {
            preview->SetImportTarget({});
        }
        if (KVAppIntegratedToolBar* toolBar = m_assets->GetToolBar())
            toolBar->UpdateCommandUI(true);
    }
}

void KVAppGalleryWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowLook();
}

void KVAppGalleryWindow::FollowLook()
{
    // The buttons lie on the band, which shows the look's face: their text must read on it.
    const QColor text = kvp::VisualManager::ReadableTextOn(palette().color(QPalette::Window),
                                                           QApplication::palette().color(QPalette::WindowText));
    for (QRadioButton* button : m_buttons) {
        QPalette colours = button->palette();
        colours.setColor(QPalette::WindowText, text);
        button->setPalette(colours);
    }
}

void KVAppGalleryWindow::OnAssetSelected(KVOAsset* asset)
{
    if (KVAppThemeAssetPreviewWindow* preview = m_assets->GetPreview())
        preview->RebuildPreview(asset);
}

QSize KVAppGalleryWindow::sizeHint() const
{
    // A palette cell's column is 134 pixels; two of them, the scroll bar and the tab frame.
    constexpr int kTwoColumns = 2 * 134 + 32;
    int width = kTwoColumns;
    for (const QRadioButton* button : m_buttons)
        if (button)
            width = std::max(width, button->sizeHint().width() + 10);
    return {width, 450};
}

void KVAppGalleryWindow::resizeEvent(QResizeEvent*)
{
    // A hysteresis of a tenth keeps the layout from flipping back and forth near a square.
    const bool was = m_sideBySide;
    if (m_sideBySide && height() > width() * 11 / 10)
        m_sideBySide = false;
    else if (!m_sideBySide && width() > height() * 11 / 10)
        m_sideBySide = true;
    ApplyLayout();
    // Each layout keeps its own preview size.
    if (was != m_sideBySide && m_theme) {
        if (kvp::Profile* profile = AppProfile()) {
            const int extent =
                profile->GetInt(kProfileSection, ThemeKey() + (m_sideBySide ? " Width" : " Height"), 0);
            if (extent > 0)
                SetPreviewExtent(extent);
        }
    }
}

void KVAppGalleryWindow::ApplyLayout()
{
    // The column is as wide as the longest label needs, so that no label is cut.
    int column = kBand;
    for (const QRadioButton* button : m_buttons)
        if (button && !button->isHidden())
            column = std::max(column, button->sizeHint().width() + 10);
    // With the actors button hidden the other two move up a row.
    int row = 0;
    for (int i = 0; i < 3; ++i) {
        QRadioButton* button = m_buttons[static_cast<size_t>(i)];
        if (m_layoutPoint && i == KVAppGalleryPaletteWindow::kActors)
            continue;
        if (m_sideBySide)
            button->setGeometry(5, 5 + 28 * row, column - 10, 28);
        else
            button->setGeometry(5, 5 + 28 * row, std::max(1, width() - 10), 28);
        ++row;
    }
    const int band = m_layoutPoint ? kLayoutPointBandHeight : kBandHeight;
    m_splitter->setOrientation(m_sideBySide ? Qt::Horizontal : Qt::Vertical);
    if (m_sideBySide)
        m_splitter->setGeometry(column, 0, std::max(1, width() - column), height());
    else
        m_splitter->setGeometry(0, band, width(), std::max(1, height() - band));
}
