// The main frame's accelerators: the two tables, and a key turned into a command only when the
// command is answered and enabled and the focused window does not claim the key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <vector>

#include "app/KVAppAccelerators.h"
#include "app/KVAppKeyboardDialog.h"
#include "app/KVAppMessageBox.h"
#include "app/ribbon/KVAppContextCategories.h"
#include "tests/app/ribbon/RibbonFixture.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/ModalRunner.h"

namespace {

TEST(Accelerators, TablesAnswerTheirKeys)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const struct {
        uint32_t table;
        int key;
        Qt::KeyboardModifiers modifiers;
        uint32_t command;
    } cases[] = {
        {134, Qt::Key_S, ctrl, 57603},
        {134, Qt::Key_S, ctrl | Qt::KeypadModifier, 57603},  // the keypad flag plays no part
        {134, Qt::Key_S, ctrl | shift, 0},
        {134, Qt::Key_S, none, 0},
        {134, Qt::Key_Backspace, Qt::AltModifier, 57643},
        {134, Qt::Key_Delete, shift, 57635},
        {134, Qt::Key_Insert, shift, 57637},
        {134, Qt::Key_Delete, none, 57632},
        {134, Qt::Key_N, ctrl, 57600},
        {134, Qt::Key_F1, none, 57670},
        {5004, Qt::Key_Z, ctrl, 57643},
        {5004, Qt::Key_Y, ctrl, 57644},
        {5004, Qt::Key_O, ctrl, 57601},  // the File menu's keys hold in every workspace
        {5004, Qt::Key_S, ctrl, 57603},
        {5004, Qt::Key_C, ctrl, 0},
        {5004, Qt::Key_Delete, none, 0},
        {128, Qt::Key_S, ctrl, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " key " << c.key << " modifiers " << c.modifiers.toInt());
        EXPECT_EQ(KVAppAccelerators::Find(c.table, c.key, c.modifiers), c.command);
    }
}

struct AcceleratorFixture {
    kvp::FrameWindow frame;
    QLineEdit* edit = new QLineEdit(&frame);
    QWidget* canvas = new QWidget(&frame);
    uint32_t table = KVAppAccelerators::kMainTable;
    KVAppAccelerators accelerators{frame, frame, [this] { return table; }};
    std::vector<uint32_t> routed;

    AcceleratorFixture()
    {
        for (uint32_t id : {57603u, 57634u, 57643u})
            frame.OnCommand(id, [this](uint32_t command) { routed.push_back(command); });
    }

    bool Press(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
    {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return accelerators.Translate(focus, event);
    }

    // The frame shown and active, the keyboard on the canvas; false when the window never activates.
    bool ShowWithTheCanvasFocused()
    {
        canvas->setFocusPolicy(Qt::StrongFocus);
        frame.resize(300, 200);
        frame.show();
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame))
            return false;
        canvas->setFocus();
        return true;
    }
};

