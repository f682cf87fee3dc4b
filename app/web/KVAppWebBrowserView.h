// The view of the web frames: an embedded browser with back, forward and the clipboard commands,
// that shows the local error page when a server answers with an error status.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ui/CommandTarget.h"

namespace kvp {
class WebBrowser;
}

class KVAppWebBrowserView : public QWidget, public kvp::CommandTarget {
public:
    static constexpr uint32_t kNavigateBack = 33622;
    static constexpr uint32_t kNavigateForward = 33624;

    // `documentsFolder` holds the local pages ("HTML/NavigationError.html").
    explicit KVAppWebBrowserView(std::filesystem::path documentsFolder, QWidget* parent = nullptr);
    ~KVAppWebBrowserView() override;

    // Loads the address ("" does nothing); `bypassCache` asks the server again.
    void Navigate(const std::string& address, bool bypassCache = false);
    // The address last asked for.
    std::string GetRequestedAddress() const;
    kvp::WebBrowser& GetBrowser() { return *m_browser; }

    bool IsBackAvailable() const;
    bool IsForwardAvailable() const;

    // A local page of the documents folder as a file address ("file:///…/HTML/name").
    static std::string LocalPage(const std::filesystem::path& documentsFolder, const char* name);
    // The page a server's status leads to: the local error page above 400, else nothing ("").
    static std::string ErrorPageFor(const std::filesystem::path& documentsFolder, int status);

protected:
    const std::filesystem::path& GetDocumentsFolder() const { return m_documents; }

private:
    std::filesystem::path m_documents;
    kvp::WebBrowser* m_browser;
};
