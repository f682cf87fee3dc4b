// The tour's tab view: holds the five workspace views of a tour, shows the one of the document's
// mode, fits the stage into the visible area and carries the auto-save timer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/geometry/KVRect.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowTimers.h"

class KVAppThemeDoc;

class KVAppThemeView : public kvp::View {
public:
    enum Tab { kStageTab, kThemeSelectionTab, kPublishTab, kSharingTab, kListingTab, kTabCount };
    static constexpr uint32_t kAutoSaveTimer = 100;
    // Space kept free around the views, and the band under the stage without a layout stop.
    static constexpr int kInset = 6;
    static constexpr int kLowerBand = 50;

    // Makes the view of one tab; null leaves the tab with an empty view.
    using ViewFactory = std::function<QWidget*(KVAppThemeDoc& document, QWidget* parent)>;
    using ViewFactories = std::array<ViewFactory, kTabCount>;

    // What the stage fit works from: the stage size, the full area under the (hidden) tab strip,
    // the height of the stage view's layout selector bar and the layout-stop flag.
    struct StageFitInput {
        int stageWidth = 0;
        int stageHeight = 0;
        int fullWidth = 0;
        int fullHeight = 0;
        int barHeight = 0;
        bool layoutStop = false;
    };
    // The stage rectangle in the stage view's coordinates; nothing for an empty stage.
    static std::optional<KVRect> FitStage(const StageFitInput& input);

    KVAppThemeView(KVAppThemeDoc& document, const ViewFactories& factories, QWidget* parent = nullptr);
    ~KVAppThemeView() override;

    QWidget* GetTabView(Tab tab) const { return m_views[static_cast<size_t>(tab)]; }
    int GetActiveTab() const { return m_activeTab; }
    void ShowTab(Tab tab);
    bool IsReady() const { return m_ready; }

    void LayoutViews();
    void ArmAutoSaveTimer();
    void KillAutoSaveTimer() { m_timers.KillTimer(kAutoSaveTimer); }
    bool IsAutoSaveTimerRunning() const { return m_timers.IsRunning(kAutoSaveTimer); }
    uint32_t GetArmedInterval() const { return m_armedInterval; }
    void OnTimer(uint32_t id);
    void OnInitialUpdate();
    // The height of the stage view's layout selector bar at the last layout (0 while hidden).
    int GetLayoutBarHeight() const { return m_barHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KVAppThemeDoc& m_theme;
    std::array<QWidget*, kTabCount> m_views{};
    int m_activeTab = kListingTab;
    int m_barHeight = 0;
    uint32_t m_armedInterval = 0;
    bool m_ready = false;
    kvp::WindowTimers m_timers;
};
