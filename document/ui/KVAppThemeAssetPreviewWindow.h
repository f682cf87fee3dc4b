// The preview of a theme asset: the asset plays on its own on a stage of the theme's default
// aspect; an asset whose media is still being converted shows its picture veiled by a progress
// bar until the conversion ends, and an asset that cannot be shown says so.
#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/WindowTimers.h"

class KVOAsset;
class KVOAssetSource;
class KVOAssetTheme;
class KVPresentationRenderer;
class KVAppIntegratedToolBar;
class KVRenderActionDisplayObject;
class KVRenderActionMovieClip;

class KVAppThemeAssetPreviewWindow : public QWidget, public kvp::CommandTarget {
public:
    static constexpr uint32_t kFrameTimer = 100;
    // One shot: the actor comes back this long after its remove action ended.
    static constexpr uint32_t kReplaceTimer = 101;
    static constexpr uint32_t kReplaceDelay = 2000;
    // State bits.
    static constexpr uint32_t kDragging = 0x1;
    static constexpr uint32_t kRunning = 0x2;
    static constexpr uint32_t kPressedOnObject = 0x4;
    static constexpr uint32_t kActionRunning = 0x8;
    // Commands of the pane's toolbar.
    static constexpr uint32_t kPreviewAddActor = 33261;
    static constexpr uint32_t kPreviewRemoveActor = 33262;
    static constexpr uint32_t kPreviewExchange = 33266;
    static constexpr uint32_t kPreviewAddContent = 33708;
    static constexpr uint32_t kPreviewNextCustomAction = 33709;
    static constexpr uint32_t kToggleSound = 33272;
    static constexpr uint32_t kClearPreview = 33315;
    static constexpr uint32_t kImportMediaAsset = 33665;
    // The folder of the palette item that imported media go to (null: none chosen).
    using ImportTarget = std::function<KVOAsset*()>;
    // Opacity of the progress bar over the part still to come.
    static constexpr int kVeilAlpha = 192;

    explicit KVAppThemeAssetPreviewWindow(QWidget* parent = nullptr);
    ~KVAppThemeAssetPreviewWindow() override;

    // Previews that theme's assets (null: none; the renderer goes).
    void SetAsset(KVOAssetTheme* theme);
    // Shows that asset (null: nothing); false when it is already shown.
    bool RebuildPreview(KVOAsset* asset);
    // The shown asset's conversion progressed; safe from the conversion worker's thread.
    void OnSourceProgress(int32_t percent);
    void ToggleSound();

    // ---- actor actions ----
    uint32_t GetState() const { return m_state; }
    // Runs the shown actor's sequence action of that name; false when it has none.
    bool RunSequenceAction(const KVString& name);
    // Places the shown asset again (its add action runs unless skipped).
    void ReplaceActor(bool skipAddAction);
    // Offers the design element's next custom action (wrapping round) on the toolbar.
    void NextCustomAction();
    KVOAsset* GetCurrentCustomAction() const { return m_customAction; }
    // Whether the shown actor has a script function of that name.
    bool HasActorFunction(const KVString& name) const;
    void SetToolBar(KVAppIntegratedToolBar* toolBar) { m_toolBar = toolBar; }
    void SetImportTarget(ImportTarget target) { m_importTarget = std::move(target); }
    bool HasImportTarget() const { return static_cast<bool>(m_importTarget); }
    // The timer messages (also run by tests at their own pace).
    void OnTimer(uint32_t id);

    KVOAsset* GetShownAsset() const { return m_asset; }
    KVOAssetTheme* GetTheme() const { return m_theme.get(); }
    KVRenderActionDisplayObject* GetShownClip() const { return m_clip; }
    KVPresentationRenderer* GetRenderer() const { return m_renderer.get(); }
    int32_t GetImportProgress() const { return m_progress.load(); }
    // The text shown for an asset that could not be placed; empty otherwise.
    const KVString& GetFailure() const { return m_failure; }

    // The drawn size of a picture of w x h in a client of cw x ch, proportions kept.
    static QSize FitPicture(int cw, int ch, int w, int h);
    // Veils the columns right of the done part (from percent x width / 100 + 1 on) with the bar.
    static void PaintProgressVeil(QImage& target, const QImage& bar, int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KVRenderActionDisplayObject* PlaceAsset(KVOAsset* asset, bool skipAddAction = true);
    void StartFrameTimer(bool run);
    void AttachObserver(KVOAssetSource* source);
    void DetachObserver();
    void ProgressOnUiThread(int32_t percent);
    QImage ProgressBarImage(int percent) const;
    void RegisterCommands();
    KVRenderActionMovieClip* ShownActor() const;
    void OnSequenceFinished(const KVString& action);
    bool CanRunAction(const char16_t* name) const;

    struct Relay;
    std::shared_ptr<Relay> m_relay;
    KVRef<KVOAssetTheme> m_theme;
    std::unique_ptr<KVPresentationRenderer> m_renderer;
    KVOAsset* m_asset = nullptr;
    KVOAssetSource* m_observed = nullptr;
    KVRenderActionDisplayObject* m_clip = nullptr;
    std::atomic<int32_t> m_progress{100};
    KVString m_failure;
    uint32_t m_state = 0;
    double m_actorX = 0;
    double m_actorY = 0;
    KVOAsset* m_designElement = nullptr;
    KVOAsset* m_customAction = nullptr;
    int m_customCursor = -1;
    KVAppIntegratedToolBar* m_toolBar = nullptr;
    ImportTarget m_importTarget;
    kvp::WindowTimers m_timers;
};
