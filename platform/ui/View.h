// A view of a document: a widget whose commands go on to its document.
#pragma once

#include <QWidget>

#include "platform/ui/CommandTarget.h"

namespace kvp {

class Document;

class View : public QWidget, public CommandTarget {
public:
    explicit View(Document* document, QWidget* parent = nullptr);
    ~View() override;

    Document* GetDocument() const { return m_document; }
    // The document is going: the view forgets it.
    void DetachDocument() { m_document = nullptr; }

    std::vector<CommandTarget*> RouteTargets() override;

private:
    Document* m_document;
};

} // namespace kvp
