// The tabbed container pane into which the docking panes are grouped. Its caption has two
// buttons on the right, pin (auto-hide: the pane folds to its caption) and a menu to float or
// dock it, and no close button.
#pragma once

#include <QDockWidget>

class QToolButton;

class KVAppTabbedPane : public QDockWidget {
public:
    explicit KVAppTabbedPane(const QString& title, QWidget* parent = nullptr);

    QToolButton* GetPinButton() const { return m_pin; }
    QToolButton* GetMenuButton() const { return m_menu; }
    bool IsFolded() const { return m_folded; }
    void SetFolded(bool folded);

private:
    QToolButton* m_pin;
    QToolButton* m_menu;
    bool m_folded = false;
};
