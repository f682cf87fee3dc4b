// The one application object: start-up and shut-down, settings, the warning flags, the look, the
// clipboard formats, web links, the font-list thread and the frames of the workspaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/KVAppClipboardFormats.h"
#include "app/KVAppWebLinks.h"
#include "document/settings/KVAppData.h"
#include "panes/KVAppRecentFileList.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/VisualManager.h"

class KVAppLoadFontThread;
class KVAppMainFrame;
class KVAppSplash;
class QWidget;
namespace kvp {
class DocTemplate;
class Document;
} // namespace kvp

class KVOstrandApp : public kvp::CommandTarget {
public:
    // The clipboard commands' context menu of the edit fields.
    static constexpr uint16_t kEditContextMenu = 119;
    // What the command line asks for.
    struct CommandLine {
        std::string fileToOpen;
        bool showSplash = true;
        bool registerOnly = false;

        // "--no-splash", "--register" and one document path.
        static CommandLine Parse(const std::vector<std::string>& arguments);
    };

    KVOstrandApp();
    KVOstrandApp(const KVOstrandApp&) = delete;
    KVOstrandApp& operator=(const KVOstrandApp&) = delete;
    ~KVOstrandApp() override;

    // The running application object (the one constructed last and not yet destroyed), or null.
    static KVOstrandApp* Get();

    // Start-up; true when the program is to run its event loop.
    bool InitInstance(const std::vector<std::string>& arguments);
    // Shut-down, after the event loop or a failed start-up; safe on every partial state.
    int ExitInstance();

    // ---- settings, folders, version texts, themes and stored passwords ----
    KVAppData& GetData() { return m_data; }
    uint32_t GetSettingsInt(std::string_view entry, uint32_t defaultValue) const
    {
        return m_data.GetSettingsInt(entry, defaultValue);
    }
    void WriteSettingsInt(std::string_view entry, uint32_t value) { m_data.WriteSettingsInt(entry, value); }
    KVString GetSectionString(std::string_view section, std::string_view entry) const
    {
        return m_data.GetSectionString(section, entry);
    }
    void WriteSectionString(std::string_view section, std::string_view entry, const KVString& value)
    {
        m_data.WriteSectionString(section, entry, value);
    }
    const KVAppVersion& GetVersion() const { return m_data.GetVersion(); }
    const KVAppFolders& GetFolders() const { return m_data.GetFolders(); }
    void SetFolders(const KVAppFolders& folders) { m_data.GetFolders() = folders; }
    const KVThemeCatalog& GetThemeCatalog() const { return m_data.GetThemeCatalog(); }
    // Fills the theme catalogue from the files below the folder; damaged ones are reported.
    void ScanThemeFolder(const std::filesystem::path& themesFolder);
    // Loads the user's key of stored passwords (made when the first password is stored).
    void ImportPasswordKey();

    // ---- optional messages ----
    uint32_t* GetWarningFlags() { return &m_warningFlags; }
    uint32_t* GetWarningAnswerFlags() { return &m_warningAnswerFlags; }
    void SaveWarningFlags();

    // ---- look ----
    uint32_t GetApplicationLook() const { return m_look; }
    void SetApplicationLook(uint32_t look) { m_look = look; }
    kvp::VisualManagerHolder& GetLooks() { return m_looks; }
    bool& GetBackgroundPictureSwitch() { return m_backgroundPicture; }

    // ---- services ----
    const KVAppClipboardFormatIds& GetClipboardFormatIds() const { return m_formatIds; }
    kvp::ClipboardFormats& GetClipboardFormats() { return m_formats; }
    KVAppWebLinks GetWebLinks() const { return KVAppWebLinks(GetFolders().webLinksFile, GetFolders().tutorials); }
    uint8_t GetInsertKeyState() const { return m_insertKeyState; }

    // ---- font-list thread ----
    void StartFontListThread();
    KVAppLoadFontThread* GetFontListThread() { return m_fontThread.get(); }

