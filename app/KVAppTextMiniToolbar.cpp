// The floating mini toolbar of the stage's text commands.
#include "app/KVAppTextMiniToolbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "platform/ui/CommandActions.h"

KVAppTextMiniToolbar::KVAppTextMiniToolbar(KVAppRibbonBar& bar, kvp::CommandActions& commands, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), m_bar(bar), m_commands(commands)
{
    // No pointer or keyboard grab: the edited text keeps taking keys and clicks while it shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("TextMiniToolbar"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(1);
}

void KVAppTextMiniToolbar::Clear()
{
    m_shown.clear();
    QLayout* row = layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void KVAppTextMiniToolbar::Fill(const std::vector<uint32_t>& commands)
{
    Clear();
    for (uint32_t id : commands) {
        KVAppRibbonElement* element = m_bar.FindElement(id);
        if (!element)
            continue;
        m_shown.push_back(id);
        if (auto* combo = dynamic_cast<KVAppRibbonComboBox*>(element)) {
            // A box of the ribbon's list, showing what the ribbon's box shows.
            auto* box = new QComboBox(this);
            box->setObjectName(QStringLiteral("MiniBox%1").arg(id));
            box->setEditable(element->GetKind() != KVAppRibbonElement::Kind::FontComboBox);
            for (int i = 0; i < combo->GetCount(); ++i)
                box->addItem(combo->GetItem(i));
            box->setCurrentIndex(combo->GetCurSel());
            // A font the list does not hold (a device font) still shows.
            if (combo->GetCurSel() < 0 && !combo->GetEditText().isEmpty()) {
                if (!box->isEditable())
                    box->insertItem(0, combo->GetEditText());
                box->setCurrentText(combo->GetEditText());
            }
            box->setMinimumContentsLength(id == 32790 ? 12 : 3);
            box->setEnabled(element->IsEnabled());
            QObject::connect(box, &QComboBox::textActivated, this, [this, id](const QString& text) { ChooseInBox(id, text); });
            layout()->addWidget(box);
            continue;
        }
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("MiniButton%1").arg(id));
        QAction* action = m_commands.Action(id);
        button->setDefaultAction(action);
        if (action->text().isEmpty())
            button->setText(element->GetText());
        button->setAutoRaise(true);
        QObject::connect(button, &QToolButton::triggered, this, [this] { Close(); });
        layout()->addWidget(button);
    }
}

void KVAppTextMiniToolbar::ChooseInBox(uint32_t id, const QString& text)
{
    auto* combo = dynamic_cast<KVAppRibbonComboBox*>(m_bar.FindElement(id));
    if (!combo)
        return;
    int found = -1;
    for (int i = 0; i < combo->GetCount() && found < 0; ++i)
        if (combo->GetItem(i) == text)
            found = i;
    combo->SelectItem(found);
    if (found < 0)
        if (QComboBox* window = combo->GetComboWindow(); window && window->isEditable())
            window->setEditText(text);
    Close();
    combo->SendCommand();
}

void KVAppTextMiniToolbar::Close()
{
    hide();
    // The text edited on the stage takes the keys again.
    if (m_returnFocus) {
        m_returnFocus->activateWindow();
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    }
}

void KVAppTextMiniToolbar::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // Not while one of its boxes shows its list.
    for (QComboBox* box : findChildren<QComboBox*>())
        if (box->view() && box->view()->isVisible())
            return;
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        hide();
}

void KVAppTextMiniToolbar::ShowAt(const QPoint& screenPoint)
{
    if (QWidget* focus = QApplication::focusWidget(); focus && !isAncestorOf(focus))
        m_returnFocus = focus;
    adjustSize();
    // Above the point, so that the selection stays in sight; below it at the screen's top.
    QPoint at(screenPoint.x(), screenPoint.y() - height());
    if (const QScreen* screen = QGuiApplication::screenAt(screenPoint)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() < area.top())
            at.setY(screenPoint.y() + 24);
    }
    move(at);
    show();
    raise();
}
