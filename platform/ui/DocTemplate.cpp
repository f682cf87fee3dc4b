// Document creation and the list of open documents.
#include "platform/ui/DocTemplate.h"

#include <algorithm>

#include "platform/ui/Document.h"
#include "platform/ui/View.h"

namespace kvp {

DocTemplate::DocTemplate(DocumentFactory makeDocument, ViewFactory makeView, FileCheck checkFile)
    : m_makeDocument(std::move(makeDocument)), m_makeView(std::move(makeView)), m_checkFile(std::move(checkFile))
{
}

std::optional<std::string> DocTemplate::CheckFile(const std::string& path) const
{
    if (!m_checkFile)
        return std::nullopt;
    return m_checkFile(path);
}

DocTemplate::~DocTemplate()
{
    CloseAllDocuments();
}

Document* DocTemplate::OpenDocumentFile(const std::string& path)
{
    if (!m_makeDocument)
        return nullptr;
    std::unique_ptr<Document> document = m_makeDocument();
    if (!document)
        return nullptr;
    const bool opened = path.empty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!opened)
        return nullptr;
    Document* kept = document.get();
    m_documents.push_back(std::move(document));
    if (m_makeView)
        m_makeView(*kept);
    return kept;
}

Document* DocTemplate::MatchDocument(const std::string& path) const
{
    for (const auto& document : m_documents)
        if (!path.empty() && document->GetPathName() == path)
            return document.get();
    return nullptr;
}

void DocTemplate::CloseDocument(Document& document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [&](const std::unique_ptr<Document>& held) { return held.get() == &document; });
    if (it == m_documents.end())
        return;
    std::unique_ptr<Document> closing = std::move(*it);
    m_documents.erase(it);
    closing->OnCloseDocument();
    // Views are widgets owned by their frames; they were detached above.
}

bool DocTemplate::SaveAllModified()
{
    for (const auto& document : m_documents)
        if (!document->SaveModified())
            return false;
    return true;
}

void DocTemplate::CloseAllDocuments()
{
    while (!m_documents.empty())
        CloseDocument(*m_documents.back());
}

} // namespace kvp
