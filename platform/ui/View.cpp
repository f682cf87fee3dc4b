// The view base: registration with its document and command routing to it.
#include "platform/ui/View.h"

#include "platform/ui/Document.h"

namespace kvp {

View::View(Document* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    if (m_document)
        m_document->AddView(*this);
}

View::~View()
{
    if (m_document)
        m_document->RemoveView(*this);
}

std::vector<CommandTarget*> View::RouteTargets()
{
    return {m_document};
}

} // namespace kvp
