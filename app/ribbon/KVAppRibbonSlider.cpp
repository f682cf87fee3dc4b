// Ribbon sliders: the hosted slider window, its position and the held thumb.
#include "app/ribbon/KVAppRibbonSlider.h"

#include <QSlider>

KVAppRibbonSlider::KVAppRibbonSlider(uint32_t commandId, int width)
    : KVAppRibbonElement(Kind::Slider, commandId, QString()), m_width(width)
{
}

KVAppRibbonSlider::~KVAppRibbonSlider()
{
    delete m_slider.data();
}

void KVAppRibbonSlider::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_minimum, m_maximum);
    if (m_slider) {
        m_setting = true;
        m_slider->setRange(m_minimum, m_maximum);
        m_setting = false;
    }
}

void KVAppRibbonSlider::SetPos(int position)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
    if (m_slider) {
        m_setting = true;
        m_slider->setValue(m_position);
        m_setting = false;
    }
}

QSize KVAppRibbonSlider::GetSize(Form, const QFontMetrics&, const KVAppRibbonMetrics& metrics) const
{
    return {m_width + 4, metrics.RowHeight()};
}

void KVAppRibbonSlider::SetRect(const QRect& rect)
{
    KVAppRibbonElement::SetRect(rect);
    if (!m_slider)
        return;
    if (rect.isEmpty()) {
        m_slider->hide();
        return;
    }
    m_slider->setGeometry(rect.adjusted(2, 0, -2, 0));
    m_slider->show();
}

void KVAppRibbonSlider::CreateWindows(QWidget& bar)
{
    if (m_slider)
        return;
    auto* slider = new QSlider(Qt::Horizontal, &bar);
    slider->setObjectName(QStringLiteral("RibbonSlider%1").arg(m_commandId));
    slider->setRange(m_minimum, m_maximum);
    slider->setValue(m_position);
    QObject::connect(slider, &QSlider::valueChanged, slider, [this](int value) {
        m_position = value;
        if (!m_setting)
            SendCommand();
    });
    QObject::connect(slider, &QSlider::sliderPressed, slider, [this] { m_held = true; });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this] {
        // The last command of a drag, with the thumb let go: the handler closes its group.
        m_held = false;
        SendCommand();
    });
    m_slider = slider;
    SetRect(m_rect);
}

void KVAppRibbonSlider::OnStateChanged()
{
    if (m_slider)
        m_slider->setEnabled(IsEnabled());
}

QSlider* KVAppRibbonSlider::GetSliderWindow() const
{
    return m_slider;
}
