// The keyboard accelerators of the main frame: the main table (134) and the stage table (5004),
// turned into commands before the focused window sees the key.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <span>

class QKeyEvent;
class QWidget;
namespace kvp {
class CommandTarget;
}

class KVAppAccelerators : public QObject {
public:
    static constexpr uint32_t kMainTable = 134;
    static constexpr uint32_t kStageTable = 5004;

    struct Entry {
        int key;                   // Qt::Key
        Qt::KeyboardModifiers modifiers;
        uint32_t command;
    };

    // The entries of a table; empty for an unknown id.
    static std::span<const Entry> Table(uint32_t tableId);
    // The command of a key in a table, 0 when the table has none.
    static uint32_t Find(uint32_t tableId, int key, Qt::KeyboardModifiers modifiers);

    // Watches the keys typed in `frame`'s window; `currentTable` answers the table in use, and
    // commands start at `commands`.
    KVAppAccelerators(QWidget& frame, kvp::CommandTarget& commands, std::function<uint32_t()> currentTable);
    ~KVAppAccelerators() override;

    // Runs the command of the key when the table has one that is answered and enabled, and the
    // focused window does not claim the key for itself (an edit keeps its clipboard keys). True
    // when the key was used.
    bool Translate(QWidget* focus, const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_frame;
    kvp::CommandTarget& m_commands;
    std::function<uint32_t()> m_currentTable;
};
