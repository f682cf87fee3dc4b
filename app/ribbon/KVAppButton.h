// A button drawn like a ribbon button, with a picture and its text placed beside, under or
// centred on it; push, check-box, radio and three-state kinds; an optional drop-down menu. A
// click sends the button's command to its owner or to the frame.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>

class QMenu;

class KVAppButton : public QAbstractButton {
public:
    // Kinds by the low byte of the button style.
    enum Type { kPush = 0, kCheckBox = 2, kAutoCheckBox = 3, kRadio = 4, kThreeState = 5, kAutoThreeState = 6,
                kAutoRadio = 9 };

    KVAppButton(QWidget* parent, uint32_t id, int type);
    ~KVAppButton() override;

    // Loads the picture from the program's PNG resource; false when it is missing.
    bool LoadImage(uint32_t resourceId);
    void SetImage(const QImage& image);
    // 0, 1 checked, 2 indeterminate; only check-box, radio and three-state kinds keep it.
    int SetCheckState(int state);
    int GetCheckState() const { return m_checkState; }
    void SetMenu(std::unique_ptr<QMenu> menu);
    // Where a click goes: the owner's handler when set, else the frame's command routing.
    void SetCommandHandler(std::function<void(uint32_t id)> handler) { m_handler = std::move(handler); }

    bool noHotLook = false;
    bool textUnderImage = false;
    bool textCentredOnImage = false;
    bool transparent = false;
    bool centred = false;

    // The check state a press leaves: check boxes toggle 0 and 1 (2 stays), radio and
    // three-state buttons become checked, push buttons keep theirs.
    static int PressedState(int type, int state);
    static bool IsCheckType(int type);
    // Text and image positions within a button of that size.
    struct Placement {
        QPoint text;
        QPoint image;
    };
    Placement Place(const QSize& button, const QSize& text, const QSize& image) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    uint32_t m_id;
    int m_type;
    int m_checkState = 0;
    bool m_hover = false;
    bool m_pressed = false;
    QImage m_image;
    QImage m_hotImage;
    std::unique_ptr<QMenu> m_menu;
    std::function<void(uint32_t)> m_handler;
};
