// The start page: the recent tours as a grid of file buttons, filled column by column and
// centred, with "New Tour" and "Open Tour" along the bottom. Files that cannot be read leave
// the recent-file list.
#pragma once

#include <vector>

#include "panes/KVAppStartPageView.h"

class KVAppButton;
class KVAppRecentFileButton;

class KVAppRecentFileView : public KVAppStartPageView {
public:
    static constexpr int kButtonWidth = 254;
    static constexpr int kButtonHeight = 220;
    static constexpr int kGap = 6;
    static constexpr int kRowStep = 226;
    static constexpr int kBottomBand = 80;
    static constexpr int kBottomButtonHeight = 60;
    static constexpr int kFirstButtonId = 200;

    // Where the file buttons go in a client area.
    struct Grid {
        int rowsPerColumn = 0;
        int columns = 0;
        int buttonWidth = kButtonWidth;
        int buttonHeight = kButtonHeight;
        int columnStep = kButtonWidth + kGap;
        int rowStep = kRowStep;
        int left = 0;
    };
    static Grid ComputeGrid(int clientWidth, int clientHeight, int topMargin, int entries);

    explicit KVAppRecentFileView(QWidget* parent = nullptr);
    ~KVAppRecentFileView() override;

    void LayoutButtons() override;
    void StopPreviews() override;

    int GetEntryCount() const { return m_entries; }
    size_t GetButtonCount() const { return m_buttons.size(); }
    KVAppRecentFileButton* GetButton(size_t index) const { return m_buttons[index]; }
    KVAppButton* GetNewTourButton() const { return m_newTour; }
    KVAppButton* GetOpenTourButton() const { return m_openTour; }
    const Grid& GetGrid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // False when an unreadable entry was removed from the list.
    bool UpdateButtons();
    void PositionButtons();
    KVAppButton* MakeBottomButton(uint32_t textId, uint32_t id);

    std::vector<KVAppRecentFileButton*> m_buttons;
    int m_entries = 0;
    int m_topMargin = 0;
    Grid m_grid;
    KVAppButton* m_newTour = nullptr;
    KVAppButton* m_openTour = nullptr;
};
