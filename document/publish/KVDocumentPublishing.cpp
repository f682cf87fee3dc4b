// Publishing a presentation document through the publisher and the document's host.
#include "document/publish/KVDocumentPublishing.h"

#include <optional>

#include "assets/product/KVOPresentation.h"
#include "document/model/KVDocumentHost.h"
#include "document/model/KVPresentationDocument.h"
#include "document/publish/KVWebPlayer.h"
#include "swf/model/KVRenderDictionary.h"

KVPublishSource MakePublishSource(KVPresentationDocument& document)
{
    KVPublishSource source;
    source.presentation = document.GetPresentation();
    source.theme = document.GetTheme();
    source.renderer = document.GetRenderer();
    source.velquistLayout = document.GetPresentation() ? document.GetPresentation()->GetVelquistLayout() : 0;
    source.playbackArchive = [&document](KVStoredPayload& out) {
        uint32_t rawSize = 0;
        uint32_t storedSize = 0;
        std::optional<std::vector<uint8_t>> stored = document.BuildPlaybackArchive(rawSize, storedSize);
        if (!stored)
            return false;
        out.rawSize = rawSize;
        out.stored = std::move(*stored);
        return true;
    };
    source.webPlayer = InstalledWebPlayerFolder();
    return source;
}

void InstallPublishDictionaryBuilder(KVPresentationDocument& document)
{
    document.SetPublishDictionaryBuilder([](KVPresentationDocument& owner, bool withShell, bool freeSnapshots) {
        KVDocumentPublishHost host(owner);
        KVPublishSource source = MakePublishSource(owner);
        // The builder is what the document's own archive stands on: no way back to it.
        source.playbackArchive = nullptr;
        KVPublisher publisher(source, host);
        return publisher.BuildPublishDictionary(withShell, freeSnapshots);
    });
}

void KVDocumentPublishHost::ShowProgress(bool show, bool marquee)
{
    m_document.GetHost().ShowProgress(show, marquee);
}

void KVDocumentPublishHost::SetProgressText(const KVString& text)
{
    m_document.GetHost().SetProgress(0, text);
}

void KVDocumentPublishHost::FinishPendingEdit()
{
    if (m_document.GetHost().HasStageView())
        m_document.GetHost().FinishPendingEdit();
}

void KVDocumentPublishHost::RefreshStage()
{
    if (m_document.GetHost().HasStageView())
        m_document.GetHost().RefreshStage();
}

bool KVDocumentPublishHost::PromptForPublishPath(uint32_t, const KVString&, KVString&)
{
    return false;
}

void KVDocumentPublishHost::ShowPublishError(const KVString& text)
{
    m_document.GetHost().ShowMessage(text, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Exclamation);
}

void KVDocumentPublishHost::ShowPublishDone(const KVString& text)
{
    m_document.GetHost().ShowMessage(text, KVDocumentHost::Buttons::Ok, KVDocumentHost::Icon::Information);
}
