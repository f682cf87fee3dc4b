// The floating mini toolbar shown over a text selection on the stage: the ribbon's text commands
// in one row, the font and size boxes mirroring the ribbon's, the other commands as buttons
// bound to the frame's command actions. It closes when the pointer leaves it or a command runs.
#pragma once

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <vector>

class KVAppRibbonBar;
namespace kvp {
class CommandActions;
}

class KVAppTextMiniToolbar : public QFrame {
public:
    KVAppTextMiniToolbar(KVAppRibbonBar& bar, kvp::CommandActions& commands, QWidget* parent = nullptr);

    // Rebuilds the row for the commands (those the ribbon has) and shows it at the screen point.
    void Fill(const std::vector<uint32_t>& commands);
    // Shows its bottom edge at the screen point, without taking the keyboard.
    void ShowAt(const QPoint& screenPoint);
    // Hides it and gives the keyboard back to the widget that had it when it showed.
    void Close();
    const std::vector<uint32_t>& GetCommands() const { return m_shown; }

protected:
    void leaveEvent(QEvent* event) override;

private:
    void Clear();
    // Sends the command of the ribbon's element, after the box's choice went into the element.
    void ChooseInBox(uint32_t id, const QString& text);

    KVAppRibbonBar& m_bar;
    kvp::CommandActions& m_commands;
    std::vector<uint32_t> m_shown;
    QPointer<QWidget> m_returnFocus;
};
