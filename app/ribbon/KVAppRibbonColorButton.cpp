// Ribbon colour buttons: swatch drawing and the palette pop-up.
#include "app/ribbon/KVAppRibbonColorButton.h"

#include <QAction>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/KVAppGradients.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "app/ribbon/KVAppRibbonColors.h"
#include "platform/ui/CommandActions.h"

KVAppRibbonColorButton::KVAppRibbonColorButton(uint32_t commandId, const QString& text, int imageSide)
    : KVAppRibbonElement(Kind::ColorButton, commandId, text), m_side(imageSide >= 32 ? 32 : 16)
{
}

KVAppRibbonColorButton::~KVAppRibbonColorButton() = default;

QSize KVAppRibbonColorButton::GetImageSize(bool large) const
{
    if (!large && m_side == 16)
        return {0, 0};
    return {m_side, m_side};
}

void KVAppRibbonColorButton::ChooseColor(uint32_t color)
{
    m_color = color == kAutomatic && m_automatic != kAutomatic ? m_automatic : color;
    // The swatch shows the choice at once; the command's owner may be deaf to its own change.
    if (const KVAppRibbonPanel* panel = GetParentPanel(); panel && !m_rect.isEmpty())
        panel->GetCategory()->GetBar().update(m_rect);
    SendCommand();
}

void KVAppRibbonColorButton::ChooseAutomatic()
{
    if (m_automaticCommand == 0) {
        ChooseColor(kAutomatic);
        return;
    }
    if (m_automaticAction && m_automaticAction->isEnabled())
        m_automaticAction->trigger();
}

void KVAppRibbonColorButton::BindFurtherCommands(kvp::CommandActions& commands)
{
    if (m_automaticCommand != 0 && !m_automaticAction)
        m_automaticAction = commands.Action(m_automaticCommand);
}

QSize KVAppRibbonColorButton::GetSize(Form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    // Swatch, text and drop-down arrow on one row.
    return {3 + 16 + 4 + font.horizontalAdvance(m_text) + 12, metrics.RowHeight()};
}

void KVAppRibbonColorButton::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty())
        return;
    const QColor text = DrawFrame(painter, bar, m_rect);
    const QRect swatch(m_rect.left() + 3, m_rect.center().y() - 7, 15, 15);
    QColor fill;
    if (!IsEnabled())
        fill = bar.FrameColor().lighter(150);
    else
        fill = ColorFromRef(m_color == kAutomatic ? (m_automatic == kAutomatic ? 0 : m_automatic) : m_color);
    painter.fillRect(swatch, fill);
    painter.setPen(ColorFromRef(kBorder));
    painter.drawRect(swatch);
    painter.setPen(text);
    painter.drawText(QRect(swatch.right() + 5, m_rect.top(), m_rect.width(), m_rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    const QPoint tip(m_rect.right() - 6, m_rect.center().y() + 2);
    const QPoint arrow[3] = {tip + QPoint(-3, -3), tip + QPoint(3, -3), tip};
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(arrow, 3);
    painter.setBrush(Qt::NoBrush);
}

std::unique_ptr<QMenu> KVAppRibbonColorButton::BuildPopup()
{
    auto menu = std::make_unique<QMenu>();
    QMenu* owner = menu.get();
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto addBox = [&](QGridLayout& grid, const KVAppNamedColor& color, int row, int column) {
        auto* box = new QToolButton;
        box->setFixedSize(kBoxSize, kBoxSize);
        box->setToolTip(QString::fromStdString(color.name));
        box->setStyleSheet(QStringLiteral("background:#%1; border:1px solid #c5c5c5;").arg(color.rgb, 6, 16, QChar(u'0')));
        const uint32_t value = ToColorRef(color.rgb);
        QObject::connect(box, &QToolButton::clicked, owner, [this, owner, value] {
            owner->close();
            ChooseColor(value);
        });
        grid.addWidget(box, row, column);
    };
    if (!m_automaticLabel.isEmpty()) {
        auto* automatic = new QToolButton;
        automatic->setText(QString(m_automaticLabel).remove(u'&'));
        automatic->setAutoRaise(true);
        // An entry with a command of its own shows that command's check mark.
        if (m_automaticAction && m_automaticAction->isCheckable()) {
            automatic->setCheckable(true);
            automatic->setChecked(m_automaticAction->isChecked());
        }
        QObject::connect(automatic, &QToolButton::clicked, owner, [this, owner] {
            owner->close();
            ChooseAutomatic();
        });
        layout->addWidget(automatic);
    }
    auto addGroup = [&](const QString& title, auto&& colors, int rows) {
        if (!title.isEmpty())
            layout->addWidget(new QLabel(title));
        auto* grid = new QGridLayout;
        grid->setSpacing(rows > 1 ? 0 : 2);
        for (int i = 0; i < static_cast<int>(colors.size()); ++i)
            addBox(*grid, colors[static_cast<size_t>(i)], i / KVAppRibbonColors::kColumns, i % KVAppRibbonColors::kColumns);
        layout->addLayout(grid);
    };
    addGroup(QStringLiteral("Theme Colors"), KVAppRibbonColors::ThemeColors(), 1);
    addGroup(QString(), KVAppRibbonColors::ThemeColorShades(), KVAppRibbonColors::kShadeRows);
    addGroup(QStringLiteral("Standard Colors"), KVAppRibbonColors::StandardColors(), 1);
    auto* more = new QToolButton;
    more->setText(QStringLiteral("More Colors..."));
    more->setToolTip(m_otherTip);
    more->setAutoRaise(true);
    QObject::connect(more, &QToolButton::clicked, owner, [this, owner] {
        owner->close();
        const QColor chosen = QColorDialog::getColor(ColorFromRef(m_color == kAutomatic ? 0 : m_color));
        if (chosen.isValid())
            ChooseColor(static_cast<uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    });
    layout->addWidget(more);
    auto* action = new QWidgetAction(owner);
    action->setDefaultWidget(panel);
    owner->addAction(action);
    return menu;
}

void KVAppRibbonColorButton::OnClick(const QPoint& below)
{
    if (!IsEnabled())
        return;
    m_popup = BuildPopup();
    m_popup->popup(below);
}
