// Ribbon combo boxes: the hosted combo window, its items and selection.
#include "app/ribbon/KVAppRibbonComboBox.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include "app/KVAppRibbonFontComboBox.h"
#include "app/ribbon/KVAppRibbonBar.h"

namespace {

// The combo window opens its list at least as wide as the widest item, scroll bar included.
class RibbonComboWindow : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        int widest = 0;
        const QFontMetrics metrics(view()->font());
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
        const int extras = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12;
        view()->setMinimumWidth(widest + extras);
        QComboBox::showPopup();
    }
};

} // namespace

KVAppRibbonComboBox::KVAppRibbonComboBox(uint32_t commandId, bool hasEdit, int width, const QString& label, Kind kind)
    : KVAppRibbonElement(kind, commandId, label), m_hasEdit(hasEdit), m_width(width)
{
}

KVAppRibbonComboBox::~KVAppRibbonComboBox()
{
    delete m_combo.data();
}

void KVAppRibbonComboBox::SetFonts(const KVAppRibbonFontComboBox& fonts)
{
    RemoveAllItems();
    for (const KVString& name : fonts.GetFontNames())
        AddItem(QString::fromStdString(name.ToUtf8()));
}

void KVAppRibbonComboBox::AddItem(const QString& text)
{
    m_items.append(text);
    if (m_combo) {
        m_setting = true;
        m_combo->addItem(text);
        m_combo->setCurrentIndex(m_selection);
        m_setting = false;
    }
}

void KVAppRibbonComboBox::RemoveAllItems()
{
    m_items.clear();
    m_selection = -1;
    if (m_combo) {
        m_setting = true;
        m_combo->clear();
        m_setting = false;
    }
}

void KVAppRibbonComboBox::SelectItem(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
    if (m_combo) {
        m_setting = true;
        m_combo->setCurrentIndex(m_selection);
        m_setting = false;
    }
}

QString KVAppRibbonComboBox::GetEditText() const
{
    if (m_combo)
        return m_combo->currentText();
    return m_selection >= 0 ? m_items.value(m_selection) : QString();
}

QSize KVAppRibbonComboBox::GetSize(Form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    const int label = m_text.isEmpty() ? 0 : font.horizontalAdvance(m_text) + 6;
    return {label + m_width + ButtonWidth() + 4, std::max(metrics.RowHeight(), font.height() + 6)};
}

int KVAppRibbonComboBox::ButtonWidth()
{
    const QStyle* style = QApplication::style();
    return style->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * style->pixelMetric(QStyle::PM_ComboBoxFrameWidth) + 4;
}

void KVAppRibbonComboBox::SetDropDownHeight(int height)
{
    m_dropDownHeight = std::max(height, 0);
    ApplyDropDownHeight();
}

void KVAppRibbonComboBox::ApplyDropDownHeight()
{
    if (!m_combo || m_dropDownHeight <= 0)
        return;
    const int row = std::max(m_combo->view()->sizeHintForRow(0), QFontMetrics(m_combo->view()->font()).height());
    m_combo->setMaxVisibleItems(std::max(1, m_dropDownHeight / std::max(row, 1)));
}

QRect KVAppRibbonComboBox::ComboRect() const
{
    if (m_rect.isEmpty())
        return {};
    const int width = m_width + ButtonWidth();
    return QRect(m_rect.right() - width - 1, m_rect.top() + 1, width, m_rect.height() - 2);
}

void KVAppRibbonComboBox::SetRect(const QRect& rect)
{
    KVAppRibbonElement::SetRect(rect);
    if (!m_combo)
        return;
    if (rect.isEmpty()) {
        m_combo->hide();
        return;
    }
    m_combo->setGeometry(ComboRect());
    m_combo->show();
}

void KVAppRibbonComboBox::CreateWindows(QWidget& bar)
{
    if (m_combo)
        return;
    auto* combo = new RibbonComboWindow(&bar);
    combo->setObjectName(QStringLiteral("RibbonCombo%1").arg(m_commandId));
    combo->setEditable(m_hasEdit);
    combo->addItems(m_items);
    combo->setCurrentIndex(m_selection);
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) {
        if (m_setting)
            return;
        m_selection = index;
        SendCommand();
    });
    if (m_hasEdit && combo->lineEdit())
        QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [this] { SendCommand(); });
    m_combo = combo;
    ApplyDropDownHeight();
    SetRect(m_rect);
}

void KVAppRibbonComboBox::OnStateChanged()
{
    if (m_combo)
        m_combo->setEnabled(IsEnabled());
}

void KVAppRibbonComboBox::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty() || m_text.isEmpty())
        return;
    painter.setPen(IsEnabled() ? bar.TextColor() : bar.DisabledTextColor());
    painter.drawText(QRect(m_rect.left() + 3, m_rect.top(), ComboRect().left() - m_rect.left() - 3, m_rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}

QComboBox* KVAppRibbonComboBox::GetComboWindow() const
{
    return m_combo;
}
