// The authoring panes of one tour frame: the timeline, the media strip, the stop strip, the gallery
// and the act strip, put into the frame's docking panes and bound to the document while it is active.
#pragma once

#include <QPointer>
#include <QTimer>

#include "editor/KVAppTimelineToolbar.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppMediaOrderWindow.h"
#include "panes/KVAppPresentationPointPreviewWindow.h"
#include "panes/KVAppPresentationSectionToolbar.h"

class KVAppThemeFrame;
class KVPresentationDocument;

class KVAppDocumentPanes {
public:
    static constexpr int kConversionPeriodMs = 250;
    // The windows become the contents of the frame's panes, which own them from then on.
    explicit KVAppDocumentPanes(KVAppThemeFrame& frame);

    void Connect(KVPresentationDocument& document);
    void Disconnect();

    const KVAppThemeFrame* GetFrame() const { return m_frame; }
    KVAppMediaOrderWindow* GetMediaStrip() const { return m_media; }
    KVAppPresentationPointPreviewWindow* GetStopStrip() const { return m_stops; }
    KVAppGalleryWindow* GetGallery() const { return m_gallery; }
    KVAppPresentationSectionToolbar* GetActPane() const { return m_acts; }
    KVAppTimelineToolbar* GetTimelinePane() const { return m_timeline; }

private:
    // The frame owns the windows; they may go with it before this object does.
    // Takes finished media conversions over into the tour while the document is bound.
    void DeliverConversions();

    const KVAppThemeFrame* m_frame;
    KVPresentationDocument* m_document = nullptr;
    QTimer m_conversions;
    QPointer<KVAppMediaOrderWindow> m_media;
    QPointer<KVAppPresentationPointPreviewWindow> m_stops;
    QPointer<KVAppGalleryWindow> m_gallery;
    QPointer<KVAppPresentationSectionToolbar> m_acts;
    QPointer<KVAppTimelineToolbar> m_timeline;
};