TEST(Accelerators, KeysRunAnsweredEnabledCommandsUnlessAnEditClaimsThem)
{
    AcceleratorFixture f;
    EXPECT_TRUE(f.Press(f.canvas, Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(f.Press(f.canvas, Qt::Key_C, Qt::ControlModifier));
    // An edit keeps its own copy; Ctrl+S means nothing to it and still saves.
    EXPECT_FALSE(f.Press(f.edit, Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(f.Press(f.edit, Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(f.Press(nullptr, Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57603, 57634, 57603, 57603}));

    // Unanswered (New) and disabled (Save) commands leave the key to the focused window.
    f.routed.clear();
    EXPECT_FALSE(f.Press(f.canvas, Qt::Key_N, Qt::ControlModifier));
    f.frame.OnUpdate(57603, [](kvp::CommandUI& state) { state.Enable(false); });
    EXPECT_FALSE(f.Press(f.canvas, Qt::Key_S, Qt::ControlModifier));
    // The stage table knows undo but not copy.
    f.table = KVAppAccelerators::kStageTable;
    EXPECT_FALSE(f.Press(f.canvas, Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(f.Press(f.canvas, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57643}));
}

TEST(Accelerators, AKeyTypedInTheFrameReachesItsCommandOnce)
{
    AcceleratorFixture f;
    ASSERT_TRUE(f.ShowWithTheCanvasFocused());
    QTest::keyClick(f.canvas, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57603}));
    // In the edit, Ctrl+C stays the edit's own copy.
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57603}));
}

// A message box takes the keyboard while it shows; once answered, the frame and the control that
// had it get it back, so Ctrl+Z undoes without a click on the stage first.
TEST(Accelerators, AKeyAfterAMessageBoxReachesItsCommand)
{
    AcceleratorFixture f;
    ASSERT_TRUE(f.ShowWithTheCanvasFocused());
    {
        kvp::ModalAnswerer answer([](QDialog& box) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }, 2000));
            return 1;  // OK
        });
        KVAppMessageBox box(KVAppMessageBox::kOk, &f.frame, "The tour was published.", "Ostrand Walk",
                            KVAppMessageBox::kIconAsterisk, false);
        box.DoModal();
        EXPECT_EQ(answer.GetCount(), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.frame; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), f.canvas);
    QTest::keyClick(f.frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57643}));

    // A box that opens while no window has the keyboard (a file dialog before it took it away)
    // gives it to the window the box belongs to.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 2000));
    {
        kvp::ModalAnswerer answer([](QDialog&) { return 1; });
        KVAppMessageBox box(KVAppMessageBox::kOk, &f.frame, "The tour could not be opened.", "Ostrand Walk",
                            KVAppMessageBox::kIconExclamation, false);
        box.DoModal();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f.frame; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), f.canvas);
    QTest::keyClick(f.frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57643, 57643}));
}

TEST(Accelerators, TheUsersOwnKeysFromTheCustomisationDialog)
{
    RibbonFixture ribbon;
    AcceleratorFixture f;
    KVAppKeyboardDialog dialog(ribbon.bar, f.accelerators, KVAppAccelerators::kMainTable);
    EXPECT_EQ(dialog.GetCategoryNames().front(), QStringLiteral("All Commands"));
    ASSERT_TRUE(dialog.SelectCommand(57603));
    EXPECT_EQ(dialog.GetCurrentKeys(), QStringList{QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText)});

    // Ctrl+K saves; Ctrl+S, taken away, runs nothing any more; Ctrl+C still copies.
    dialog.Assign(QKeyCombination(Qt::ControlModifier, Qt::Key_K));
    dialog.RemoveKey(1);
    EXPECT_EQ(dialog.GetCurrentKeys().size(), 1);
    EXPECT_TRUE(f.Press(f.canvas, Qt::Key_K, Qt::ControlModifier));
    EXPECT_FALSE(f.Press(f.canvas, Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(f.Press(f.canvas, Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(f.routed, (std::vector<uint32_t>{57603, 57634}));

    // The keys are kept as text and read back; damaged parts are skipped.
    const std::string stored = KVAppAccelerators::FormatUserKeys(f.accelerators.GetUserKeys());
    EXPECT_EQ(stored, "57603=Ctrl+K;0=Ctrl+S");
    const auto read = KVAppAccelerators::ParseUserKeys(stored + ";x=Ctrl+Q;57600=;57601=Ctrl+Nonsense");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].command, 57603u);
    EXPECT_EQ(read[0].key, Qt::Key_K);
    EXPECT_EQ(read[1].command, 0u);

    dialog.ResetAll();
    EXPECT_TRUE(f.accelerators.GetUserKeys().empty());
    EXPECT_TRUE(f.Press(f.canvas, Qt::Key_S, Qt::ControlModifier));
}

TEST(Accelerators, TheCustomisationDialogNamesTheTextToolsByTheirCommands)
{
    RibbonFixture ribbon;
    AcceleratorFixture f;
    KVAppContextCategories contexts{ribbon.bar};
    contexts.CreateTextToolsCategory();
    KVAppKeyboardDialog dialog(ribbon.bar, f.accelerators, KVAppAccelerators::kMainTable);
    const QStringList names = dialog.GetCommandNames();
    for (const char* name : {"Bold", "Italic", "Underline", "Grow Font", "Shrink Font", "Change Case",
                             "Decrease Indent", "Increase Indent"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    for (const char* symbol : {"B", "I", "U", "A+", "A-", "Aa", "<<", ">>"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(symbol))) << symbol;
}

} // namespace
