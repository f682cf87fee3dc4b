// The keyboard customisation dialog: the ribbon's commands by category, the keys that run the
// chosen one, and new keys assigned to it or keys taken away; the keys are the user's own and are
// kept in the profile.
#pragma once

#include <QDialog>
#include <cstdint>

#include "app/KVAppAccelerators.h"

class KVAppRibbonBar;
class QComboBox;
class QKeySequenceEdit;
class QListWidget;
class QPushButton;

class KVAppKeyboardDialog : public QDialog {
public:
    KVAppKeyboardDialog(const KVAppRibbonBar& ribbon, KVAppAccelerators& accelerators, uint32_t tableId,
                        QWidget* parent = nullptr);

    // The category shown (0: every command) and the command chosen in it.
    void SelectCategory(int index);
    bool SelectCommand(uint32_t command);
    uint32_t GetSelectedCommand() const;
    QStringList GetCategoryNames() const;
    // The commands listed for the shown category, as named there.
    QStringList GetCommandNames() const;
    // The shown keys of the chosen command, as the user reads them ("Ctrl+S").
    QStringList GetCurrentKeys() const;
    // Gives the chosen command a key; the key leaves the command it ran before.
    void Assign(QKeyCombination key);
    // Takes the selected key of the list away from the chosen command.
    void RemoveKey(int row);
    // Forgets every key of the user's own.
    void ResetAll();

private:
    void FillCommands();
    void FillKeys();

    const KVAppRibbonBar& m_ribbon;
    KVAppAccelerators& m_accelerators;
    uint32_t m_table;
    QComboBox* m_categories = nullptr;
    QListWidget* m_commands = nullptr;
    QListWidget* m_keys = nullptr;
    QKeySequenceEdit* m_newKey = nullptr;
};
