// The ribbon bar: elements found by command id and kind, clicks routed through the frame's
// commands, states from the update handlers, key tips, tabs, content and contextual categories.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QSlider>

#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonCheckBox.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonColors.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "platform/ui/CommandActions.h"
#include "tests/app/ribbon/RibbonFixture.h"

namespace {

using Kind = KVAppRibbonElement::Kind;

TEST(RibbonBar, ElementsAreFoundByCommandAndKind)
{
    RibbonFixture ribbon;
    const struct {
        uint32_t id;
        Kind kind;
    } cases[] = {
        {57603, Kind::Button},    {57643, Kind::UndoButton}, {33302, Kind::CheckBox},   {33715, Kind::Edit},
        {33386, Kind::ComboBox},  {33389, Kind::ColorButton}, {33775, Kind::Slider},    {33662, Kind::Gallery},
        {33719, Kind::IconButton}, {33328, Kind::Slider},      {33330, Kind::Edit},      {25032, Kind::Button},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        KVAppRibbonElement* element = ribbon.bar.FindByKind(c.id, c.kind);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetCommandId(), c.id);
        EXPECT_EQ(ribbon.bar.FindByKind(c.id, Kind::Label), nullptr);
    }
    EXPECT_NE(ribbon.bar.FindElement<KVAppRibbonSlider>(33775, Kind::Slider), nullptr);
    EXPECT_EQ(ribbon.bar.FindElement<KVAppRibbonEdit>(33775, Kind::Edit), nullptr);
    EXPECT_EQ(ribbon.bar.FindElement(1), nullptr);
}

TEST(RibbonBar, ClicksRouteCommandsAndDisabledCommandsStayQuiet)
{
    RibbonFixture ribbon;
    ribbon.Handle({57603, 57602, 57643});
    ribbon.ShowCategory(1);
    ribbon.Click(*ribbon.bar.FindElement(57603));
    ribbon.Click(*ribbon.bar.FindElement(57643));
    // Save As has no handler: disabled, and a click does nothing.
    KVAppRibbonElement& saveAs = *ribbon.bar.FindElement(57604);
    EXPECT_FALSE(saveAs.IsEnabled());
    ribbon.Click(saveAs);
    EXPECT_EQ(ribbon.routed, (std::vector<uint32_t>{57603, 57643}));

    // The quick access toolbar holds Save, Save As and Close, and routes too.
    EXPECT_EQ(ribbon.bar.GetQuickAccessCommands(), (std::vector<uint32_t>{57603, 57604, 57602}));
    KVAppRibbonElement* quickClose = ribbon.bar.FindByKind(57602, Kind::IconButton);
    ASSERT_NE(quickClose, nullptr);
    ribbon.Click(*quickClose);
    EXPECT_EQ(ribbon.routed.back(), 57602u);
}

TEST(RibbonBar, StatesFollowTheUpdateHandlers)
{
    RibbonFixture ribbon;
    bool toolBarShown = true;
    bool canSave = false;
    ribbon.frame.OnCommand(33302, [&](uint32_t) { toolBarShown = !toolBarShown; });
    ribbon.frame.OnUpdate(33302, [&](kvp::CommandUI& state) { state.SetCheck(toolBarShown); });
    ribbon.frame.OnCommand(57603, [](uint32_t) {});
    ribbon.frame.OnUpdate(57603, [&](kvp::CommandUI& state) { state.Enable(canSave); });
    ribbon.frame.GetCommands().UpdateAll();
    ribbon.ShowCategory(2);

    auto* check = ribbon.bar.FindElement<KVAppRibbonCheckBox>(33302, Kind::CheckBox);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsChecked());
    // Only a check mark from the update handler: the handled command stays enabled.
    EXPECT_TRUE(check->IsEnabled());
    ribbon.Click(*check);
    ribbon.frame.GetCommands().UpdateAll();
    EXPECT_FALSE(toolBarShown);
    EXPECT_FALSE(check->IsChecked());

    KVAppRibbonElement& save = *ribbon.bar.FindElement(57603);
    EXPECT_FALSE(save.IsEnabled());
    canSave = true;
    ribbon.frame.GetCommands().UpdateAll();
    EXPECT_TRUE(save.IsEnabled());

    // A disabled command disables the window an element hosts.
    auto* interval = ribbon.bar.FindElement<KVAppRibbonEdit>(33715, Kind::Edit);
    ASSERT_NE(interval->GetEditWindow(), nullptr);
    EXPECT_FALSE(interval->GetEditWindow()->isEnabled());
}

