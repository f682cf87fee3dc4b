// The sample theme file's theme and starting presentation on a presentation player, for the
// export tests: undo bound, the program's string table, a small stage.
#pragma once

#include <memory>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoStack.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace kvtest {

class ExportTour {
public:
    // Loads the theme, its presentation asset and its starting presentation; the stage gets
    // the size in pixels (small, so that drawing every stop stays quick).
    ExportTour(int32_t stageWidth, int32_t stageHeight);
    ~ExportTour();
    ExportTour(const ExportTour&) = delete;
    ExportTour& operator=(const ExportTour&) = delete;

    bool IsLoaded() const { return m_loaded; }
    KVOAssetTheme& Theme() { return *m_theme; }
    KVOPresentation& Presentation() { return *m_presentation; }
    KVPresentationRenderer& Player() { return *m_player; }
    // The theme's title actor enters at the stop; false when it could not be added.
    bool AddTitleActor(KVPresentationPlaybackPoint* stop);
    // The title actor on the first layout itself, so that the playback shows the layout's own stop.
    bool AddLayoutTitle();
    // Adds a point after the first stop with the title actor entering there; its stop.
    KVPresentationPlaybackPoint* AddTitleStop();
    // The stops of the playback tree, counted through next links and child chains.
    int CountStops() const;

private:
    KVOAsset* TitleElement();

    KVUndoStack m_undoStack;
    KVUndoStack m_redoStack;
    uint32_t m_stamp = 0;
    KVRef<KVOAssetTheme> m_theme;
    KVRef<KVOAssetPresentation> m_asset;
    KVRef<KVOPresentation> m_presentation;
    std::unique_ptr<KVPresentationRenderer> m_player;
    bool m_loaded = false;
};

} // namespace kvtest
