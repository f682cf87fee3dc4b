// A ribbon slider: sends its command as the position changes and reports while its thumb is
// held, so that the handler makes one undo group of one drag.
#pragma once

#include <QPointer>

#include "app/ribbon/KVAppRibbonElement.h"

class QSlider;

class KVAppRibbonSlider : public KVAppRibbonElement {
public:
    KVAppRibbonSlider(uint32_t commandId, int width);
    ~KVAppRibbonSlider() override;

    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return m_minimum; }
    int GetRangeMax() const { return m_maximum; }
    // Sets the position without sending the command.
    void SetPos(int position);
    int GetPos() const { return m_position; }
    // True between pressing and releasing the thumb; the command sent on release sees false.
    bool IsThumbHeld() const { return m_held; }
    QSlider* GetSliderWindow() const;

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    bool AlignsByColumn() const override { return false; }
    void SetRect(const QRect& rect) override;
    void Draw(QPainter&, const KVAppRibbonBar&) const override {}
    void OnClick(const QPoint&) override {}
    void CreateWindows(QWidget& bar) override;
    void OnStateChanged() override;

private:
    int m_width;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    bool m_held = false;
    bool m_setting = false;
    QPointer<QSlider> m_slider;
};