TEST(RibbonBar, ASliderReportsItsHeldThumbSoOneDragIsOneGroup)
{
    RibbonFixture ribbon;
    std::vector<std::pair<int, bool>> seen;
    auto* slider = ribbon.bar.FindElement<KVAppRibbonSlider>(33775, Kind::Slider);
    ASSERT_NE(slider, nullptr);
    ribbon.frame.OnCommand(33775, [&](uint32_t) { seen.emplace_back(slider->GetPos(), slider->IsThumbHeld()); });
    ribbon.frame.GetCommands().UpdateAll();
    ribbon.ShowCategory(5);

    QSlider& window = *slider->GetSliderWindow();
    window.setSliderDown(true);
    window.setValue(80);
    window.setValue(60);
    window.setSliderDown(false);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{80, true}, {60, true}, {60, false}}));
    // Setting the position from code sends nothing.
    slider->SetPos(10);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(RibbonBar, EditsSendOnReturnAndSpinWithinTheirRange)
{
    RibbonFixture ribbon;
    ribbon.Handle({33715, 33330});
    ribbon.ShowCategory(2);
    auto* interval = ribbon.bar.FindElement<KVAppRibbonEdit>(33715, Kind::Edit);
    ASSERT_TRUE(interval->HasSpinButtons());
    QLineEdit& window = *interval->GetEditWindow();
    QTest::keyClicks(&window, QStringLiteral("7x"));  // letters are refused
    EXPECT_EQ(interval->GetEditText(), QStringLiteral("7"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(ribbon.routed, (std::vector<uint32_t>{33715}));

    const QRect rect = interval->GetRect();
    const QPoint up(rect.right() - 4, rect.top() + 3);
    const QPoint down(rect.right() - 4, rect.bottom() - 3);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(&ribbon.bar, Qt::LeftButton, {}, up);
    EXPECT_EQ(interval->GetEditText(), QStringLiteral("10"));  // clamped at the top of 0-10
    QTest::mouseClick(&ribbon.bar, Qt::LeftButton, {}, down);
    EXPECT_EQ(interval->GetEditText(), QStringLiteral("9"));
    EXPECT_EQ(ribbon.routed.size(), 7u);
}

TEST(RibbonBar, KeyTipsAndTextsAreSplitAtTheLineBreak)
{
    RibbonFixture ribbon;
    EXPECT_EQ(ribbon.content.GetCategory(1)->GetName(), QStringLiteral("Home"));
    EXPECT_EQ(ribbon.content.GetCategory(1)->GetKeyTip(), QStringLiteral("h"));
    EXPECT_EQ(ribbon.content.GetCategory(4)->GetName(), QStringLiteral("QR Codes"));
    EXPECT_EQ(ribbon.content.GetCategory(4)->GetKeyTip(), QString());
    EXPECT_EQ(ribbon.content.GetEditPanel()->GetKeyTip(), QStringLiteral("zc"));
    EXPECT_EQ(ribbon.content.GetQrPanel()->GetKeyTip(), QStringLiteral("qr"));
    EXPECT_EQ(ribbon.content.GetCategory(2)->GetPanel(0)->GetKeyTip(), QStringLiteral("zj"));
    KVAppRibbonElement& interval = *ribbon.bar.FindElement(33715);
    EXPECT_EQ(interval.GetText(), QStringLiteral("Auto Save Interval (min.):"));
    EXPECT_EQ(interval.GetKeyTip(), QStringLiteral("il"));
}

TEST(RibbonBar, TabWidthsAndTheChoiceOfTheActiveCategory)
{
    EXPECT_EQ(KVAppRibbonBar::TabWidth(200), 238);
    EXPECT_EQ(KVAppRibbonBar::TabWidth(39), 39 + 28);
    RibbonFixture ribbon;
    ribbon.ShowCategory(1);
    const int text = QFontMetrics(ribbon.bar.font()).horizontalAdvance(QStringLiteral("Home"));
    EXPECT_EQ(ribbon.content.GetCategory(1)->GetTabRect().width(), KVAppRibbonBar::TabWidth(text));
    // Invisible categories are refused; null leaves no category active.
    EXPECT_FALSE(ribbon.bar.SetActiveCategory(ribbon.content.GetCategory(3)));
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), ribbon.content.GetCategory(1));
    EXPECT_TRUE(ribbon.bar.SetActiveCategory(nullptr));
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), nullptr);
}

