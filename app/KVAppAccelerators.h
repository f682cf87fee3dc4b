// The keyboard accelerators of the main frame: the main table (134) and the stage table (5004),
// turned into commands before the focused window sees the key.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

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

    // The user's own keys, from the keyboard customisation: each overrides the tables for its
    // key (command 0: the key does nothing).
    void SetUserKeys(std::vector<Entry> keys) { m_userKeys = std::move(keys); }
    const std::vector<Entry>& GetUserKeys() const { return m_userKeys; }
    // The command of a key with the user's keys first.
    uint32_t FindWithUserKeys(uint32_t tableId, int key, Qt::KeyboardModifiers modifiers) const;
    // The keys that run a command in a table, the user's keys included.
    std::vector<Entry> KeysOf(uint32_t tableId, uint32_t command) const;
    // The user's keys as stored text ("57603=Ctrl+K;...") and back; unreadable parts are skipped.
    static std::string FormatUserKeys(const std::vector<Entry>& keys);
    static std::vector<Entry> ParseUserKeys(const std::string& text);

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
    std::vector<Entry> m_userKeys;
};