    // ---- frames and documents ----
    QWidget* GetMainWindow() const { return m_mainWindow; }
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    KVAppMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    bool IsStartupComplete() const { return m_startupComplete; }
    uint32_t GetDocumentFlags() const { return m_documentFlags; }
    void SetDocumentFlags(uint32_t flags) { m_documentFlags = flags; }
    // The document frame, the start page and the two web frames, set by their owners when they
    // exist; null until then.
    QWidget* GetDocumentFrame() const { return m_documentFrame; }
    void SetDocumentFrame(QWidget* frame) { m_documentFrame = frame; }
    QWidget* GetFileSelectionFrame() const { return m_fileSelectionFrame; }
    // The recently used tours the start page shows; a path opened goes first.
    KVAppRecentFileList& GetRecentFileList() { return m_recentFiles; }
    void AddToRecentFileList(const std::string& path);
    QWidget* GetWebResourcesFrame() const { return m_webResourcesFrame; }
    QWidget* GetWebHelpFrame() const { return m_webHelpFrame; }
    // The document template, once the document classes register one.
    void SetDocTemplate(std::unique_ptr<kvp::DocTemplate> docTemplate);
    kvp::DocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }

    // Opens a document, or switches to "Authoring" when it is already open (then null). A theme
    // file makes a new tour on that theme in place of the open tour.
    kvp::Document* OpenDocumentFile(const std::string& path);
    kvp::Document* FindOpenDocument(const std::string& path) const;
    // Closes every document, asking to save modified ones; false when the user cancelled.
    bool CloseAllDocuments();
    // Opens a tour (a new one for an empty path) in place of the open ones: those are offered for
    // saving first and closed only once the new one stands, so a tour that fails to open leaves
    // the open one as it was. Null on cancel or failure, and when the path is already open (which
    // is then shown); `cancelled` tells a Cancel at the save prompt from a failure.
    kvp::Document* ReplaceDocumentsWith(const std::string& path, bool* cancelled = nullptr);
    // While a tour loads in place of the open one, its failure messages wait until the open tour
    // is shown again; true when the message was kept for then.
    bool DeferOpenMessage(const std::string& text, uint32_t iconWord);

    void OnUpdateSwitchWorkspace(kvp::CommandUI& state);

    // Before the frame's state is loaded: the context menus known by name ("Edit": menu 119).
    void PreLoadState();
    // The menu resource registered under a name; 0 when none is.
    uint16_t GetContextMenu(const std::string& name) const;
    void OnAppAbout();

private:
    // The variation a tour was saved with becomes the one edited and played.
    static void MakeSavedVariationCurrent(kvp::Document* document);
    // A new tour on the theme of a theme file; the open tour is offered for saving and closed
    // first, and stays as it was when the theme cannot be read or the user cancels.
    kvp::Document* OpenThemeFile(const std::string& path);
    void InitializePlayerResources();
    void CreateWebFrames();
    void CreateStartPage();
    void RegisterCommands();

    KVAppData m_data;
    uint32_t m_look;
    bool m_backgroundPicture = true;
    kvp::VisualManagerHolder m_looks;
    uint32_t m_warningFlags = 0xFFFFFFFF;
    uint32_t m_warningAnswerFlags = 0;
    uint32_t m_documentFlags = 0;
    struct DeferredMessage {
        std::string text;
        uint32_t iconWord = 0;
    };
    // Set while a replacing tour loads; the messages it kept.
    std::optional<std::vector<DeferredMessage>> m_deferredOpenMessages;
    uint8_t m_insertKeyState = 0;
    bool m_startupComplete = false;
    bool m_warningFlagsRead = false;
    kvp::ClipboardFormats m_formats;
    KVAppClipboardFormatIds m_formatIds;
    CommandLine m_commandLine;

    std::unique_ptr<kvp::DocTemplate> m_docTemplate;
    std::unique_ptr<KVAppMainFrame> m_mainFrame;
    std::unique_ptr<KVAppLoadFontThread> m_fontThread;
    QWidget* m_mainWindow = nullptr;
    std::map<std::string, uint16_t> m_contextMenus;
    QWidget* m_documentFrame = nullptr;
    QWidget* m_fileSelectionFrame = nullptr;
    KVAppRecentFileList m_recentFiles;
    bool m_recentFilesRead = false;
    QWidget* m_webResourcesFrame = nullptr;
    QWidget* m_webHelpFrame = nullptr;
    KVOstrandApp* m_previous;
};
