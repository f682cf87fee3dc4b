// A ribbon edit: a label and an edit window, optionally with spin arrows over a range. Return
// (or a spin step) sends the command; its handler reads the text from the element.
#pragma once

#include <QPointer>
#include <optional>

#include "app/ribbon/KVAppRibbonElement.h"

class QLineEdit;

class KVAppRibbonEdit : public KVAppRibbonElement {
public:
    KVAppRibbonEdit(uint32_t commandId, int width, const QString& label);
    ~KVAppRibbonEdit() override;

    // Spin arrows step the number in the edit within the range (digits only then).
    void EnableSpinButtons(int minimum, int maximum);
    bool HasSpinButtons() const { return m_range.has_value(); }
    QString GetEditText() const;
    void SetEditText(const QString& text);
    // One spin step up (+1) or down (-1), clamped to the range; sends the command.
    void Spin(int step);
    QLineEdit* GetEditWindow() const;

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    void SetRect(const QRect& rect) override;
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    void OnClick(const QPoint& below) override;
    bool OnClickAt(const QPoint& point) override;
    void CreateWindows(QWidget& bar) override;
    void OnStateChanged() override;

    static constexpr int kSpinWidth = 13;

private:
    QRect EditRect() const;
    QRect SpinRect() const;

    int m_width;
    std::optional<std::pair<int, int>> m_range;
    QString m_value;
    QPointer<QLineEdit> m_edit;
};
