// The status bar's progress bar, drawn by the current visual manager; in marquee mode a block
// runs along the bar, moved one step by each position change.
#pragma once

#include <QWidget>

namespace kvp {
class VisualManagerHolder;
}

class KVAppProgressBar : public QWidget {
public:
    KVAppProgressBar(const kvp::VisualManagerHolder& looks, QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetPos(int position);
    int GetPos() const { return m_position; }
    void SetInfiniteMode(bool infinite) { m_infinite = infinite; update(); }
    bool IsInfiniteMode() const { return m_infinite; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const kvp::VisualManagerHolder& m_looks;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    bool m_infinite = false;
};
