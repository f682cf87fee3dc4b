// The document template: makes documents and their views, keeps the open documents and finds
// one by its path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvp {

class Document;
class View;

class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Makes the view of a new document; it goes wherever the frame puts views.
    using ViewFactory = std::function<View*(Document& document)>;

    DocTemplate(DocumentFactory makeDocument, ViewFactory makeView);
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;
    ~DocTemplate();

    // A new document: opened from the path, or new when the path is empty. Null (and nothing
    // kept) when the document refuses.
    Document* OpenDocumentFile(const std::string& path);
    // The open document with exactly this path, or null.
    Document* MatchDocument(const std::string& path) const;
    // Closes the document (OnCloseDocument) and deletes it.
    void CloseDocument(Document& document);
    // Asks every modified document; false as soon as one says Cancel.
    bool SaveAllModified();
    void CloseAllDocuments();
    const std::vector<std::unique_ptr<Document>>& GetDocuments() const { return m_documents; }

private:
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    std::vector<std::unique_ptr<Document>> m_documents;
};

} // namespace kvp
