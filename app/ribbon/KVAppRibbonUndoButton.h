// The Undo and Redo buttons: split buttons whose main part sends the command for one step and
// whose arrow opens the history list, from which several steps are picked at once.
#pragma once

#include <QStringList>
#include <memory>

#include "app/ribbon/KVAppRibbonButton.h"

class QMenu;

class KVAppRibbonUndoButton : public KVAppRibbonButton {
public:
    static constexpr int kSplitWidth = 12;
    static constexpr int kVisibleRows = 12;

    KVAppRibbonUndoButton(uint32_t commandId, const QString& text, int smallImage, int largeImage);
    ~KVAppRibbonUndoButton() override;

    // The names of the steps, the next one to undo (or redo) first. The tooltip names that step.
    void SetActions(const QStringList& names);
    const QStringList& GetActions() const { return m_actions; }
    // While a pick from the list sends the command: the number of steps picked; -1 otherwise.
    int GetActionNumber() const { return m_picked; }
    // Sends the command for the first `count` steps of the list.
    void PickActions(int count);
    // The history list as a pop-up at a screen point; the button owns it.
    QMenu* OpenList(const QPoint& at);

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    bool OnClickAt(const QPoint& point) override;
    void OnClick(const QPoint& below) override;

private:
    QRect SplitRect() const;

    QStringList m_actions;
    int m_picked = -1;
    bool m_listClicked = false;
    std::unique_ptr<QMenu> m_list;
};
