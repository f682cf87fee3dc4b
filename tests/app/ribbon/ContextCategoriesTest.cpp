// Contextual categories: show and hide by context id, the categories built on first show, and
// the controls built from a theme asset's property panels with their ids and key texts.
#include <gtest/gtest.h>

#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "tests/app/ribbon/RibbonFixture.h"

namespace {

using Kind = KVAppRibbonElement::Kind;
using EntryKind = KVAppPropertyEntry::Kind;

KVAppPropertyEntry Entry(EntryKind kind, std::optional<QString> title, std::optional<QString> variable,
                         const QString& text = {})
{
    KVAppPropertyEntry entry;
    entry.kind = kind;
    entry.title = std::move(title);
    entry.variable = std::move(variable);
    entry.valueText = text;
    return entry;
}

std::vector<Kind> Kinds(const KVAppRibbonPanel& panel)
{
    std::vector<Kind> kinds;
    for (int i = 0; i < panel.GetCount(); ++i)
        kinds.push_back(panel.GetElement(i)->GetKind());
    return kinds;
}

TEST(ContextCategories, ControlsFromPropertyPanels)
{
    RibbonFixture ribbon;
    KVAppContextCategories contexts(ribbon.bar);
    KVAppPropertyDescription description;
    description.categoryName = QStringLiteral("Banner");
    KVAppPropertyPanel panel;
    panel.name = QStringLiteral("Look");
    panel.entries.push_back(Entry(EntryKind::Missing, QStringLiteral("Heading"), std::nullopt));   // label
    panel.entries.push_back(Entry(EntryKind::Missing, QStringLiteral("Lost"), QStringLiteral("v"))); // nothing
    panel.entries.push_back(Entry(EntryKind::Null, std::nullopt, std::nullopt));                       // separator
    panel.entries.push_back(Entry(EntryKind::Boolean, QStringLiteral("Shadow"), QStringLiteral("mShadow")));
    panel.entries.push_back(Entry(EntryKind::String, QStringLiteral("Caption"), QStringLiteral("mCaption"), QStringLiteral("Hello")));
    KVAppPropertyEntry noMaximum = Entry(EntryKind::Number, QStringLiteral("Size"), QStringLiteral("mSize"), QStringLiteral("12"));
    noMaximum.number = 12;
    noMaximum.useSlider = true;
    noMaximum.minimum = 0;
    panel.entries.push_back(noMaximum);  // an edit: no maximum
    KVAppPropertyEntry slider = noMaximum;
    slider.variable = QStringLiteral("mAlpha");
    slider.maximum = 50;
    panel.entries.push_back(slider);  // a label and a slider
    KVAppPropertyEntry colour = Entry(EntryKind::Color, QStringLiteral("Tint"), QStringLiteral("mTint"));
    colour.color = 0x00FF00;
    panel.entries.push_back(colour);
    KVAppPropertyEntry choice = Entry(EntryKind::Array, QStringLiteral("Style"), QStringLiteral("mStyle"));
    choice.items = {QStringLiteral("Plain"), QStringLiteral("Fancy")};
    panel.entries.push_back(choice);  // a label and a combo box
    description.panels.push_back(panel);

    int contextId = -1;
    KVAppRibbonCategory* category = contexts.BuildContextCategory(description, contextId, nullptr, {});
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(contextId, 50000);
    EXPECT_EQ(category->GetContextId(), 50000u);
    EXPECT_EQ(category->GetContextColour(), 7);
    EXPECT_EQ(ribbon.bar.GetContextCaption(50000), QStringLiteral("Banner"));
    const KVAppRibbonPanel& look = *category->GetPanel(0);
    EXPECT_TRUE(look.IsJustifyColumns());
    EXPECT_EQ(Kinds(look), (std::vector<Kind>{Kind::Label, Kind::Separator, Kind::CheckBox, Kind::Edit, Kind::Edit,
                                              Kind::Label, Kind::Slider, Kind::ColorButton, Kind::Label, Kind::ComboBox}));
    // Ids from 51000 on, written back into the entries; the key text names the variable.
    const auto& entries = description.panels[0].entries;
    EXPECT_EQ(entries[0].commandId, -1);
    EXPECT_EQ(entries[3].commandId, 51000);
    EXPECT_EQ(entries[8].commandId, 51005);
    EXPECT_EQ(look.GetElement(2)->GetCommandId(), 51000u);
    EXPECT_EQ(look.GetElement(2)->GetKeyTip(), QStringLiteral("mShadow"));
    EXPECT_EQ(look.GetElement(6)->GetKeyTip(), QStringLiteral("mAlpha"));
    EXPECT_EQ(static_cast<KVAppRibbonSlider*>(look.GetElement(6))->GetRangeMax(), 50);
    EXPECT_EQ(entries[7].initialColor, std::optional<uint32_t>(0x00FF00));
    EXPECT_EQ(static_cast<KVAppRibbonColorButton*>(look.GetElement(7))->GetImageSide(), 32);

    // A rebuild keeps the context id and replaces the category.
    KVAppRibbonCategory* again = contexts.BuildContextCategory(description, contextId, category, {});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetContextId(), 50000u);
    int withId = 0;
    for (int i = 0; i < ribbon.bar.GetCategoryCount(); ++i)
        withId += ribbon.bar.GetCategory(i)->GetContextId() == 50000;
    EXPECT_EQ(withId, 1);
}

