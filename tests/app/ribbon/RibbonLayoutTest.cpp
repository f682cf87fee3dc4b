// Panel and category layout: heights, width lists, columns of four and the collapse steps as the
// bar narrows, and pictures of the bar at two widths.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <iterator>
#include <cstdlib>
#include <set>

#include "app/KVAppLooks.h"
#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonCheckBox.h"
#include "app/ribbon/KVAppRibbonLabel.h"
#include "tests/app/ribbon/RibbonFixture.h"

namespace {

using Form = KVAppRibbonElement::Form;

struct Layout : ::testing::Test {
    RibbonFixture ribbon;
    QFont font{QStringLiteral("DejaVu Sans")};
    KVAppRibbonMetrics metrics;
    KVAppRibbonCategory* category = nullptr;

    void SetUp() override
    {
        font.setPixelSize(11);
        metrics.textHeight = 13;
        category = ribbon.bar.AddCategory(QStringLiteral("Test"), KVAppRibbonBuilder::kMainImages);
    }
    QFontMetrics Font() const { return QFontMetrics(font); }
};

TEST_F(Layout, PanelAndCategoryHeights)
{
    EXPECT_EQ(category->GetMaxHeight(Font(), metrics), KVAppRibbonCategory::kExtraHeight);  // no panels
    KVAppRibbonPanel& panel = *category->AddPanel(QStringLiteral("Panel"));
    panel.Add(std::make_unique<KVAppRibbonCheckBox>(1, QStringLiteral("One")));
    // Four rows of max(13, 16) + 2, two margins of 2, and 4.
    EXPECT_EQ(panel.GetHeight(Font(), metrics), 80);
    // A large button is taller than the rows with a bigger font.
    metrics.textHeight = 10;
    metrics.largeImage = 64;
    panel.Add(std::make_unique<KVAppRibbonButton>(2, QStringLiteral("Big"), 0, 0));
    EXPECT_EQ(panel.GetHeight(Font(), metrics), Font().height() + 64 + 6 + 8);
}

TEST_F(Layout, SmallElementsStandInColumnsOfFour)
{
    KVAppRibbonPanel& panel = *category->AddPanel(QStringLiteral("Checks"));
    for (uint32_t id = 1; id <= 6; ++id)
        panel.Add(std::make_unique<KVAppRibbonCheckBox>(id, QStringLiteral("Check %1").arg(id)));
    const int height = panel.GetHeight(Font(), metrics);
    panel.RecalcWidths(Font(), metrics, height);
    panel.Reposition(Font(), metrics, QRect(0, 0, panel.GetWidths().front(), height), 0);
    const int first = panel.GetElement(0)->GetRect().left();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(panel.GetElement(i)->GetRect().left(), first);
    EXPECT_GT(panel.GetElement(4)->GetRect().left(), first);
    EXPECT_EQ(panel.GetElement(5)->GetRect().left(), panel.GetElement(4)->GetRect().left());
    EXPECT_LT(panel.GetElement(1)->GetRect().top(), panel.GetElement(2)->GetRect().top());
}

TEST_F(Layout, WidthListsOfColumnAndRowPanels)
{
    // Large buttons lose their large form from the end, then their text.
    KVAppRibbonPanel& buttons = *category->AddPanel(QStringLiteral("Buttons"));
    for (uint32_t id = 1; id <= 3; ++id)
        buttons.Add(std::make_unique<KVAppRibbonButton>(id, QStringLiteral("Command %1").arg(id), 1, 1));
    const int height = buttons.GetHeight(Font(), metrics);
    const int collapsed = buttons.RecalcWidths(Font(), metrics, height);
    const std::vector<int>& widths = buttons.GetWidths();
    ASSERT_GE(widths.size(), 3u);
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend()));
    EXPECT_EQ(std::adjacent_find(widths.begin(), widths.end()), widths.end());
    EXPECT_EQ(widths.back(), collapsed);
    EXPECT_TRUE(buttons.HasCollapsedForm());

    // One narrow element: its one width and no collapsed form.
    KVAppRibbonPanel& single = *category->AddPanel(QStringLiteral("A long panel name"));
    single.Add(std::make_unique<KVAppRibbonButton>(9, QStringLiteral("Go"), 1, -1));
    single.RecalcWidths(Font(), metrics, height);
    EXPECT_EQ(single.GetWidths().size(), 1u);
    EXPECT_FALSE(single.HasCollapsedForm());

    // Rows: with a three-row layout only the three- and four-row widths and the collapsed one.
    KVAppRibbonPanel& rows = *category->AddPanel(QStringLiteral("Rows"));
    for (int i = 0; i < 8; ++i)
        rows.Add(std::make_unique<KVAppRibbonLabel>(QStringLiteral("Label number %1").arg(i)));
    ASSERT_FALSE(rows.AlignsByColumn());
    const int rowsCollapsed = rows.RecalcWidths(Font(), metrics, height);
    ASSERT_EQ(rows.GetWidths().size(), 3u);
    EXPECT_GT(rows.GetWidths()[0], rows.GetWidths()[1]);
    EXPECT_EQ(rows.GetWidths()[2], rowsCollapsed);
    rows.Reposition(Font(), metrics, QRect(0, 0, rows.GetWidths()[0], height), 0);
    std::set<int> tops;
    for (int i = 0; i < rows.GetCount(); ++i)
        tops.insert(rows.GetElement(i)->GetRect().top());
    EXPECT_EQ(tops.size(), 3u);
}

