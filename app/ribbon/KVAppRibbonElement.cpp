// Ribbon elements: key tips, state through the command's action, default sizes and drawing.
#include "app/ribbon/KVAppRibbonElement.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "platform/ui/VisualManager.h"

KVAppRibbonElement::KVAppRibbonElement(Kind kind, uint32_t commandId, const QString& text)
    : m_kind(kind), m_commandId(commandId)
{
    SplitKeyTip(text, m_text, m_keyTip);
}

KVAppRibbonElement::~KVAppRibbonElement()
{
    // The action outlives a removed element.
    QObject::disconnect(m_watch);
}

void KVAppRibbonElement::WatchAction(QObject* context, std::function<void()> changed)
{
    QObject::disconnect(m_watch);
    if (m_action)
        m_watch = QObject::connect(m_action, &QAction::changed, context, std::move(changed));
}

void KVAppRibbonElement::SplitKeyTip(const QString& source, QString& text, QString& keyTip)
{
    const qsizetype split = source.indexOf(u'\n');
    text = split < 0 ? source : source.left(split);
    keyTip = split < 0 ? QString() : source.mid(split + 1);
}

void KVAppRibbonElement::BindAction(QAction* action)
{
    m_action = action;
}

bool KVAppRibbonElement::IsEnabled() const
{
    // Elements without a command (labels, separators, menu buttons) are always usable.
    return m_commandId == 0 || (m_action && m_action->isEnabled());
}

bool KVAppRibbonElement::IsChecked() const
{
    return m_action && m_action->isCheckable() && m_action->isChecked();
}

void KVAppRibbonElement::SendCommand()
{
    if (m_action && m_action->isEnabled())
        m_action->trigger();
}

QSize KVAppRibbonElement::GetSize(Form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    return {font.horizontalAdvance(m_text) + 6, metrics.RowHeight()};
}

void KVAppRibbonElement::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    painter.setPen(IsEnabled() ? bar.TextColor() : bar.DisabledTextColor());
    painter.drawText(m_rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}

void KVAppRibbonElement::OnClick(const QPoint&)
{
    SendCommand();
}

void KVAppRibbonElement::DrawImage(QPainter& painter, const KVAppRibbonBar& bar, int index, bool large,
                                   const QPoint& at) const
{
    const KVAppRibbonCategory* category = m_panel ? m_panel->GetCategory() : nullptr;
    if (!category || index < 0)
        return;
    const uint32_t resource = large ? category->GetLargeImagesId() : category->GetSmallImagesId();
    const QImage cell = bar.GetImage(resource, index, large ? category->GetLargeSize() : category->GetSmallSize());
    if (cell.isNull())
        return;
    painter.save();
    if (!IsEnabled())
        painter.setOpacity(0.35);
    painter.drawImage(at, cell);
    painter.restore();
}

QColor KVAppRibbonElement::DrawFrame(QPainter& painter, const KVAppRibbonBar& bar, const QRect& rect) const
{
    if (!IsEnabled())
        return bar.DisabledTextColor();
    // The look draws the face of the state; a button in neither state shows the bar through,
    // and its text is the bar's.
    if (rect.isEmpty())
        return bar.TextColor();
    if (m_pressed || IsChecked())
        return bar.GetLook().DrawRibbonButtonFace(painter, rect, kvp::VisualManager::ButtonFace::Pressed);
    if (m_highlighted)
        return bar.GetLook().DrawRibbonButtonFace(painter, rect, kvp::VisualManager::ButtonFace::Highlighted);
    return bar.TextColor();
}
