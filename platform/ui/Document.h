// A document of the document/view scheme: its path and title, the modified flag, the save
// prompt on closing, and its views.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/CommandTarget.h"

class QWidget;

namespace kvp {

class View;

class Document : public CommandTarget {
public:
    Document() = default;
    ~Document() override;

    const std::string& GetPathName() const { return m_path; }
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Overridables of the document's life; the defaults succeed and do nothing else.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    // Detaches the views; the template deletes the document afterwards.
    virtual void OnCloseDocument();
    // Asked before closing: false keeps the document open.
    virtual bool CanCloseFrame() { return SaveModified(); }

    // When modified, asks whether to save ("Save changes to <title>?", Yes, No, Cancel): Yes
    // saves (false when that fails), No discards, Cancel answers false.
    virtual bool SaveModified();
    // Saves under the current path; false without a path or when saving fails.
    virtual bool DoFileSave();

    const std::vector<View*>& GetViews() const { return m_views; }
    void AddView(View& view);
    void RemoveView(View& view);
    // The window message boxes are shown over.
    void SetPromptParent(QWidget* parent) { m_promptParent = parent; }

private:
    std::string m_path;
    std::string m_title;
    bool m_modified = false;
    std::vector<View*> m_views;
    QWidget* m_promptParent = nullptr;
};

} // namespace kvp
