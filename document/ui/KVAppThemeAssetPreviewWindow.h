// The preview of a theme asset: the asset plays on its own on a stage of the theme's default
// aspect; an asset whose media is still being converted shows its picture veiled by a progress
// bar until the conversion ends, and an asset that cannot be shown says so.
#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "platform/ui/WindowTimers.h"

class KVOAsset;
class KVOAssetSource;
class KVOAssetTheme;
class KVPresentationRenderer;
class KVRenderActionDisplayObject;

class KVAppThemeAssetPreviewWindow : public QWidget {
public:
    static constexpr uint32_t kFrameTimer = 100;
    static constexpr uint32_t kToggleSound = 33272;
    static constexpr uint32_t kClearPreview = 33315;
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

    KVOAsset* GetShownAsset() const { return m_asset; }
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
    KVRenderActionDisplayObject* PlaceAsset(KVOAsset* asset);
    void StartFrameTimer(bool run);
    void AttachObserver(KVOAssetSource* source);
    void DetachObserver();
    void ProgressOnUiThread(int32_t percent);
    void OnTimer(uint32_t id);
    QImage ProgressBarImage(int percent) const;

    struct Relay;
    std::shared_ptr<Relay> m_relay;
    KVRef<KVOAssetTheme> m_theme;
    std::unique_ptr<KVPresentationRenderer> m_renderer;
    KVOAsset* m_asset = nullptr;
    KVOAssetSource* m_observed = nullptr;
    KVRenderActionDisplayObject* m_clip = nullptr;
    std::atomic<int32_t> m_progress{100};
    KVString m_failure;
    kvp::WindowTimers m_timers;
};