TEST(ContextCategories, TextFormatsAndGalleriesAndCancelledCategories)
{
    RibbonFixture ribbon;
    KVAppContextCategories contexts(ribbon.bar);
    KVAppPropertyDescription description;
    description.categoryName = QStringLiteral("Notes");
    KVAppPropertyPanel panel;
    panel.name = QStringLiteral("Text");
    KVAppPropertyEntry format = Entry(EntryKind::TextFormat, QStringLiteral("Body"), QStringLiteral("mBody"));
    format.textFormatMode = QStringLiteral("both");
    panel.entries.push_back(format);
    panel.entries.push_back(Entry(EntryKind::Boolean, QStringLiteral("Wrap"), QStringLiteral("mWrap")));
    description.panels.push_back(panel);
    int contextId = 50123;
    KVAppRibbonCategory* category = contexts.BuildContextCategory(description, contextId, nullptr, {});
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(contextId, 50123);
    ASSERT_EQ(category->GetPanelCount(), 2);
    EXPECT_EQ(category->GetPanel(1)->GetName(), QStringLiteral("Text Block"));
    // The entry after the text format lands in the new panel.
    const KVAppRibbonPanel& block = *category->GetPanel(1);
    EXPECT_EQ(block.GetElement(block.GetCount() - 1)->GetKind(), Kind::CheckBox);
    const struct {
        const KVAppRibbonPanel* panel;
        int index;
        const char* first;
        const char* second;
    } keys[] = {
        {category->GetPanel(0), 0, "mBody.font", ""},  {category->GetPanel(0), 1, "mBody.size", ""},
        {category->GetPanel(0), 2, "mBody.size", ""},  {category->GetPanel(0), 5, "mBody", ""},
        {category->GetPanel(0), 7, "mBody.bold", ""},  {&block, 2, "mBody.blockIndent", "decrease"},
        {&block, 3, "mBody.blockIndent", "increase"}, {&block, 10, "mBody.align", "justify"},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(k.panel->GetElement(k.index)->GetKeyTip(), QString::fromUtf8(k.first)) << k.index;
        EXPECT_EQ(k.panel->GetElement(k.index)->GetMenuKeyTip(), QString::fromUtf8(k.second)) << k.index;
    }
    // The entry keeps the id it was given, which no tool of the panel carries; the format itself
    // learns the last id its tools wrote (the left alignment button's).
    const KVAppPropertyEntry& written = description.panels[0].entries[0];
    ASSERT_TRUE(written.commandAssigned);
    EXPECT_EQ(category->FindByCommand(static_cast<uint32_t>(written.commandId)), nullptr);
    ASSERT_TRUE(written.formatCommandId.has_value());
    EXPECT_EQ(static_cast<uint32_t>(*written.formatCommandId), block.GetElement(7)->GetCommandId());
    EXPECT_EQ(block.GetElement(7)->GetMenuKeyTip(), QStringLiteral("left"));
    // Grow Font keeps its standard id.
    EXPECT_EQ(category->GetPanel(0)->GetElement(2)->GetCommandId(), 32792u);
    EXPECT_GE(category->GetPanel(0)->GetElement(0)->GetCommandId(), 51000u);

    // A gallery of the theme's bitmaps; an item that is no bitmap cancels the category.
    QImage bitmap(40, 20, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    auto lookup = [&](const QString& name) { return name.startsWith(u"bmp") ? bitmap : QImage(); };
    KVAppPropertyDescription pictures;
    pictures.categoryName = QStringLiteral("Pictures");
    KVAppPropertyPanel gallery;
    gallery.name = QStringLiteral("Choose");
    KVAppPropertyEntry items = Entry(EntryKind::Array, QStringLiteral("Icon"), QStringLiteral("mIcon"));
    items.items = {QStringLiteral("bmpA"), QStringLiteral("bmpB")};
    gallery.entries.push_back(items);
    pictures.panels.push_back(gallery);
    int pictureId = -1;
    KVAppRibbonCategory* built = contexts.BuildContextCategory(pictures, pictureId, nullptr, lookup);
    ASSERT_NE(built, nullptr);
    auto* element = dynamic_cast<KVAppRibbonGallery*>(built->GetPanel(0)->GetElement(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetCount(), 2);
    pictures.panels[0].entries[0].items.append(QStringLiteral("missing"));
    EXPECT_EQ(contexts.BuildContextCategory(pictures, pictureId, built, lookup), nullptr);

    KVAppPropertyDescription unnamed;
    unnamed.categoryName = QStringLiteral("Broken");
    unnamed.panels.emplace_back();
    const int before = ribbon.bar.GetCategoryCount();
    int unnamedId = -1;
    EXPECT_EQ(contexts.BuildContextCategory(unnamed, unnamedId, nullptr, {}), nullptr);
    EXPECT_EQ(ribbon.bar.GetCategoryCount(), before);
}

TEST(ContextCategories, IdsRunOutAndShowingBuildsOnFirstUse)
{
    RibbonFixture ribbon;
    KVAppContextCategories contexts(ribbon.bar);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(contexts.NextContextID(), 50000 + i);
    EXPECT_EQ(contexts.NextContextID(), -1);
    for (int i = 0; i < 4000; ++i)
        ASSERT_EQ(contexts.NextCommandID(), 51000 + i);
    EXPECT_EQ(contexts.NextCommandID(), -1);

    // Hidden bar: built, not shown.
    ribbon.bar.hide();
    contexts.ShowContextCategory(KVAppContextCategories::kTextTools, true);
    EXPECT_TRUE(contexts.IsTextToolsBuilt());
    EXPECT_EQ(ribbon.bar.GetActiveCategory(), nullptr);
    ribbon.bar.show();
    int restored = 0;
    contexts.ShowContextCategory(0, false, [&] { ++restored; });  // nothing shown: nothing restored
    EXPECT_EQ(restored, 0);
    contexts.ShowContextCategory(KVAppContextCategories::kTextTools, true);
    ASSERT_NE(ribbon.bar.GetActiveCategory(), nullptr);
    EXPECT_EQ(ribbon.bar.GetActiveCategory()->GetName(), QStringLiteral("Format"));
    EXPECT_EQ(ribbon.bar.GetActiveCategory()->GetKeyTip(), QStringLiteral("jp"));
    auto* size = ribbon.bar.GetActiveCategory()->FindByCommand(32791);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(static_cast<KVAppRibbonComboBox*>(size)->GetCount(), 67);
    contexts.ShowContextCategory(0, false, [&] { ++restored; });
    EXPECT_EQ(restored, 1);
    contexts.ShowContextCategory(KVAppContextCategories::kPrintOptions, true);
    EXPECT_TRUE(contexts.IsPrintOptionsBuilt());
    EXPECT_NE(ribbon.bar.FindByKind(33645, Kind::Gallery), nullptr);
}

} // namespace

#include "app/KVAppRibbonFontComboBox.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"

namespace {

TEST(ContextCategories, FontBoxesFollowThePreparedFontList)
{
    RibbonFixture ribbon;
    KVAppContextCategories contexts(ribbon.bar);
    contexts.CreateTextToolsCategory();
    auto* box = ribbon.bar.FindElement<KVAppRibbonComboBox>(32790, Kind::FontComboBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCount(), 0);
    KVFontFamilyList families;
    for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) {
        auto* family = new KVFontFamily;
        family->SetName(KVString(name));
        families.AddSorted(family);
    }
    auto fonts = std::make_shared<KVAppRibbonFontComboBox>(32790, KVAppRibbonFontComboBox::kAllFontTypes, 1, 0);
    fonts->Build(families);
    contexts.SetFontList(fonts);
    EXPECT_EQ(box->GetCount(), 3);
    EXPECT_EQ(box->GetItem(1), QStringLiteral("Beta"));
    families.DeleteAll();
}

} // namespace

