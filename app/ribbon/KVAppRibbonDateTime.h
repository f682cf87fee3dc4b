// A ribbon date-and-time element: a label and one or two picker windows (date, time, or both
// side by side). A change sends the command once the calendar is closed; the command's handler
// reads the value from the element.
#pragma once

#include <QDateTime>
#include <QPointer>

#include "app/ribbon/KVAppRibbonElement.h"

class QDateTimeEdit;

class KVAppRibbonDateTime : public KVAppRibbonElement {
public:
    enum Mode { kDate = 0, kTime = 1, kDateAndTime = 2 };
    static constexpr int kMargin = 3;
    static constexpr int kPickerGap = 5;

    KVAppRibbonDateTime(uint32_t commandId, int mode, const QString& label);
    ~KVAppRibbonDateTime() override;

    int GetMode() const { return m_mode; }
    void SetTime(const QDateTime& value);
    const QDateTime& GetTime() const { return m_value; }
    void SetLabelAlign(int align) { m_labelAlign = align; }

    // One picker's width for a row height and an average character width.
    static int PickerWidth(int smallImageHeight, int averageCharWidth);
    int GetPickerAreaWidth(const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const;

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    bool AlignsByColumn() const override { return false; }
    void SetRect(const QRect& rect) override;
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    void OnClick(const QPoint&) override;
    void CreateWindows(QWidget& bar) override;
    void OnStateChanged() override;

    QDateTimeEdit* GetDatePicker() const;
    QDateTimeEdit* GetTimePicker() const;
    // A picker's value changed: applied now, or when the calendar closes while it is open.
    void OnPickerChanged(QDateTimeEdit& picker);
    void OnCalendarClosed();

private:
    void RepositionPickers();

    int m_mode;
    QDateTime m_value;
    int m_labelAlign = 0;
    int m_dateWidth = 0;
    int m_labelWidth = 0;
    bool m_changePending = false;
    bool m_setting = false;
    QRect m_laidOut;
    QPointer<QDateTimeEdit> m_date;
    QPointer<QDateTimeEdit> m_time;
};
