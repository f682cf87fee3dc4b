// The keyboard customisation dialog.
#include "app/KVAppKeyboardDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <set>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "app/ribbon/KVAppRibbonPanel.h"

namespace {
QString KeyText(const KVAppAccelerators::Entry& entry)
{
    return QKeySequence(QKeyCombination(entry.modifiers, static_cast<Qt::Key>(entry.key))).toString(QKeySequence::NativeText);
}
} // namespace

KVAppKeyboardDialog::KVAppKeyboardDialog(const KVAppRibbonBar& ribbon, KVAppAccelerators& accelerators,
                                         uint32_t tableId, QWidget* parent)
    : QDialog(parent), m_ribbon(ribbon), m_accelerators(accelerators), m_table(tableId)
{
    setWindowTitle(QStringLiteral("Customize Keyboard"));
    auto* grid = new QGridLayout(this);
    m_categories = new QComboBox;
    m_categories->addItem(QStringLiteral("All Commands"));
    for (int c = 0; c < m_ribbon.GetCategoryCount(); ++c)
        m_categories->addItem(m_ribbon.GetCategory(c)->GetName());
    m_commands = new QListWidget;
    m_keys = new QListWidget;
    m_newKey = new QKeySequenceEdit;
    auto* assign = new QPushButton(QStringLiteral("&Assign"));
    auto* remove = new QPushButton(QStringLiteral("&Remove"));
    auto* reset = new QPushButton(QStringLiteral("Reset &All"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    grid->addWidget(new QLabel(QStringLiteral("Categories:")), 0, 0);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Commands:")), 2, 0);
    grid->addWidget(m_commands, 3, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current Keys:")), 0, 1);
    grid->addWidget(m_keys, 1, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Press New Shortcut Key:")), 3, 1);
    grid->addWidget(m_newKey, 4, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {assign, remove, reset, close})
        buttons->addWidget(button);
    grid->addLayout(buttons, 7, 0, 1, 2);
    QObject::connect(m_categories, &QComboBox::currentIndexChanged, this, [this] { FillCommands(); });
    QObject::connect(m_commands, &QListWidget::currentRowChanged, this, [this] { FillKeys(); });
    QObject::connect(assign, &QPushButton::clicked, this, [this] {
        const QKeySequence sequence = m_newKey->keySequence();
        if (!sequence.isEmpty())
            Assign(sequence[0]);
        m_newKey->clear();
    });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { RemoveKey(m_keys->currentRow()); });
    QObject::connect(reset, &QPushButton::clicked, this, [this] { ResetAll(); });
    QObject::connect(close, &QPushButton::clicked, this, &QDialog::accept);
    FillCommands();
}

void KVAppKeyboardDialog::SelectCategory(int index)
{
    m_categories->setCurrentIndex(index);
}

QStringList KVAppKeyboardDialog::GetCommandNames() const
{
    QStringList names;
    for (int i = 0; i < m_commands->count(); ++i)
        names << m_commands->item(i)->text();
    return names;
}

QStringList KVAppKeyboardDialog::GetCategoryNames() const
{
    QStringList names;
    for (int i = 0; i < m_categories->count(); ++i)
        names << m_categories->itemText(i);
    return names;
}

void KVAppKeyboardDialog::FillCommands()
{
    m_commands->clear();
    // Each command once, named by its first element. A label of one or two characters is a symbol
    // ("B", "A+", "<<"); the command's name is then the element's tooltip.
    std::set<uint32_t> listed;
    const int chosen = m_categories->currentIndex();
    for (int c = 0; c < m_ribbon.GetCategoryCount(); ++c) {
        if (chosen > 0 && c != chosen - 1)
            continue;
        const KVAppRibbonCategory& category = *m_ribbon.GetCategory(c);
        for (int p = 0; p < category.GetPanelCount(); ++p) {
            const KVAppRibbonPanel& panel = *category.GetPanel(p);
            for (int e = 0; e < panel.GetCount(); ++e) {
                const KVAppRibbonElement& element = *panel.GetElement(e);
                const uint32_t id = element.GetCommandId();
                const QString& name =
                    element.GetText().size() <= 2 && !element.GetToolTip().isEmpty() ? element.GetToolTip()
                                                                                      : element.GetText();
                if (id == 0 || name.isEmpty() || !listed.insert(id).second)
                    continue;
                auto* item = new QListWidgetItem(name, m_commands);
                item->setData(Qt::UserRole, id);
            }
        }
    }
    m_commands->sortItems();
    if (m_commands->count() > 0)
        m_commands->setCurrentRow(0);
    FillKeys();
}

bool KVAppKeyboardDialog::SelectCommand(uint32_t command)
{
    for (int row = 0; row < m_commands->count(); ++row)
        if (m_commands->item(row)->data(Qt::UserRole).toUInt() == command) {
            m_commands->setCurrentRow(row);
            return true;
        }
    return false;
}

uint32_t KVAppKeyboardDialog::GetSelectedCommand() const
{
    const QListWidgetItem* item = m_commands->currentItem();
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

void KVAppKeyboardDialog::FillKeys()
{
    m_keys->clear();
    if (const uint32_t command = GetSelectedCommand())
        for (const KVAppAccelerators::Entry& entry : m_accelerators.KeysOf(m_table, command))
            m_keys->addItem(KeyText(entry));
}

QStringList KVAppKeyboardDialog::GetCurrentKeys() const
{
    QStringList keys;
    for (int row = 0; row < m_keys->count(); ++row)
        keys << m_keys->item(row)->text();
    return keys;
}

void KVAppKeyboardDialog::Assign(QKeyCombination key)
{
    const uint32_t command = GetSelectedCommand();
    if (command == 0 || key.key() == Qt::Key_unknown)
        return;
    std::vector<KVAppAccelerators::Entry> keys = m_accelerators.GetUserKeys();
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    std::erase_if(keys, [&](const KVAppAccelerators::Entry& entry) {
        return entry.key == key.key() && entry.modifiers == modifiers;
    });
    keys.push_back({key.key(), modifiers, command});
    m_accelerators.SetUserKeys(std::move(keys));
    FillKeys();
}

void KVAppKeyboardDialog::RemoveKey(int row)
{
    const uint32_t command = GetSelectedCommand();
    const std::vector<KVAppAccelerators::Entry> shown = m_accelerators.KeysOf(m_table, command);
    if (command == 0 || row < 0 || row >= static_cast<int>(shown.size()))
        return;
    const KVAppAccelerators::Entry removed = shown[static_cast<size_t>(row)];
    std::vector<KVAppAccelerators::Entry> keys = m_accelerators.GetUserKeys();
    std::erase_if(keys, [&](const KVAppAccelerators::Entry& entry) {
        return entry.key == removed.key && entry.modifiers == removed.modifiers;
    });
    // A key of the program's own table is taken away by a key of the user's that runs nothing.
    if (KVAppAccelerators::Find(m_table, removed.key, removed.modifiers) == command)
        keys.push_back({removed.key, removed.modifiers, 0});
    m_accelerators.SetUserKeys(std::move(keys));
    FillKeys();
}

void KVAppKeyboardDialog::ResetAll()
{
    m_accelerators.SetUserKeys({});
    FillKeys();
}
