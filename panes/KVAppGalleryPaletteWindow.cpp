// The gallery's three palettes and which one shows.
#include "panes/KVAppGalleryPaletteWindow.h"

#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "panes/KVAppGalleryTabbedPalette.h"

#include <QApplication>

#include "app/KVAppMessageBox.h"
#include "app/KVOstrandApp.h"
#include "core/string/KVString.h"

KVAppGalleryPaletteWindow::KVAppGalleryPaletteWindow(QWidget* parent) : QWidget(parent)
{
    m_palettes[kActors] = new KVAppGalleryTabbedPalette(false, false, this);
    m_palettes[kThemeMedia] = new KVAppGalleryTabbedPalette(false, false, this);
    m_palettes[kTourMedia] = new KVAppGalleryTabbedPalette(true, true, this);
    for (int i = 0; i < 3; ++i)
        m_palettes[static_cast<size_t>(i)]->SetFilesDroppedHandler(
            [this, i](KVOAsset* category, const std::vector<std::string>& paths) {
                return OnFilesDropped(i, category, paths);
            });
    m_palettes[kTourMedia]->SetAssetImporter(MainFrameAssetImporter());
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
    m_palettes[kActors]->SetFolderList(m_layoutPoint ? nullptr : theme->GetFolder(KVOAssetBase::kActorsFolder));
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
        m_palettes[static_cast<size_t>(i)]->setVisible(i == m_shown && !(m_layoutPoint && i == kActors));
}

void KVAppGalleryPaletteWindow::SetLayoutPointMode(bool on)
{
    m_layoutPoint = on;
    if (on)
        m_palettes[kActors]->ClearTabs();
    else if (m_theme)
        m_palettes[kActors]->SetFolderList(m_theme->GetFolder(KVOAssetBase::kActorsFolder));
    ShowPalette(m_shown);
}

void KVAppGalleryPaletteWindow::resizeEvent(QResizeEvent*)
{
    for (KVAppGalleryTabbedPalette* palette : m_palettes)
        palette->setGeometry(rect());
}

bool KVAppGalleryPaletteWindow::OnFilesDropped(int palette, KVOAsset* category, const std::vector<std::string>& paths)
{
    if (paths.empty() || !m_theme || !m_importer)
        return false;
    window()->activateWindow();
    KVAppGalleryTabbedPalette* tourMedia = m_palettes[kTourMedia];
    if (palette != kTourMedia) {
        WarningWords words = m_words;
        if (!words.flags || !words.answers) {
            KVOstrandApp* app = KVOstrandApp::Get();
            if (!app)
                return false;
            words.flags = app->GetWarningFlags();
            words.answers = app->GetWarningAnswerFlags();
            words.save = [app] { app->SaveWarningFlags(); };
        }
        if (*words.flags & kDropOutsideTourMedia) {
            KVString text;
            KVString caption;
            text.LoadString(22010);
            caption.LoadString(22003);
            KVAppMessageBox box(KVAppMessageBox::kYesNo, this, text.ToUtf8(), caption.ToUtf8(),
                                KVAppMessageBox::kIconAsterisk, true);
            if (box.DoModal() == 6)
                *words.answers |= kDropOutsideTourMedia;
            else
                *words.answers &= ~kDropOutsideTourMedia;
            if (box.IsChecked()) {
                *words.flags &= ~kDropOutsideTourMedia;
                if (words.save)
                    words.save();
            }
        } else {
            // Switched off: the stored answer stands.
            QApplication::beep();
        }
        if (!(*words.answers & kDropOutsideTourMedia))
            return false;
        ShowPalette(kTourMedia);
        if (m_onShown)
            m_onShown(kTourMedia);
        category = tourMedia->GetImportFolder();
    } else if (!category || (category->GetFlags() & KVAppGalleryTabbedPalette::kRefusesImports)) {
        category = tourMedia->GetImportFolder();
    }
    if (!category)
        return false;
    KVImportCategoryScope into(*m_theme, category);
    m_importer(paths);
    return true;
}
