// The timeline's pane: a window that holds one timeline filling its client area.
#pragma once

#include <QWidget>

class KVAppTimeline;
class KVPresentationDocument;

class KVAppTimelineToolbar : public QWidget {
public:
    // The timeline is made with the pane, attached to the document's presentation (none without).
    explicit KVAppTimelineToolbar(KVPresentationDocument* document, QWidget* parent = nullptr);
    ~KVAppTimelineToolbar() override;
    KVAppTimelineToolbar(const KVAppTimelineToolbar&) = delete;
    KVAppTimelineToolbar& operator=(const KVAppTimelineToolbar&) = delete;

    KVAppTimeline& GetTimeline() { return *m_timeline; }
    // Room for the ruler and a few rows when the frame first docks the pane.
    QSize sizeHint() const override { return {600, 190}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KVAppTimeline* m_timeline;  // a child window, owned by this one
};
