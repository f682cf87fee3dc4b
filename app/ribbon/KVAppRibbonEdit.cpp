// Ribbon edits: the hosted edit window, its label and spin arrows.
#include "app/ribbon/KVAppRibbonEdit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVIntegerKeyStrokeEdit.h"

KVAppRibbonEdit::KVAppRibbonEdit(uint32_t commandId, int width, const QString& label)
    : KVAppRibbonElement(Kind::Edit, commandId, label), m_width(width)
{
}

KVAppRibbonEdit::~KVAppRibbonEdit()
{
    delete m_edit.data();
}

void KVAppRibbonEdit::EnableSpinButtons(int minimum, int maximum)
{
    m_range = std::make_pair(minimum, maximum);
}

QString KVAppRibbonEdit::GetEditText() const
{
    return m_edit ? m_edit->text() : m_value;
}

void KVAppRibbonEdit::SetEditText(const QString& text)
{
    m_value = text;
    if (m_edit)
        m_edit->setText(text);
}

void KVAppRibbonEdit::Spin(int step)
{
    if (!m_range || !IsEnabled())
        return;
    bool number = false;
    int value = GetEditText().toInt(&number);
    value = number ? value + step : (step > 0 ? m_range->first : m_range->second);
    SetEditText(QString::number(std::clamp(value, m_range->first, m_range->second)));
    SendCommand();
}

QSize KVAppRibbonEdit::GetSize(Form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    const int label = m_text.isEmpty() ? 0 : font.horizontalAdvance(m_text) + 6;
    return {label + m_width + (m_range ? kSpinWidth : 0) + 4, std::max(metrics.RowHeight(), font.height() + 6)};
}

QRect KVAppRibbonEdit::EditRect() const
{
    if (m_rect.isEmpty())
        return {};
    const int spin = m_range ? kSpinWidth : 0;
    return QRect(m_rect.right() - spin - m_width - 1, m_rect.top() + 1, m_width, m_rect.height() - 2);
}

QRect KVAppRibbonEdit::SpinRect() const
{
    if (m_rect.isEmpty() || !m_range)
        return {};
    return QRect(m_rect.right() - kSpinWidth, m_rect.top() + 1, kSpinWidth, m_rect.height() - 2);
}

void KVAppRibbonEdit::SetRect(const QRect& rect)
{
    KVAppRibbonElement::SetRect(rect);
    if (!m_edit)
        return;
    if (rect.isEmpty()) {
        m_edit->hide();
        return;
    }
    m_edit->setGeometry(EditRect());
    m_edit->show();
}

void KVAppRibbonEdit::CreateWindows(QWidget& bar)
{
    if (m_edit)
        return;
    QLineEdit* edit = nullptr;
    if (m_range) {
        auto* digits = new KVIntegerKeyStrokeEdit(&bar);
        digits->SetReturnHandler([this] { SendCommand(); });
        edit = digits;
    } else {
        edit = new QLineEdit(&bar);
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { SendCommand(); });
    }
    edit->setObjectName(QStringLiteral("RibbonEdit%1").arg(m_commandId));
    edit->setFrame(true);
    edit->setText(m_value);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) { m_value = text; });
    m_edit = edit;
    SetRect(m_rect);
}

void KVAppRibbonEdit::OnStateChanged()
{
    if (m_edit)
        m_edit->setEnabled(IsEnabled());
}

void KVAppRibbonEdit::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty())
        return;
    painter.setPen(IsEnabled() ? bar.TextColor() : bar.DisabledTextColor());
    painter.drawText(QRect(m_rect.left() + 3, m_rect.top(), EditRect().left() - m_rect.left() - 3, m_rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    if (!m_edit)
        painter.drawRect(EditRect().adjusted(0, 0, -1, -1));
    const QRect spin = SpinRect();
    if (spin.isEmpty())
        return;
    painter.setPen(bar.FrameColor());
    painter.drawRect(spin.adjusted(0, 0, -1, -1));
    painter.setBrush(IsEnabled() ? bar.TextColor() : bar.DisabledTextColor());
    const QPoint c = spin.center();
    const QPoint up[3] = {c + QPoint(-3, -2), c + QPoint(3, -2), c + QPoint(0, -5)};
    const QPoint down[3] = {c + QPoint(-3, 2), c + QPoint(3, 2), c + QPoint(0, 5)};
    painter.drawPolygon(up, 3);
    painter.drawPolygon(down, 3);
    painter.setBrush(Qt::NoBrush);
}

void KVAppRibbonEdit::OnClick(const QPoint&)
{
    // The bar hands clicks on the drawn parts; the spin arrows step, the label focuses the edit.
    if (m_edit)
        m_edit->setFocus();
}

bool KVAppRibbonEdit::OnClickAt(const QPoint& point)
{
    const QRect spin = SpinRect();
    if (spin.isEmpty() || !spin.contains(point))
        return false;
    Spin(point.y() < spin.center().y() ? 1 : -1);
    return true;
}

QLineEdit* KVAppRibbonEdit::GetEditWindow() const
{
    return m_edit;
}