// On a bar too narrow for its tabs and the buttons beside them (a small window, a large scale)
// the quick access toolbar and then the right-end buttons give way: every tab keeps its first
// letters and no button lies over a tab.
TEST(RibbonBar, TabsKeepTheirLettersOnANarrowBar)
{
    RibbonFixture ribbon;
    ribbon.content.GetCategory(2)->SetVisible(true);
    const int minimum = KVAppRibbonBar::TabWidth(QFontMetrics(ribbon.bar.font()).horizontalAdvance(QStringLiteral("Mm")));
    for (const int width : {400, 250, 170, 120}) {
        ribbon.ShowCategory(1, width);
        SCOPED_TRACE(width);
        for (int index : {1, 2}) {
            const QRect tab = ribbon.content.GetCategory(index)->GetTabRect();
            EXPECT_GE(tab.width(), std::min(minimum, (width - 12) / 2));
            EXPECT_EQ(ribbon.bar.HitTest(tab.center()), nullptr);
            EXPECT_EQ(ribbon.bar.HitTest(tab.topLeft() + QPoint(1, tab.height() / 2)), nullptr);
            EXPECT_EQ(ribbon.bar.HitTest(tab.topRight() + QPoint(-1, tab.height() / 2)), nullptr);
        }
    }
    // With room the buttons are back.
    ribbon.ShowCategory(1, 1000);
    EXPECT_NE(ribbon.bar.HitTest(QPoint(ribbon.bar.width() - 8, ribbon.bar.GetTabHeight() / 2)), nullptr);
}

TEST(RibbonBar, ContextCategoriesShowByContextIdUnderTheirCaption)
{
    RibbonFixture ribbon;
    ribbon.ShowCategory(1);
    EXPECT_EQ(ribbon.bar.GetContextCaption(190), QStringLiteral("Sound Tools"));
    EXPECT_EQ(ribbon.bar.GetContextCaption(185), QStringLiteral("Charting Menu Items"));
    ribbon.bar.ShowContextCategories(190, true, true);
    KVAppRibbonCategory* sound = ribbon.bar.GetActiveCategory();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetName(), QStringLiteral("Sound"));
    EXPECT_EQ(sound->GetContextColour(), 7);
    // Alone in its group, the tab is at least as wide as the caption + 28.
    const int caption = QFontMetrics(ribbon.bar.font()).horizontalAdvance(QStringLiteral("Sound Tools"));
    EXPECT_GE(sound->GetTabRect().width(), caption + 28);
    EXPECT_TRUE(ribbon.bar.HideAllContextCategories());
    EXPECT_FALSE(sound->IsVisible());
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), nullptr);
}

