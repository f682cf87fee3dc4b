// The Undo and Redo split buttons with their history lists.
#include "app/ribbon/KVAppRibbonUndoButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/ribbon/KVAppRibbonBar.h"

KVAppRibbonUndoButton::KVAppRibbonUndoButton(uint32_t commandId, const QString& text, int smallImage, int largeImage)
    : KVAppRibbonButton(commandId, text, smallImage, largeImage, Kind::UndoButton)
{
}

KVAppRibbonUndoButton::~KVAppRibbonUndoButton() = default;

void KVAppRibbonUndoButton::SetActions(const QStringList& names)
{
    m_actions = names;
    SetToolTip(names.isEmpty() ? QString() : m_text + QStringLiteral(" ") + names.front());
}

void KVAppRibbonUndoButton::PickActions(int count)
{
    if (count < 1 || count > m_actions.size())
        return;
    m_picked = count;
    SendCommand();
    m_picked = -1;
}

QMenu* KVAppRibbonUndoButton::OpenList(const QPoint& at)
{
    m_list = std::make_unique<QMenu>();
    QMenu* menu = m_list.get();
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* list = new QListWidget;
    list->addItems(m_actions);
    list->setMouseTracking(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    const int rows = std::min<int>(static_cast<int>(m_actions.size()), kVisibleRows);
    list->setFixedHeight(std::max(rows, 1) * list->sizeHintForRow(0) + 2 * list->frameWidth());
    list->setMinimumWidth(std::max(160, list->sizeHintForColumn(0) + 24));
    auto* footer = new QLabel(QStringLiteral("Cancel"));
    footer->setAlignment(Qt::AlignCenter);
    layout->addWidget(list);
    layout->addWidget(footer);
    // Pointing at a step marks it and every step before it: they go together.
    const QString verb = m_text;
    QObject::connect(list, &QListWidget::itemEntered, menu, [list, footer, verb](QListWidgetItem* item) {
        const int upTo = list->row(item);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setBackground(row <= upTo ? list->palette().highlight() : QBrush());
        footer->setText(upTo == 0 ? QStringLiteral("%1 1 Action").arg(verb)
                                  : QStringLiteral("%1 %2 Actions").arg(verb).arg(upTo + 1));
    });
    QObject::connect(list, &QListWidget::itemClicked, menu, [this, list, menu](QListWidgetItem* item) {
        const int count = list->row(item) + 1;
        menu->close();
        PickActions(count);
    });
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    menu->addAction(action);
    menu->popup(at);
    return menu;
}

QRect KVAppRibbonUndoButton::SplitRect() const
{
    return QRect(m_rect.right() - kSplitWidth + 1, m_rect.top(), kSplitWidth, m_rect.height());
}

QSize KVAppRibbonUndoButton::GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    const QSize button = KVAppRibbonButton::GetSize(form, font, metrics);
    return {button.width() + kSplitWidth, button.height()};
}

void KVAppRibbonUndoButton::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty())
        return;
    const QColor textColor = DrawFrame(painter, bar, m_rect);
    const QRect main = m_rect.adjusted(0, 0, -kSplitWidth, 0);
    const KVAppRibbonMetrics metrics = bar.GetMetrics();
    const QFontMetrics font(painter.font());
    painter.setPen(textColor);
    if (IsLarge(m_form)) {
        DrawImage(painter, bar, m_largeImage, true, {main.center().x() - metrics.largeImage / 2 + 1, main.top() + 3});
        const QRect text(main.left(), main.top() + metrics.largeImage + 4, main.width(), font.height());
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_text);
    } else {
        int x = main.left() + kMargin;
        if (m_smallImage >= 0) {
            DrawImage(painter, bar, m_smallImage, false, {x, main.center().y() - metrics.smallImage / 2 + 1});
            x += metrics.smallImage + kMargin;
        }
        if (m_form != Form::Compact || m_smallImage < 0)
            painter.drawText(QRect(x, main.top(), main.right() - x, main.height()),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    }
    // The arrow part, set off by a line while the button is hot.
    const QRect split = SplitRect();
    if (IsEnabled() && (m_highlighted || m_pressed)) {
        painter.save();
        painter.setPen(bar.FrameColor());
        painter.drawLine(split.left(), split.top() + 2, split.left(), split.bottom() - 2);
        painter.restore();
    }
    const QPoint tip(split.center().x() + 1, split.center().y() + 2);
    const QPoint arrow[3] = {tip + QPoint(-3, -3), tip + QPoint(3, -3), tip};
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(arrow, 3);
    painter.setBrush(Qt::NoBrush);
}

bool KVAppRibbonUndoButton::OnClickAt(const QPoint& point)
{
    // The click itself follows with the screen point the list opens at.
    m_listClicked = SplitRect().contains(point);
    return false;
}

void KVAppRibbonUndoButton::OnClick(const QPoint& below)
{
    const bool list = m_listClicked;
    m_listClicked = false;
    if (list && !m_actions.isEmpty())
        OpenList(below);
    else
        SendCommand();
}
