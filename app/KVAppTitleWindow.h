// A title strip painted with the title gradient of the application's look; the caption strip of
// the main frame and the theme selection use it.
#pragma once

#include <QWidget>

namespace kvp {
class VisualManagerHolder;
}

class KVAppTitleWindow : public QWidget {
public:
    KVAppTitleWindow(const kvp::VisualManagerHolder& looks, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const kvp::VisualManagerHolder& m_looks;
};
