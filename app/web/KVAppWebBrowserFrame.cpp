// The web frame: its view and its activation.
#include "app/web/KVAppWebBrowserFrame.h"

#include <QVBoxLayout>

#include "app/web/KVAppWebBrowserView.h"

KVAppWebBrowserFrame::KVAppWebBrowserFrame(KVAppWebSettings settings, QWidget* parent)
    : kvp::View(nullptr, parent),
      m_settings(std::move(settings)),
      m_view(new KVAppWebBrowserView(m_settings.documentsFolder, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

KVAppWebBrowserFrame::~KVAppWebBrowserFrame() = default;

std::vector<kvp::CommandTarget*> KVAppWebBrowserFrame::RouteTargets()
{
    return {m_view};
}

void KVAppWebBrowserFrame::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    OnActivate(active);
}