TEST(RibbonContent, EditPanelFollowsTheLayoutPointBit)
{
    RibbonFixture ribbon;
    KVAppRibbonPanel* edit = ribbon.content.GetEditPanel();
    auto ids = [&] {
        std::vector<uint32_t> list;
        for (int i = 0; i < edit->GetCount(); ++i)
            list.push_back(edit->GetElement(i)->GetCommandId());
        return list;
    };
    EXPECT_EQ(ids(), (std::vector<uint32_t>{57643, 57644, 0, 57635, 57634, 57637}));
    for (int pass = 0; pass < 2; ++pass) {
        KVAppRibbonBuilder::RebuildEditPanel(edit, true);
        EXPECT_EQ(ids(), (std::vector<uint32_t>{57643, 57644, 0, 33316}));
    }
    KVAppRibbonBuilder::RebuildEditPanel(edit, false);
    KVAppRibbonBuilder::RebuildEditPanel(edit, false);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{57643, 57644, 0, 57635, 57634, 57637}));

    // The pointer over an element that a rebuild removes: the bar lets go of it.
    ribbon.ShowCategory(1);
    const QPoint overCut = ribbon.bar.FindElement(57635)->GetRect().center();
    QTest::mouseMove(&ribbon.bar, overCut);
    QMouseEvent move(QEvent::MouseMove, QPointF(overCut), QPointF(ribbon.bar.mapToGlobal(overCut)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&ribbon.bar, &move);
    EXPECT_TRUE(ribbon.bar.FindElement(57635)->IsHighlighted());
    KVAppRibbonBuilder::RebuildEditPanel(edit, true);
    ribbon.bar.RecalcLayout();
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), QPointF(ribbon.bar.mapToGlobal(QPoint(1, 1))), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&ribbon.bar, &away);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&ribbon.bar, &leave);
}

TEST(RibbonContent, PdfQualityStartsAtTheSetting)
{
    for (uint32_t stored : {100u, 35u}) {
        KVAppRibbonBuilder::Options options;
        options.pdfQuality = stored;
        RibbonFixture ribbon(options);
        for (int category : {5, 6})
            EXPECT_EQ(static_cast<KVAppRibbonSlider&>(*ribbon.content.GetCategory(category)->FindByCommand(33775)).GetPos(),
                      static_cast<int>(stored));
    }
}

TEST(RibbonContent, ClassicMenuCategoriesWithoutTheirMenuAreEmpty)
{
    KVAppRibbonBuilder::Options options;
    options.classicMenu = [](int index) -> std::unique_ptr<QMenu> {
        if (index != 1)
            return nullptr;
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Undo"));
        return menu;
    };
    RibbonFixture ribbon(options);
    for (int i = 0; i < ribbon.bar.GetCategoryCount(); ++i) {
        KVAppRibbonCategory& category = *ribbon.bar.GetCategory(i);
        if (category.GetContextId() < 180 || category.GetContextId() > 189)
            continue;
        ASSERT_EQ(category.GetPanelCount(), 1);
        const bool edit = category.GetContextId() == 181;
        EXPECT_EQ(category.GetPanel(0)->GetCount(), edit ? 1 : 0) << category.GetName().toStdString();
        if (edit) {
            auto* button = dynamic_cast<KVAppRibbonButton*>(category.GetPanel(0)->GetElement(0));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetText(), QStringLiteral("Edit"));
            EXPECT_NE(button->GetMenu(), nullptr);
        }
    }
}

TEST(RibbonContent, NamedColoursAndAChosenColourRoutesItsCommand)
{
    const auto& shades = KVAppRibbonColors::ThemeColorShades();
    const struct {
        size_t index;
        uint32_t rgb;
        const char* name;
    } cases[] = {
        {0, 0xF2F2F2, "White, Background 1, Darker 5%"},
        {13, 0xA1B4C9, "Dark Blue, Text 2, Lighter 60%"},
        {32, 0x3D3D3B, "Tan, Background 2, Darker 50%"},
        {39, 0xBE703B, "Orange, Accent 6, Darker 25%"},
        {42, 0x1D1D1C, "Tan, Background 2, Darker 90%"},
        {49, 0x7E4D2A, "Orange, Accent 6, Darker 50%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shades[c.index].rgb, c.rgb);
        EXPECT_EQ(shades[c.index].name, c.name);
    }
    EXPECT_EQ(KVAppRibbonColors::StandardColors()[8].name, "Black");
    EXPECT_EQ(KVAppRibbonColors::ThemeColors()[9].rgb, 0xF59646u);

    RibbonFixture ribbon;
    ribbon.Handle({33389});
    auto* colour = ribbon.bar.FindElement<KVAppRibbonColorButton>(33389, Kind::ColorButton);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetColor(), 0xFFFFFFu);
    EXPECT_EQ(colour->GetImageSize(false), QSize(0, 0));
    EXPECT_EQ(KVAppRibbonColorButton(1, QString(), 32).GetImageSize(false), QSize(32, 32));
    colour->ChooseColor(KVAppRibbonColorButton::ToColorRef(0x1F497D));
    EXPECT_EQ(colour->GetColor(), 0x7D491Fu);
    EXPECT_EQ(ribbon.routed, (std::vector<uint32_t>{33389}));
}

