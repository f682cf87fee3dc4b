// The publish commands of the document: prompt for the target, write it, report a failure.
#include "document/publish/KVPublishCommands.h"

#include <filesystem>

#include "document/publish/KVHTMLPage.h"
#include "document/publish/KVPublishHost.h"
#include "document/publish/KVPublisher.h"
#include "document/publish/KVWebPlayer.h"

namespace {

KVString ToKVString(std::u16string_view text)
{
    return KVString(text.data(), static_cast<int>(text.size()));
}

constexpr uint32_t kViewerSuffix = 504;
constexpr uint32_t kExecutableSuffix = 505;
constexpr uint32_t kMovieSuffix = 507;
constexpr uint32_t kVelquistSuffix = 550;
constexpr uint32_t kNoPlayerForProjectorMessage = 23801;
constexpr uint32_t kNoPlayerForVelquistMessage = 23802;

} // namespace

KVString MakePublishFileName(const KVString& title, const KVString& suffix)
{
    std::u16string name(title.View());
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0)
        name.resize(dot);
    const size_t separator = name.find_first_of(u":/\\");
    if (separator != std::u16string::npos)
        name.resize(separator);
    return ToKVString(name + std::u16string(suffix.View()));
}

KVPublishCommands::KVPublishCommands(KVPublisher& publisher, KVPublishHost& host, const KVString& documentTitle)
    : m_publisher(publisher), m_host(host), m_title(documentTitle)
{
}

void KVPublishCommands::OnPublishFlash()
{
    Run(kFlashDocumentType, KVString::FromTable(kMovieSuffix), Writer::flash);
}

void KVPublishCommands::OnPublishViewer()
{
    Run(kViewerDocumentType, KVString::FromTable(kViewerSuffix), Writer::viewer);
}

void KVPublishCommands::OnPublishProjector()
{
    if (RequirePlayer(kNoPlayerForProjectorMessage))
        Run(kProjectorDocumentType, KVString::FromTable(kExecutableSuffix), Writer::projector);
}

void KVPublishCommands::OnPublishVelquist()
{
    if (RequirePlayer(kNoPlayerForVelquistMessage))
        Run(kProjectorDocumentType, KVString::FromTable(kVelquistSuffix) + KVString::FromTable(kExecutableSuffix), Writer::velquist);
}

bool KVPublishCommands::RequirePlayer(uint32_t messageId)
{
    // Said before the prompt: the user should not choose a file that cannot be written.
    if (m_publisher.HasPlayerProgram())
        return true;
    m_host.ShowPublishError(KVString::FromTable(messageId));
    return false;
}

void KVPublishCommands::Run(uint32_t documentType, const KVString& suffix, Writer writer)
{
    KVString path;
    m_host.BeginWaitCursor();
    const bool chosen = m_host.PromptForPublishPath(documentType, MakePublishFileName(m_title, suffix), path);
    m_host.EndWaitCursor();
    if (!chosen)
        return;
    m_host.BeginWaitCursor();
    bool ok = false;
    switch (writer) {
    case Writer::flash:
        ok = m_publisher.WriteFlashMovie(path);
        break;
    case Writer::viewer:
        ok = m_publisher.WriteViewerFile(path);
        break;
    case Writer::projector:
        ok = m_publisher.WriteProjector(path);
        break;
    case Writer::velquist:
        m_host.ShowProgress(true, true);
        ok = m_publisher.WriteVelquistExecutable(path);
        m_host.ShowProgress(false, false);
        break;
    }
    m_host.EndWaitCursor();
    if (!ok) {
        m_host.ShowPublishError(m_publisher.GetLastError());
        return;
    }
    m_host.ShowPublishDone(DescribePublished(path, writer));
}

KVString KVPublishCommands::DescribePublished(const KVString& path, Writer writer)
{
    KVString text;
    switch (writer) {
    case Writer::flash: {
        const KVHTMLPageNames page = GetHTMLPageNames(path);
        const std::filesystem::path folder = std::filesystem::path(page.pagePath.ToUtf8()).parent_path();
        const bool withPlayer = HasWebPlayer(folder / kWebPlayerFolderName);
        text.Format(u"The movie \"%s\" and its web page \"%s\" were written%s.\n\nThe page plays the tour when "
                    u"a web server serves it: put %s together on a web site. Opened as a file on this computer, "
                    u"the page says how to watch it.",
                    path.GetString(), page.pagePath.GetString(),
                    withPlayer ? u", with the web player in the folder \"webplayer\" beside them" : u"",
                    withPlayer ? u"the page, the movie and the folder" : u"the page and the movie");
        break;
    }
    case Writer::viewer:
        text.Format(u"The viewer file \"%s\" was written.", path.GetString());
        break;
    case Writer::projector:
        text.Format(u"The projector \"%s\" was written.", path.GetString());
        break;
    case Writer::velquist:
        text.Format(u"The self-running program \"%s\" was written.", path.GetString());
        break;
    }
    return text;
}
