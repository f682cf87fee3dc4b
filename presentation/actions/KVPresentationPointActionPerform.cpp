// A point action carried out again on a live stage once its contents changed.
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

bool KVPresentationPointAction::Perform(KVPresentationRenderer* renderer, const KVPresentationPointAction* designated,
                                        bool preview, bool stateFlag)
{
    // The state flag travels with the preview road as on entering a stop; nothing reads it yet.
    (void)stateFlag;
    KVPresentation* presentation = renderer ? renderer->GetPresentation() : nullptr;
    if (!presentation)
        return false;
    PrepareVariables(&renderer->GetRuntime(), designated, preview);
    KVPresentationPlayback(*presentation, *renderer).RepeatAction(this, true);
    return true;
}
