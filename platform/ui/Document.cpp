// The document base: modified flag, save prompt, views.
#include "platform/ui/Document.h"

#include <algorithm>
#include <filesystem>

#include "platform/ui/StandardMessageBox.h"
#include "platform/ui/View.h"

namespace kvp {

Document::~Document()
{
    for (View* view : m_views)
        view->DetachDocument();
}

void Document::SetPathName(const std::string& path)
{
    m_path = path;
    m_title = std::filesystem::path(path).filename().string();
}

bool Document::OnNewDocument()
{
    m_modified = false;
    return true;
}

bool Document::OnOpenDocument(const std::string& path)
{
    SetPathName(path);
    m_modified = false;
    return true;
}

bool Document::OnSaveDocument(const std::string& path)
{
    m_modified = false;
    return true;
}

void Document::OnCloseDocument()
{
    const std::vector<View*> views = m_views;
    for (View* view : views)
        view->DetachDocument();
    m_views.clear();
}

bool Document::SaveModified()
{
    if (!m_modified)
        return true;
    const std::string name = m_title.empty() ? std::string("Untitled") : m_title;
    switch (ShowMessageBox(m_promptParent, "Save changes to " + name + "?", "Ostrand Walk",
                           MessageButtons::YesNoCancel, MessageIcon::Warning)) {
    case kIdYes: return DoFileSave();
    case kIdNo: return true;
    default: return false;
    }
}

bool Document::DoFileSave()
{
    if (m_path.empty())
        return false;
    if (!OnSaveDocument(m_path))
        return false;
    m_modified = false;
    return true;
}

void Document::AddView(View& view)
{
    if (std::find(m_views.begin(), m_views.end(), &view) == m_views.end())
        m_views.push_back(&view);
}

void Document::RemoveView(View& view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), &view), m_views.end());
}

} // namespace kvp
