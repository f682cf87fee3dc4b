// Ribbon date-time elements: sizes, the picker windows and their changes.
#include "app/ribbon/KVAppRibbonDateTime.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "app/ribbon/KVAppRibbonBar.h"

namespace {
// Closing the calendar pop-up applies a change made while it was open.
class CalendarWatcher : public QObject {
public:
    CalendarWatcher(KVAppRibbonDateTime& element, QObject* owner) : QObject(owner), m_element(element) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_element.OnCalendarClosed();
        return QObject::eventFilter(watched, event);
    }

private:
    KVAppRibbonDateTime& m_element;
};
} // namespace

KVAppRibbonDateTime::KVAppRibbonDateTime(uint32_t commandId, int mode, const QString& label)
    : KVAppRibbonElement(Kind::DateTime, commandId, label), m_mode(mode), m_value(QDateTime::currentDateTimeUtc())
{
}

KVAppRibbonDateTime::~KVAppRibbonDateTime()
{
    delete m_date.data();
    delete m_time.data();
}

QDateTimeEdit* KVAppRibbonDateTime::GetDatePicker() const
{
    return m_date;
}

QDateTimeEdit* KVAppRibbonDateTime::GetTimePicker() const
{
    return m_time;
}

int KVAppRibbonDateTime::PickerWidth(int smallImageHeight, int averageCharWidth)
{
    const int row = smallImageHeight + 6;
    return (3 * row) / 2 + 11 * averageCharWidth;
}

int KVAppRibbonDateTime::GetPickerAreaWidth(const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    const int width = PickerWidth(metrics.smallImage, font.averageCharWidth());
    return m_mode == kDateAndTime ? 2 * width + kPickerGap : width;
}

QSize KVAppRibbonDateTime::GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    const int row = metrics.smallImage + 6;
    int text = font.height();
    text += text % 2;
    int height = std::max(text, row - 2 * kMargin) + 2 * kMargin;
    int label = 0;
    if (m_smallImage >= 0)
        label += metrics.smallImage + 2 * kMargin;
    if (form != Form::Compact && !m_text.isEmpty()) {
        label += font.horizontalAdvance(m_text) + 2 * kMargin;
        height = std::max(height, font.height());
    }
    return {label + GetPickerAreaWidth(font, metrics), height};
}

void KVAppRibbonDateTime::SetTime(const QDateTime& value)
{
    m_value = value;
    m_setting = true;
    if (m_date)
        m_date->setDateTime(value);
    if (m_time)
        m_time->setDateTime(value);
    m_setting = false;
}

void KVAppRibbonDateTime::CreateWindows(QWidget& bar)
{
    if (m_date || m_time)
        return;
    auto make = [&](bool date) {
        auto* picker = date ? static_cast<QDateTimeEdit*>(new QDateEdit(&bar)) : new QTimeEdit(&bar);
        picker->setTimeSpec(Qt::UTC);
        picker->setDateTime(m_value);
        picker->setFont(bar.font());
        if (date) {
            picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            picker->setCalendarPopup(true);
            // The calendar sits in a pop-up window; its hiding is what closes it.
            QWidget* calendar = picker->calendarWidget()->window();
            calendar->installEventFilter(new CalendarWatcher(*this, picker));
        }
        picker->hide();
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, picker, [this, picker] {
            if (!m_setting)
                OnPickerChanged(*picker);
        });
        return picker;
    };
    if (m_mode == kDate || m_mode == kDateAndTime)
        m_date = make(true);
    if (m_mode == kTime || m_mode == kDateAndTime)
        m_time = make(false);
    RepositionPickers();
}

void KVAppRibbonDateTime::OnPickerChanged(QDateTimeEdit& picker)
{
    const bool calendarOpen = &picker == m_date && m_date->calendarPopup() && m_date->calendarWidget() &&
                              m_date->calendarWidget()->isVisible();
    // The date comes from the date picker, the time of day from the time picker.
    QDateTime value = m_value;
    if (&picker == m_date)
        value.setDate(picker.date());
    else
        value.setTime(picker.time());
    m_value = value;
    if (calendarOpen) {
        m_changePending = true;
        return;
    }
    SetTime(m_value);
    SendCommand();
}

void KVAppRibbonDateTime::OnCalendarClosed()
{
    if (!m_changePending)
        return;
    m_changePending = false;
    SetTime(m_value);
    SendCommand();
}

void KVAppRibbonDateTime::SetRect(const QRect& rect)
{
    KVAppRibbonElement::SetRect(rect);
    RepositionPickers();
}

void KVAppRibbonDateTime::RepositionPickers()
{
    if (!m_date && !m_time)
        return;
    if (m_rect.isEmpty()) {
        if (m_date)
            m_date->hide();
        if (m_time)
            m_time->hide();
        m_laidOut = QRect();
        return;
    }
    const bool visible = (m_date && m_date->isVisible()) || (m_time && m_time->isVisible());
    if (m_rect == m_laidOut && visible)
        return;
    m_laidOut = m_rect;
    QWidget* bar = m_date ? m_date->parentWidget() : m_time->parentWidget();
    const QFontMetrics font(bar->font());
    const int width = PickerWidth(16, font.averageCharWidth());
    m_dateWidth = width;
    const int area = m_mode == kDateAndTime ? 2 * width + kPickerGap : width;
    const int left = m_rect.right() + 1 - area;
    m_labelWidth = left - m_rect.left();
    auto place = [&](QDateTimeEdit* picker, int x) {
        if (!picker)
            return;
        picker->setGeometry(QRect(x, m_rect.top(), width, m_rect.height()).adjusted(2, 1, -2, -1));
        picker->show();
    };
    place(m_date, left);
    place(m_time, m_mode == kDateAndTime ? left + m_dateWidth + kPickerGap : left);
}

void KVAppRibbonDateTime::OnStateChanged()
{
    for (QDateTimeEdit* picker : {m_date.data(), m_time.data()})
        if (picker)
            picker->setEnabled(IsEnabled());
}

void KVAppRibbonDateTime::OnClick(const QPoint&)
{
    if (m_date)
        m_date->setFocus();
    else if (m_time)
        m_time->setFocus();
}

void KVAppRibbonDateTime::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty() || m_text.isEmpty())
        return;
    painter.setPen(IsEnabled() ? bar.TextColor() : bar.DisabledTextColor());
    const Qt::Alignment align = m_labelAlign == 1 ? Qt::AlignHCenter : m_labelAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(QRect(m_rect.left() + kMargin, m_rect.top(), m_labelWidth - 2 * kMargin, m_rect.height()),
                     align | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
