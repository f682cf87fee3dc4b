// The authoring panes of one tour frame and their binding to the active document.
#include "panes/KVAppDocumentPanes.h"

#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/collections/KVStringList.h"
#include "document/model/KVPresentationDocument.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppTimeline.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppMediaOrderWindow.h"
#include "panes/KVAppPresentationPointPreviewWindow.h"
#include "panes/KVAppPresentationSectionPreviewWindow.h"
#include "panes/KVAppPresentationSectionToolbar.h"

KVAppDocumentPanes::KVAppDocumentPanes(KVAppThemeFrame& frame)
    : m_frame(&frame), m_media(new KVAppMediaOrderWindow), m_stops(new KVAppPresentationPointPreviewWindow),
      m_gallery(new KVAppGalleryWindow), m_acts(new KVAppPresentationSectionToolbar),
      m_timeline(new KVAppTimelineToolbar(nullptr))
{
    // A full tour's refused insertion is an optional warning of the application.
    m_media->SetWarningHandler([](const KVString& text) {
        constexpr uint32_t kTourFullWarning = 0x100000;
        if (KVOstrandApp* app = KVOstrandApp::Get())
            ShowWarningMessage(kTourFullWarning, app->GetWarningFlags(), text.ToUtf8(), 22003, KVAppMessageBox::kOk,
                               KVAppMessageBox::kIconAsterisk);
    });
    frame.SetPaneContent(KVAppThemeFrame::kSequencer, m_timeline);
    frame.SetPaneContent(KVAppThemeFrame::kTourMedia, m_media);
    frame.SetPaneContent(KVAppThemeFrame::kCurrentPage, m_stops);
    frame.SetPaneContent(KVAppThemeFrame::kGallery, m_gallery);
    frame.SetPaneContent(KVAppThemeFrame::kPresentationActs, m_acts);
    // Sounds and videos convert on a worker; their assets are made here, on the window thread.
    m_conversions.setInterval(kConversionPeriodMs);
    QObject::connect(&m_conversions, &QTimer::timeout, [this] { DeliverConversions(); });
}

void KVAppDocumentPanes::DeliverConversions()
{
    KVOAssetTheme* theme = m_document ? m_document->GetTheme() : nullptr;
    if (!theme)
        return;
    KVStringList messages;
    theme->DeliverConversions(messages);
    for (KVPOSITION pos = messages.GetHeadPosition(); pos;) {
        const KVString text = messages.GetNext(pos);
        KVAppMessageBox box(KVAppMessageBox::kOk, nullptr, text.ToUtf8(), "Ostrand Walk", KVAppMessageBox::kIconExclamation, false);
        box.DoModal();
    }
}

void KVAppDocumentPanes::Connect(KVPresentationDocument& document)
{
    m_document = &document;
    m_conversions.start();
    KVOPresentation* tour = document.GetPresentation();
    KVOAssetTheme* theme = document.GetTheme();
    if (m_media)
        m_media->SetPresentation(tour, theme);
    if (m_stops)
        m_stops->SetPresentation(tour, theme);
    if (m_gallery)
        m_gallery->SetTheme(theme);
    if (m_acts)
        m_acts->GetStrip()->SetPresentation(tour);
    if (m_timeline)
        m_timeline->GetTimeline().SetPresentation(tour);
}

void KVAppDocumentPanes::Disconnect()
{
    m_conversions.stop();
    m_document = nullptr;
    if (m_media)
        m_media->SetPresentation(nullptr, nullptr);
    if (m_stops)
        m_stops->SetPresentation(nullptr, nullptr);
    if (m_gallery)
        m_gallery->SetTheme(nullptr);
    if (m_timeline)
        m_timeline->GetTimeline().SetPresentation(nullptr);
    if (m_acts)
        m_acts->GetStrip()->SetPresentation(nullptr);
}
