// The "Theme Asset" tab of a tour: the installed themes as a scrollable column of cards, the card
// of the tour's theme highlighted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/View.h"

class KVAppThemeDoc;
class KVAppThemeSelectionWindow;
class KVThemeCatalog;
class KVUniqueID;
class QScrollBar;

class KVAppThemeSelectionView : public kvp::View {
public:
    static constexpr int kTopMargin = 6;
    static constexpr int kGap = 6;
    static constexpr int kCardHeight = 250;
    static constexpr int kMaxCardWidth = 900;

    struct CardSize {
        int width = 100;
        int height = 100;
        int stepX = 106;
        int stepY = 106;
    };
    // The size of a card for a client width and a scroll-bar width.
    static CardSize ComputeCardSize(int clientWidth, int scrollBarWidth);

    // Scroll-bar codes.
    enum ScrollCode { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kOther };
    struct ScrollState {
        int position = 0;
        int contentHeight = 0;
        int clientHeight = 0;
        int stepY = 0;
    };
    // The position a scroll request leads to.
    static int ScrollTarget(const ScrollState& state, ScrollCode code, int trackPosition);
    static int MaxScroll(const ScrollState& state);

    KVAppThemeSelectionView(KVAppThemeDoc& document, const KVThemeCatalog* catalog, QWidget* parent = nullptr);
    ~KVAppThemeSelectionView() override;

    void CreateCards();
    void LayoutCards();
    void OnVScroll(ScrollCode code, int position);
    // Marks the card of that theme as current and scrolls it into view.
    void SelectTheme(const KVUniqueID& themeId);
    void EnsureCardVisible(KVAppThemeSelectionWindow* card);

    const std::vector<KVAppThemeSelectionWindow*>& GetCards() const { return m_cards; }
    const CardSize& GetCardSize() const { return m_size; }
    int GetScrollPosition() const { return m_scroll; }
    int GetContentHeight() const { return m_contentHeight; }
    QScrollBar* GetScrollBar() const { return m_scrollBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateScrollBar();
    void ScrollTo(int position);
    ScrollState State() const;

    KVAppThemeDoc& m_theme;
    const KVThemeCatalog* m_catalog;
    std::vector<KVAppThemeSelectionWindow*> m_cards;
    QScrollBar* m_scrollBar;
    QWidget* m_title;
    CardSize m_size;
    int m_contentHeight = 0;
    int m_scroll = 0;
};