TEST(RibbonContent, TheLayoutGalleryShowsItsSelectedItem)
{
    RibbonFixture ribbon;
    ribbon.Handle({33662});
    auto* gallery = ribbon.bar.FindElement<KVAppRibbonGallery>(33662, Kind::Gallery);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetCount(), 5);
    EXPECT_TRUE(gallery->HasFixedColumns());
    gallery->ChooseItem(3);
    EXPECT_EQ(gallery->GetSelection(), 3);
    gallery->SetSelection(9);
    EXPECT_EQ(gallery->GetSelection(), -1);
    EXPECT_EQ(ribbon.routed, (std::vector<uint32_t>{33662}));
}

} // namespace

#include <QCalendarWidget>
#include <QDateTimeEdit>

#include "app/ribbon/KVAppRibbonDateTime.h"

namespace {

TEST(RibbonDateTime, WidthsAndAChangeSentOnceTheCalendarCloses)
{
    EXPECT_EQ(KVAppRibbonDateTime::PickerWidth(16, 7), (3 * 22) / 2 + 77);
    EXPECT_EQ(KVAppRibbonDateTime::PickerWidth(16, 7), 110);

    RibbonFixture ribbon;
    KVAppRibbonCategory* category = ribbon.bar.AddCategory(QStringLiteral("Dates"), KVAppRibbonBuilder::kMainImages);
    KVAppRibbonPanel* panel = category->AddPanel(QStringLiteral("When"));
    auto* element = static_cast<KVAppRibbonDateTime*>(
        panel->Add(std::make_unique<KVAppRibbonDateTime>(51000, KVAppRibbonDateTime::kDateAndTime, QStringLiteral("Start:"))));
    ribbon.Handle({51000});
    ribbon.bar.BindCommands(ribbon.frame.GetCommands());
    ribbon.frame.GetCommands().UpdateAll();
    ribbon.bar.SetActiveCategory(category);
    ribbon.bar.show();
    ribbon.bar.RecalcLayout();
    const QFontMetrics font(ribbon.bar.font());
    EXPECT_EQ(element->GetPickerAreaWidth(font, ribbon.bar.GetMetrics()),
              2 * KVAppRibbonDateTime::PickerWidth(16, font.averageCharWidth()) + 5);
    QDateTimeEdit* date = element->GetDatePicker();
    QDateTimeEdit* time = element->GetTimePicker();
    ASSERT_TRUE(date && time);
    EXPECT_LT(date->geometry().right(), time->geometry().left());

    // The time picker applies at once.
    time->setTime(QTime(10, 30));
    EXPECT_EQ(ribbon.routed.size(), 1u);
    EXPECT_EQ(element->GetTime().time(), QTime(10, 30));

    // With the calendar open the change waits for it to close.
    date->calendarWidget()->window()->show();
    date->setDate(QDate(2027, 3, 14));
    EXPECT_EQ(ribbon.routed.size(), 1u);
    date->calendarWidget()->window()->hide();
    EXPECT_EQ(ribbon.routed.size(), 2u);
    EXPECT_EQ(element->GetTime().date(), QDate(2027, 3, 14));
    EXPECT_EQ(element->GetTime().time(), QTime(10, 30));
}

} // namespace

#include <QMenu>