#include <QMenu>

namespace {

TEST(ContextCategories, ACollapsedFontPanelOffersItsSizesAndPalette)
{
    // Collapsed, the text tools' Font panel still lets the size be chosen from the box's list and
    // the colour from the button's palette.
    RibbonFixture ribbon;
    ribbon.Handle({32791, 32789});
    KVAppContextCategories contexts(ribbon.bar);
    contexts.CreateTextToolsCategory();
    KVAppRibbonPanel* font = nullptr;
    for (int c = 0; c < ribbon.bar.GetCategoryCount() && !font; ++c)
        if (KVAppRibbonCategory* category = ribbon.bar.GetCategory(c); category->FindByCommand(32791))
            for (int p = 0; p < category->GetPanelCount() && !font; ++p)
                for (int e = 0; e < category->GetPanel(p)->GetCount(); ++e)
                    if (category->GetPanel(p)->GetElement(e)->GetCommandId() == 32791)
                        font = category->GetPanel(p);
    ASSERT_NE(font, nullptr);
    ribbon.bar.BindCommands(ribbon.frame.GetCommands());
    ribbon.frame.GetCommands().UpdateAll();
    font->ShowPopup(ribbon.bar);
    QMenu* menu = nullptr;
    for (QMenu* shown : ribbon.bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (shown->isVisible())
            menu = shown;
    ASSERT_NE(menu, nullptr);
    QMenu* sizes = nullptr;
    QAction* colour = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->menu() && action->menu()->actions().size() == 67)
            sizes = action->menu();
        if (action->text() == QStringLiteral("Font Color"))
            colour = action;
    }
    ASSERT_NE(sizes, nullptr) << "the size box's list";
    EXPECT_NE(colour, nullptr);
    sizes->actions().at(4)->trigger();  // 12
    auto* box = ribbon.bar.FindElement<KVAppRibbonComboBox>(32791, Kind::ComboBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetEditText(), QStringLiteral("12"));
    EXPECT_EQ(ribbon.routed, std::vector<uint32_t>{32791});
    menu->close();
}

} // namespace

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace {

TEST(ContextCategories, TheSizeBoxShowsWholeSizesAndOpensAListThatCanBeRead)
{
    RibbonFixture ribbon;
    KVAppContextCategories contexts(ribbon.bar);
    ribbon.bar.show();
    contexts.ShowContextCategory(KVAppContextCategories::kTextTools, true);
    ribbon.bar.BindCommands(ribbon.frame.GetCommands());
    ribbon.bar.resize(1000, ribbon.bar.CalcHeight());
    ribbon.bar.RecalcLayout();
    QApplication::processEvents();
    auto* box = ribbon.bar.FindElement<KVAppRibbonComboBox>(32791, Kind::ComboBox);
    ASSERT_NE(box, nullptr);
    QComboBox* window = box->GetComboWindow();
    ASSERT_TRUE(window && window->isVisible() && window->lineEdit());
    // The edit holds the widest size, its button beside it.
    const int widest = QFontMetrics(window->lineEdit()->font()).horizontalAdvance(QStringLiteral("128"));
    EXPECT_GE(window->lineEdit()->width(), widest + 4);
    EXPECT_LE(window->lineEdit()->geometry().right(), window->width());

    // The list opens wide enough for its sizes beside its scroll bar, about 200 pixels high.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    window->showPopup();
    QAbstractItemView* list = window->view();
    ASSERT_TRUE(list->window()->isVisible());
    const int widestItem = QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("128"));
    EXPECT_GE(list->viewport()->width(), widestItem + 8);
    EXPECT_LE(list->window()->height(), 240);
    EXPECT_GE(list->window()->height(), 120);
    window->hidePopup();
}

} // namespace
