// The main frame's keyboard accelerators.
#include "app/KVAppAccelerators.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "platform/ui/CommandTarget.h"

namespace {

using Entry = KVAppAccelerators::Entry;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

constexpr uint32_t kEditClear = 57632;
constexpr uint32_t kEditCopy = 57634;
constexpr uint32_t kEditCut = 57635;
constexpr uint32_t kEditPaste = 57637;
constexpr uint32_t kEditSelectAll = 57642;
constexpr uint32_t kEditUndo = 57643;
constexpr uint32_t kEditRedo = 57644;
constexpr uint32_t kFileNew = 57600;
constexpr uint32_t kFileOpen = 57601;
constexpr uint32_t kFileSave = 57603;
constexpr uint32_t kFilePrint = 57607;
constexpr uint32_t kHelp = 57670;
constexpr uint32_t kContextHelp = 57671;

const Entry kMainEntries[] = {
    {Qt::Key_C, kCtrl, kEditCopy},          {Qt::Key_Insert, kCtrl, kEditCopy},
    {Qt::Key_X, kCtrl, kEditCut},           {Qt::Key_Delete, kShift, kEditCut},
    {Qt::Key_V, kCtrl, kEditPaste},         {Qt::Key_Insert, kShift, kEditPaste},
    {Qt::Key_Delete, kNone, kEditClear},    {Qt::Key_Z, kCtrl, kEditUndo},
    {Qt::Key_Backspace, kAlt, kEditUndo},   {Qt::Key_Y, kCtrl, kEditRedo},
    {Qt::Key_A, kCtrl, kEditSelectAll},     {Qt::Key_N, kCtrl, kFileNew},
    {Qt::Key_O, kCtrl, kFileOpen},          {Qt::Key_P, kCtrl, kFilePrint},
    {Qt::Key_S, kCtrl, kFileSave},          {Qt::Key_F1, kNone, kHelp},
    {Qt::Key_F1, kShift, kContextHelp},
};

// The File menu shows its keys from the main table; they hold in the stage's workspaces too.
const Entry kStageEntries[] = {
    {Qt::Key_Z, kCtrl, kEditUndo},  {Qt::Key_Backspace, kAlt, kEditUndo}, {Qt::Key_Y, kCtrl, kEditRedo},
    {Qt::Key_N, kCtrl, kFileNew},   {Qt::Key_O, kCtrl, kFileOpen},        {Qt::Key_S, kCtrl, kFileSave},
    {Qt::Key_P, kCtrl, kFilePrint}, {Qt::Key_F1, kNone, kHelp},           {Qt::Key_F1, kShift, kContextHelp},
};

// Keypad and group switches play no part in a shortcut.
constexpr Qt::KeyboardModifiers kShortcutModifiers = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

std::span<const Entry> KVAppAccelerators::Table(uint32_t tableId)
{
    if (tableId == kMainTable)
        return kMainEntries;
    if (tableId == kStageTable)
        return kStageEntries;
    return {};
}

uint32_t KVAppAccelerators::Find(uint32_t tableId, int key, Qt::KeyboardModifiers modifiers)
{
    // Shift+Tab arrives as Backtab; letters come upper-case whatever the Shift state.
    modifiers &= kShortcutModifiers;
    for (const Entry& entry : Table(tableId))
        if (entry.key == key && entry.modifiers == modifiers)
            return entry.command;
    return 0;
}

uint32_t KVAppAccelerators::FindWithUserKeys(uint32_t tableId, int key, Qt::KeyboardModifiers modifiers) const
{
    modifiers &= kShortcutModifiers;
    for (const Entry& entry : m_userKeys)
        if (entry.key == key && entry.modifiers == modifiers)
            return entry.command;
    return Find(tableId, key, modifiers);
}

std::vector<KVAppAccelerators::Entry> KVAppAccelerators::KeysOf(uint32_t tableId, uint32_t command) const
{
    std::vector<Entry> keys;
    for (const Entry& entry : m_userKeys)
        if (entry.command == command)
            keys.push_back(entry);
    for (const Entry& entry : Table(tableId))
        if (entry.command == command && FindWithUserKeys(tableId, entry.key, entry.modifiers) == command)
            keys.push_back(entry);
    return keys;
}

std::string KVAppAccelerators::FormatUserKeys(const std::vector<Entry>& keys)
{
    std::string text;
    for (const Entry& entry : keys) {
        const QKeySequence sequence(QKeyCombination(entry.modifiers, static_cast<Qt::Key>(entry.key)));
        if (!text.empty())
            text += ';';
        text += std::to_string(entry.command) + '=' + sequence.toString(QKeySequence::PortableText).toStdString();
    }
    return text;
}

std::vector<KVAppAccelerators::Entry> KVAppAccelerators::ParseUserKeys(const std::string& text)
{
    std::vector<Entry> keys;
    for (const QString& part : QString::fromStdString(text).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        bool number = false;
        const uint32_t command = equals > 0 ? part.left(equals).toUInt(&number) : 0;
        const QKeySequence sequence = QKeySequence::fromString(part.mid(equals + 1), QKeySequence::PortableText);
        if (!number || sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
            continue;
        keys.push_back({sequence[0].key(), sequence[0].keyboardModifiers() & kShortcutModifiers, command});
    }
    return keys;
}

KVAppAccelerators::KVAppAccelerators(QWidget& frame, kvp::CommandTarget& commands,
                                     std::function<uint32_t()> currentTable)
    : QObject(&frame), m_frame(frame), m_commands(commands), m_currentTable(std::move(currentTable))
{
    // The application sees a key before the focused window does, wherever the focus is.
    qApp->installEventFilter(this);
}

KVAppAccelerators::~KVAppAccelerators()
{
    qApp->removeEventFilter(this);
}

bool KVAppAccelerators::Translate(QWidget* focus, const QKeyEvent& key)
{
    const uint32_t command = FindWithUserKeys(m_currentTable ? m_currentTable() : kMainTable, key.key(), key.modifiers());
    if (command == 0)
        return false;
    if (focus) {
        // A window that wants the key (an edit with its own copy, paste and undo) keeps it.
        QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                        static_cast<quint16>(key.count()));
        claim.ignore();
        QApplication::sendEvent(focus, &claim);
        if (claim.isAccepted())
            return false;
    }
    // A command nobody answers, or one that is disabled now, leaves the key to the focused window.
    kvp::CommandUI state;
    state.id = command;
    m_commands.RouteUpdate(state);
    if (!state.enabled.value_or(false))
        return false;
    return m_commands.RouteCommand(command);
}

bool KVAppAccelerators::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Once per key: where it is first delivered, inside the frame's own window (a dialog's keys
    // are its own).
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target || watched != target)
        return false;
    // A pane floated off the frame still belongs to it.
    QWidget* top = target->window();
    if (auto* pane = qobject_cast<QDockWidget*>(top); pane && pane->parentWidget())
        top = pane->parentWidget()->window();
    if (top != m_frame.window())
        return false;
    return Translate(QApplication::focusWidget(), *static_cast<QKeyEvent*>(event));
}