namespace {

TEST(RibbonBar, QuickAccessMenuAddsAndRemovesCommands)
{
    RibbonFixture ribbon;
    ribbon.ShowCategory(1);
    auto texts = [](QMenu& menu) {
        std::vector<std::string> list;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                list.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)") +
                               (action->isChecked() ? " (on)" : ""));
        return list;
    };
    // On an element of the ribbon already in the toolbar: offered greyed.
    std::unique_ptr<QMenu> menu = ribbon.bar.BuildQuickAccessMenu(ribbon.bar.FindElement(57603));
    EXPECT_EQ(texts(*menu), (std::vector<std::string>{"Add to Quick Access Toolbar (off)"}));
    menu = ribbon.bar.BuildQuickAccessMenu(ribbon.bar.FindElement(57643));
    menu->actions().front()->trigger();
    EXPECT_EQ(ribbon.bar.GetQuickAccessCommands(), (std::vector<uint32_t>{57603, 57604, 57602, 57643}));
    // On the toolbar's own button: remove.
    menu = ribbon.bar.BuildQuickAccessMenu(ribbon.bar.FindByKind(57604, Kind::IconButton));
    EXPECT_EQ(texts(*menu), (std::vector<std::string>{"Remove from Quick Access Toolbar"}));
    menu->actions().front()->trigger();
    EXPECT_EQ(ribbon.bar.GetQuickAccessCommands(), (std::vector<uint32_t>{57603, 57602, 57643}));
    // The customise menu: the default commands, marked when shown.
    menu = ribbon.bar.BuildQuickAccessMenu(nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Customize Quick Access Toolbar"));
    EXPECT_EQ(texts(*menu), (std::vector<std::string>{"Save (on)", "Save As...", "Close (on)"}));
}

TEST(RibbonBar, PrintPreviewCategoryIsHiddenUntilShown)
{
    RibbonFixture ribbon;
    KVAppRibbonCategory* preview = ribbon.bar.AddPrintPreviewCategory();
    EXPECT_FALSE(preview->IsVisible());
    ASSERT_EQ(preview->GetPanelCount(), 3);
    EXPECT_EQ(preview->GetPanel(1)->GetName(), QStringLiteral("Zoom"));
    EXPECT_NE(preview->FindByCommand(0xE304), nullptr);
    EXPECT_EQ(preview->FindByCommand(0xE301)->GetText(), QStringLiteral("Two Page"));
    EXPECT_EQ(preview->GetPanel(2)->GetElement(2)->GetKind(), Kind::Separator);
}

TEST(RibbonBar, PrintPreviewButtonsShowPicturesOfTheirOwn)
{
    RibbonFixture ribbon;
    KVAppRibbonCategory* preview = ribbon.bar.AddPrintPreviewCategory();
    auto opaque = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128)
                    return true;
        return false;
    };
    // Every button has a picture, and no two commands share one (Zoom In is no pair of scissors).
    std::vector<std::pair<uint32_t, QImage>> smalls;
    std::vector<std::pair<uint32_t, QImage>> larges;
    for (uint32_t id : {0xE304u, 0xE305u, 0xE306u, 0xE301u, 0xE302u, 0xE303u, 0xE300u}) {
        const KVAppRibbonElement* button = preview->FindByCommand(id);
        ASSERT_NE(button, nullptr) << id;
        const QImage small =
            ribbon.bar.GetImage(preview->GetSmallImagesId(), button->GetSmallImage(), preview->GetSmallSize());
        EXPECT_TRUE(opaque(small)) << "small picture of " << id;
        smalls.emplace_back(id, small);
        if (button->GetLargeImage() >= 0) {
            const QImage large =
                ribbon.bar.GetImage(preview->GetLargeImagesId(), button->GetLargeImage(), preview->GetLargeSize());
            EXPECT_TRUE(opaque(large)) << "large picture of " << id;
            larges.emplace_back(id, large);
        }
    }
    for (const auto* set : {&smalls, &larges})
        for (size_t i = 0; i < set->size(); ++i)
            for (size_t j = i + 1; j < set->size(); ++j)
                EXPECT_NE((*set)[i].second, (*set)[j].second) << (*set)[i].first << " and " << (*set)[j].first;
    const KVAppRibbonElement* zoomIn = preview->FindByCommand(0xE305);
    EXPECT_NE(ribbon.bar.GetImage(preview->GetLargeImagesId(), zoomIn->GetLargeImage(), preview->GetLargeSize()),
              ribbon.bar.GetImage(517, 1, 32))
        << "Home's Cut";
}

} // namespace

