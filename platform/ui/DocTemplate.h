// The document template: makes documents and their views, keeps the open documents and finds
// one by its path.
#pragma once

#include <functional>
#include <memory>
#include <optional>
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

    // Says why a file cannot be one of this template's documents, before anything is closed for it.
    using FileCheck = std::function<std::optional<std::string>(const std::string& path)>;

    DocTemplate(DocumentFactory makeDocument, ViewFactory makeView, FileCheck checkFile = {});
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
    // Why the file cannot open, or nothing when it may (always, without a check).
    std::optional<std::string> CheckFile(const std::string& path) const;
    const std::vector<std::unique_ptr<Document>>& GetDocuments() const { return m_documents; }

private:
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    FileCheck m_checkFile;
    std::vector<std::unique_ptr<Document>> m_documents;
};

} // namespace kvp
