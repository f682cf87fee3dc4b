// The menu bar.
#include "app/CKVAppMenuBar.h"

#include <QPainter>

#include "app/KVAppBarText.h"
#include "platform/ui/VisualManager.h"

CKVAppMenuBar::CKVAppMenuBar(QWidget* parent, const kvp::VisualManagerHolder* looks)
    : QMenuBar(parent), m_looks(looks)
{
    // Kept inside the frame, where its commands are updated, rather than in a desktop-wide bar.
    setNativeMenuBar(false);
    setContentsMargins(0, 0, 0, 0);
    if (m_looks) {
        // The style fills the bar and its titles with the window colour: left clear, the look's
        // background shows through.
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::transparent);
        setPalette(colours);
        FollowLook();
    }
}

void CKVAppMenuBar::FollowLook()
{
    if (!m_looks)
        return;
    FollowBarTextColor(m_looks->Get(), *this);
}

void CKVAppMenuBar::paintEvent(QPaintEvent* event)
{
    if (m_looks) {
        QPainter painter(this);
        m_looks->Get().FillBarBackground(painter, rect(), *this);
    }
    QMenuBar::paintEvent(event);
}

void CKVAppMenuBar::resizeEvent(QResizeEvent* event)
{
    QMenuBar::resizeEvent(event);
    FollowLook();
}
