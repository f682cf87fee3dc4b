// The main frame's status bar: the hidden Cancel button, the act and scene panes, a spare pane,
// and while a progress display is shown the progress bar and its text. Elements are found by id.
#pragma once

#include <QStatusBar>
#include <cstdint>
#include <functional>
#include <map>

namespace kvp {
class VisualManagerHolder;
}
class QLabel;
class QPushButton;
class KVAppProgressBar;

class KVAppStatusBar : public QStatusBar {
public:
    // `onCancel` runs when the Cancel button is pressed.
    KVAppStatusBar(const kvp::VisualManagerHolder& looks, std::function<void()> onCancel, QWidget* parent = nullptr);

    // The element of an id, or null.
    QWidget* FindElement(uint32_t id) const;
    QLabel* FindPane(uint32_t id) const;
    KVAppProgressBar* FindProgressBar(uint32_t id) const;
    QPushButton* GetCancelButton() const { return m_cancel; }

    // The width left after the last layout; -1 before the bar was ever laid out.
    int GetFreeWidth() const;

    // Adds a dynamic element after the main panes; removes one (false when none had the id).
    void AddDynamicElement(uint32_t id, QWidget* element);
    bool RemoveElement(uint32_t id);

    // Shows or hides one of the panes left of the permanent ones. While a message covers that
    // part of the bar, a shown pane waits for the message to go.
    void ShowPane(uint32_t id, bool show);

    // Recalculates the layout and repaints at once.
    void RecalcAndRedraw();
    // Its texts take a colour that reads on the current look's bar background.
    void FollowLook();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* AddPane(uint32_t id, const char* label, bool permanent);

    const kvp::VisualManagerHolder& m_looks;
    std::map<uint32_t, QWidget*> m_elements;  // children of the bar
    std::map<uint32_t, bool> m_panesShown;   // what ShowPane asked, for the panes a message covers
    QPushButton* m_cancel;
    bool m_laidOut = false;
};
