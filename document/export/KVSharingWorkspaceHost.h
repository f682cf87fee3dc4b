// What the sharing workspace needs of the document's windows: the sharing view, ribbon, stage and tabs.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVSharingWorkspaceHost {
public:
    virtual ~KVSharingWorkspaceHost() = default;

    // The sharing view exists (the document's tab view made it).
    virtual bool HasSharingView() = 0;
    // Makes the page current in the sharing view and, when the address is not empty, navigates
    // the view to it without reading from the browser cache.
    virtual void ShowSharingPage(int page, const KVString& address) = 0;
    // Hides the ribbon categories 5, 6 and 7; unless the ribbon bar is minimised or hidden, shows
    // and activates the contextual category and repaints; disables the caption's category buttons.
    virtual void EnterSharingRibbon(uint32_t contextCategory) = 0;
    // Ribbon mode 5, the sharing and print-service categories hidden, repainted, category buttons
    // enabled again.
    virtual void LeaveSharingRibbon() = 0;
    virtual void RefreshStage() = 0;
    // Pauses or plays the stage view's player and sets its playing flag; nothing without a player.
    virtual void SetStagePlaying(bool playing) = 0;
    virtual void ActivateTab(int tab) = 0;
    virtual bool IsUploadRunning() = 0;
    // The user-account record's text for a request kind.
    virtual KVString GetAccountText(int kind) = 0;
    // The optional print-service question (text 22090, warning bit 0x40000, Yes/No): its answer,
    // 6 Yes or 7 No (the remembered answer once "Don't show this message again." was ticked).
    virtual int AskPrintServiceQuestion() = 0;
};