namespace {

TEST(RibbonBar, KeyTipsOpenACategoryAndUseAnElement)
{
    RibbonFixture ribbon;
    ribbon.Handle({33715});
    ribbon.content.GetCategory(2)->SetVisible(true);
    ribbon.ShowCategory(1);
    EXPECT_FALSE(ribbon.bar.HandleKeyTip(QStringLiteral("h")));  // not started
    ribbon.bar.StartKeyTips();
    EXPECT_FALSE(ribbon.bar.HandleKeyTip(QStringLiteral("q")));
    // Both categories are built with "h": the first shown keeps it, the other answers to a
    // letter of its name, so each tab is reached by its own tip.
    EXPECT_EQ(ribbon.bar.KeyTipOf(*ribbon.content.GetCategory(1)), QStringLiteral("h"));
    EXPECT_EQ(ribbon.bar.KeyTipOf(*ribbon.content.GetCategory(2)), QStringLiteral("s"));
    EXPECT_TRUE(ribbon.bar.HandleKeyTip(QStringLiteral("h")));
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), ribbon.content.GetCategory(1));
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Elements);

    // On Settings, "i" then "l" reaches the auto-save interval edit.
    ribbon.bar.StartKeyTips();
    EXPECT_TRUE(ribbon.bar.HandleKeyTip(QStringLiteral("s")));
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), ribbon.content.GetCategory(2));
    EXPECT_TRUE(ribbon.bar.HandleKeyTip(QStringLiteral("i")));  // a prefix: waits
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Elements);
    EXPECT_TRUE(ribbon.bar.HandleKeyTip(QStringLiteral("l")));
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Off);
}

TEST(RibbonBar, ElementsWithoutKeyTipsTakeFreeLettersOfTheirTexts)
{
    using Tips = std::vector<QString>;
    const struct {
        Tips texts;
        Tips taken;
        Tips tips;
    } cases[] = {
        // The Home page: word starts first, then the other letters.
        {{"Save", "Save As...", "Close", "Undo", "Redo", "Cut", "Copy", "Paste"},
         {"zc"},
         {"s", "a", "c", "u", "r", "t", "o", "p"}},
        // A letter that starts a longer taken tip is not free; neither is a taken one.
        {{"Zoom", "Quit"}, {"zc", "q"}, {"o", "u"}},
        // Letters run out: digits follow, then nothing.
        {{"ab", "ab", "ab"}, {}, {"a", "b", "1"}},
        {{"Über"}, {"b", "e", "r", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front().toStdString());
        EXPECT_EQ(KVAppRibbonBar::AutomaticKeyTips(c.texts, c.taken), c.tips);
    }
}

TEST(RibbonBar, KeyTipsAreUniqueWithinTheirLevel)
{
    using Tips = std::vector<QString>;
    const struct {
        Tips tips;
        Tips texts;
        Tips taken;
        Tips unique;
    } cases[] = {
        // The tabs of one page: the first "h" stays, the others and a tab without one take letters.
        {{"h", "h", "", "h"}, {"Home", "Settings", "QR Codes", "Publish"}, {}, {"h", "s", "q", "p"}},
        // Taken tips of the level (the quick access numbers) count as shared; case does not matter.
        {{"1", "S"}, {"One", "Save"}, {"1", "s"}, {"o", "a"}},
        // Controls bound to one variable share their key text: the first keeps it.
        {{"mBody.size", "mBody.size", "mBody.size"}, {"Size", "Grow Font", "Shrink Font"}, {}, {"mBody.size", "g", "s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front().toStdString());
        EXPECT_EQ(KVAppRibbonBar::UniqueKeyTips(c.tips, c.texts, c.taken), c.unique);
    }
}

TEST(RibbonBar, AltKeyTipsReachTheHomeButtonsAndTheQuickAccessToolbar)
{
    RibbonFixture ribbon;
    ribbon.Handle({57603, 57604, 57602});
    ribbon.ShowCategory(1);
    // Alt alone, typed to the bar's window, starts the tips; "h" opens Home, "a" is Save As.
    ribbon.bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ribbon.bar));
    QTest::keyClick(&ribbon.bar, Qt::Key_Alt);
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Categories);
    QTest::keyClick(&ribbon.bar, Qt::Key_H);
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Elements);
    EXPECT_EQ(ribbon.bar.KeyTipOf(*ribbon.bar.FindElement(57603)), QStringLiteral("s"));
    QTest::keyClick(&ribbon.bar, Qt::Key_A);
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Off);
    EXPECT_EQ(ribbon.routed, (std::vector<uint32_t>{57604}));
    // The quick access buttons are numbered: 3 is Close.
    ribbon.bar.StartKeyTips();
    EXPECT_TRUE(ribbon.bar.HandleKeyTip(QStringLiteral("3")));
    EXPECT_EQ(ribbon.routed.back(), 57602u);
    // A key that matches nothing ends the tips and reaches nothing.
    ribbon.bar.StartKeyTips();
    QTest::keyClick(&ribbon.bar, Qt::Key_X);
    EXPECT_EQ(ribbon.bar.GetKeyTipMode(), KVAppRibbonBar::KeyTipMode::Off);
    EXPECT_EQ(ribbon.routed.size(), 2u);
}

