// The timeline's pane.
#include "editor/KVAppTimelineToolbar.h"

#include <QPainter>
#include <QResizeEvent>

#include "editor/KVAppTimeline.h"

KVAppTimelineToolbar::KVAppTimelineToolbar(KVPresentationDocument* document, QWidget* parent)
    : QWidget(parent), m_timeline(new KVAppTimeline(document, this))
{
    m_timeline->setGeometry(0, 0, 10, 10);
    m_timeline->SetCurrentTime(0.0);
    m_timeline->show();
}

KVAppTimelineToolbar::~KVAppTimelineToolbar() = default;

void KVAppTimelineToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_timeline->setGeometry(0, 0, event->size().width(), event->size().height());
}

void KVAppTimelineToolbar::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
}
