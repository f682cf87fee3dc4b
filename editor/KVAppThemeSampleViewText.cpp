// The stage view's link to the edited text's format state: redraw of the edited text, the
// point-size warning and the theme's fonts.
#include "assets/theme/KVOAssetTheme.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageThemeFonts.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {
constexpr uint32_t kPointSizeWarning = 22061;
constexpr uint32_t kPointSizeWarningBit = 0x400;
} // namespace

void KVAppThemeSampleView::ConnectTextFormatState()
{
    KVStageTextFormatState::Hooks hooks;
    hooks.invalidate = [this] {
        // The stage renderer's immediate tick at time 0; only the changed rectangle repaints.
        KVPresentationRenderer* renderer = GetRenderer();
        if (!renderer || (m_flags & kPlaying))
            return;
        DrawOnce();
        update();
    };
    hooks.pointSizeWarning = [this](int32_t) { m_frame->ShowWarning(kPointSizeWarning, kPointSizeWarningBit); };
    hooks.themeFont = [this](const KVString& family, const KVFont& face) -> KVRenderFontDef* {
        KVOAssetTheme* theme = m_document.GetTheme();
        return theme ? FindOrAddThemeFont(*theme, family, face) : nullptr;
    };
    m_textFormat.SetHooks(std::move(hooks));
}
