// The main frame's classic menu bar: flat, without gripper or borders, on the bar background of
// the look in use.
#pragma once

#include <QMenuBar>

namespace kvp {
class VisualManagerHolder;
}

class CKVAppMenuBar : public QMenuBar {
public:
    // Without looks the bar keeps the toolkit's own background.
    explicit CKVAppMenuBar(QWidget* parent = nullptr, const kvp::VisualManagerHolder* looks = nullptr);

    // The menu titles take a colour that reads on the look's background.
    void FollowLook();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const kvp::VisualManagerHolder* m_looks;
};