TEST(RibbonBar, AButtonWhoseCommandChangesTheCategoryIsNotLeftLit)
{
    // Preview and Publish takes the ribbon to the self-running options; Done brings the
    // publishing category back with the pointer elsewhere.
    RibbonFixture ribbon;
    ribbon.frame.OnCommand(33660, [&](uint32_t) { ribbon.ShowCategory(2); });
    ribbon.frame.GetCommands().UpdateAll();
    ribbon.ShowCategory(5);
    KVAppRibbonElement& preview = *ribbon.content.GetCategory(5)->FindByCommand(33660);
    const QPoint over = preview.GetRect().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(ribbon.bar.mapToGlobal(over)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(&ribbon.bar, &move);
    ASSERT_TRUE(preview.IsHighlighted());
    ribbon.Click(preview);
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), ribbon.content.GetCategory(2));
    ribbon.ShowCategory(5);
    EXPECT_FALSE(preview.IsHighlighted());
    EXPECT_FALSE(preview.IsPressed());

    // Held when the category changes, it lets go too.
    QTest::mousePress(&ribbon.bar, Qt::LeftButton, {}, preview.GetRect().center());
    ASSERT_TRUE(preview.IsPressed());
    ribbon.ShowCategory(2);
    ribbon.ShowCategory(5);
    EXPECT_FALSE(preview.IsPressed());
    QTest::mouseRelease(&ribbon.bar, Qt::LeftButton, {}, QPoint(1, 1));
}

TEST(RibbonBar, ThePublishPanelSendsTheMovieViewerAndProjectorCommands)
{
    RibbonFixture ribbon;
    const struct {
        uint32_t id;
        const char* text;
    } cases[] = {{33341, "Publish to Adobe® Flash®"}, {33332, "Publish to Viewer"}, {33334, "Publish to Projector"}};
    for (int category : {5, 6})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            bool found = false;
            const KVAppRibbonPanel& panel = *ribbon.content.GetCategory(category)->GetPanel(0);
            for (int e = 0; e < panel.GetCount(); ++e)
                if (panel.GetElement(e)->GetCommandId() == c.id) {
                    found = true;
                    EXPECT_EQ(panel.GetElement(e)->GetText(), QString::fromUtf8(c.text));
                    EXPECT_EQ(panel.GetElement(e)->GetKeyTip(), QString());
                }
            EXPECT_TRUE(found);
        }
    // A command's short name comes after its prompt's line break.
    EXPECT_EQ(KVAppRibbonBuilder::CommandLabel(33316, "x"), QStringLiteral("Toggle Sound"));
    EXPECT_EQ(KVAppRibbonBuilder::CommandLabel(1, "Fallback"), QStringLiteral("Fallback"));
}

} // namespace
