// The tabbed pane's caption and its two buttons.
#include "app/KVAppTabbedPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

KVAppTabbedPane::KVAppTabbedPane(const QString& title, QWidget* parent)
    : QDockWidget(title, parent), m_pin(new QToolButton), m_menu(new QToolButton)
{
    setObjectName(title);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* caption = new QWidget(this);
    auto* layout = new QHBoxLayout(caption);
    layout->setContentsMargins(4, 1, 1, 1);
    auto* label = new QLabel(title, caption);
    layout->addWidget(label, 1);
    m_pin->setParent(caption);
    m_pin->setAutoRaise(true);
    m_pin->setCheckable(true);
    m_pin->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_pin->setToolTip(QStringLiteral("Auto Hide"));
    m_menu->setParent(caption);
    m_menu->setAutoRaise(true);
    m_menu->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    m_menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_menu);
    menu->addAction(QStringLiteral("Floating"), this, [this] { setFloating(true); });
    menu->addAction(QStringLiteral("Docked"), this, [this] { setFloating(false); });
    m_menu->setMenu(menu);
    // Right-aligned in this order: the first button stands rightmost.
    layout->addWidget(m_menu);
    layout->addWidget(m_pin);
    setTitleBarWidget(caption);
    QObject::connect(m_pin, &QToolButton::toggled, this, [this](bool on) { SetFolded(on); });
}

void KVAppTabbedPane::SetFolded(bool folded)
{
    m_folded = folded;
    if (widget())
        widget()->setVisible(!folded);
    if (m_pin->isChecked() != folded)
        m_pin->setChecked(folded);
}