TEST_F(Layout, PanelsCollapseStepByStepAsTheBarNarrows)
{
    ribbon.ShowCategory(1, 1000);
    KVAppRibbonCategory& home = *ribbon.content.GetCategory(1);
    EXPECT_EQ(home.GetWidthIndexes(), (std::vector<int>{0, 0}));
    EXPECT_FALSE(home.GetPanel(1)->IsCollapsed());

    // Narrower: the Edit panel, with more steps left, gives way first.
    int previousEdit = 0;
    bool sawPartial = false;
    for (int width = 400; width >= 100; width -= 10) {
        ribbon.bar.resize(width, ribbon.bar.height());
        ribbon.bar.RecalcLayout();
        const std::vector<int> steps = home.GetWidthIndexes();
        EXPECT_GE(steps[1], previousEdit);
        previousEdit = steps[1];
        if (steps[0] == 0 && steps[1] > 0)
            sawPartial = true;
    }
    EXPECT_TRUE(sawPartial);
    // Too narrow for every collapsed panel: all collapse, each to its button.
    ribbon.bar.resize(60, ribbon.bar.height());
    ribbon.bar.RecalcLayout();
    EXPECT_TRUE(home.GetPanel(0)->IsCollapsed());
    EXPECT_TRUE(home.GetPanel(1)->IsCollapsed());
    EXPECT_TRUE(home.GetPanel(0)->GetElement(0)->GetRect().isEmpty());
    EXPECT_EQ(ribbon.bar.HitTest(home.GetPanel(1)->GetRect().center()), &home.GetPanel(1)->GetCollapseButton());
}

// A picture against the stored one; OW_UPDATE_RIBBON_GOLDEN writes it anew.
void ComparePicture(const QImage& drawn, const char* name)
{
    const QImage picture = drawn.convertToFormat(QImage::Format_ARGB32);
    const QString path = QStringLiteral(OW_RIBBON_GOLDEN_DIR "/") + QString::fromUtf8(name);
    if (std::getenv("OW_UPDATE_RIBBON_GOLDEN")) {
        picture.save(path);
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    golden = golden.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), golden.size());
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            different += picture.pixel(x, y) != golden.pixel(x, y);
    EXPECT_EQ(different, 0) << name;
}

void ComparePicture(KVAppRibbonBar& bar, const char* name)
{
    ComparePicture(bar.grab().toImage(), name);
}

TEST(RibbonPicture, HomeAtTwoWidths)
{
    RibbonFixture ribbon;
    ribbon.frame.OnCommand(57603, [](uint32_t) {});
    ribbon.frame.OnCommand(57643, [](uint32_t) {});
    ribbon.frame.OnUpdate(57644, [](kvp::CommandUI& state) { state.Enable(false); });
    ribbon.frame.GetCommands().UpdateAll();
    ribbon.content.GetCategory(2)->SetVisible(true);
    ribbon.ShowCategory(1, 640);
    ComparePicture(ribbon.bar, "home-640.png");
    ribbon.bar.resize(250, ribbon.bar.height());
    ribbon.bar.RecalcLayout();
    ComparePicture(ribbon.bar, "home-250.png");
}

// The tab row and the Home category in each of the application's looks, one above the other:
// the dark and grey looks, with and without their picture, write light on their own dark
// category; aqua and silver keep the light one.
TEST(RibbonPicture, HomeInEveryLook)
{
    RibbonFixture ribbon;
    ribbon.frame.OnCommand(57603, [](uint32_t) {});
    ribbon.frame.OnUpdate(57644, [](kvp::CommandUI& state) { state.Enable(false); });
    ribbon.frame.GetCommands().UpdateAll();
    const uint32_t looks[] = {9109, 9110, 9111, 9112, 9113, 9114};
    QImage sheet;
    QPainter painter;
    int row = 0;
    for (uint32_t id : looks) {
        bool picture = true;
        ribbon.looks.Install(CreateLookManager(id, picture));
        ribbon.ShowCategory(1, 520);
        const QImage bar = ribbon.bar.grab().toImage();
        if (sheet.isNull()) {
            sheet = QImage(bar.width(), bar.height() * static_cast<int>(std::size(looks)), QImage::Format_ARGB32);
            sheet.fill(Qt::white);
            painter.begin(&sheet);
        }
        painter.drawImage(0, bar.height() * row++, bar);
    }
    painter.end();
    ComparePicture(sheet, "home-looks.png");
}

} // namespace
