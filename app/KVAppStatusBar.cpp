// Status bar elements and their layout.
#include "app/KVAppStatusBar.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include "app/KVAppBarText.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppProgressBar.h"
#include "app/KVAppVisualManager.h"
#include "platform/ui/ToolTip.h"

KVAppStatusBar::KVAppStatusBar(const kvp::VisualManagerHolder& looks, std::function<void()> onCancel, QWidget* parent)
    : QStatusBar(parent), m_looks(looks), m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QLatin1String(kStatusBarObjectName));
    setSizeGripEnabled(true);
    m_cancel->setFlat(true);
    kvp::SetToolTip(*m_cancel, "Cancel Operation", "");
    m_cancel->hide();
    QObject::connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    m_elements[KVAppIds::kCancelOperation] = m_cancel;
    AddPane(KVAppIds::kActPane, "Current Presentation Act", false);
    AddPane(KVAppIds::kScenePane, "Current Scene", false);
    addPermanentWidget(m_cancel);
    AddPane(KVAppIds::kSparePane, "", true);
    // The bar hides its left panes under a message; a pane shown meanwhile would be drawn under
    // the message's text, so shown panes come back only once the message goes.
    QObject::connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
        for (const auto& [id, shown] : m_panesShown)
            if (QWidget* pane = FindElement(id))
                pane->setVisible(shown && message.isEmpty());
    });
}

void KVAppStatusBar::ShowPane(uint32_t id, bool show)
{
    QWidget* pane = FindElement(id);
    if (!pane)
        return;
    m_panesShown[id] = show;
    pane->setVisible(show && currentMessage().isEmpty());
}

QLabel* KVAppStatusBar::AddPane(uint32_t id, const char* label, bool permanent)
{
    auto* pane = new QLabel(this);
    pane->setAccessibleName(QString::fromUtf8(label));
    pane->setMinimumWidth(permanent ? 0 : 60);
    if (permanent)
        addPermanentWidget(pane);
    else
        addWidget(pane);
    m_elements[id] = pane;
    return pane;
}

QWidget* KVAppStatusBar::FindElement(uint32_t id) const
{
    auto it = m_elements.find(id);
    return it == m_elements.end() ? nullptr : it->second;
}

QLabel* KVAppStatusBar::FindPane(uint32_t id) const
{
    return dynamic_cast<QLabel*>(FindElement(id));
}

KVAppProgressBar* KVAppStatusBar::FindProgressBar(uint32_t id) const
{
    return dynamic_cast<KVAppProgressBar*>(FindElement(id));
}

int KVAppStatusBar::GetFreeWidth() const
{
    if (!m_laidOut)
        return -1;
    int used = 0;
    for (const auto& [id, element] : m_elements)
        if (element->isVisible())
            used += element->width() + (layout() ? layout()->spacing() : 0);
    return std::max(width() - used - 20, 0);  // the size grip
}

void KVAppStatusBar::AddDynamicElement(uint32_t id, QWidget* element)
{
    RemoveElement(id);
    element->setParent(this);
    addWidget(element);
    element->show();
    m_elements[id] = element;
}

bool KVAppStatusBar::RemoveElement(uint32_t id)
{
    auto it = m_elements.find(id);
    if (it == m_elements.end())
        return false;
    QWidget* element = it->second;
    m_elements.erase(it);
    removeWidget(element);
    delete element;
    return true;
}

void KVAppStatusBar::RecalcAndRedraw()
{
    if (layout())
        layout()->activate();
    repaint();
}

void KVAppStatusBar::FollowLook()
{
    FollowBarTextColor(m_looks.Get(), *this);
}

void KVAppStatusBar::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        m_looks.Get().FillBarBackground(painter, rect(), *this);
    }
    QStatusBar::paintEvent(event);
}

void KVAppStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    m_laidOut = true;
}
