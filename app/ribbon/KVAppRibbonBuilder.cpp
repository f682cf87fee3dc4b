// The ribbon's content: categories, panels and the command of every element.
#include "app/ribbon/KVAppRibbonBuilder.h"

#include <QMenu>

#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonCheckBox.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "app/ribbon/KVAppRibbonLabel.h"
#include "app/ribbon/KVAppRibbonSeparator.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "app/ribbon/KVAppRibbonUndoButton.h"
#include "core/string/KVString.h"

namespace {
using Kind = KVAppRibbonElement::Kind;

void Button(KVAppRibbonPanel& panel, uint32_t id, const QString& text, int small, int large = -1)
{
    panel.Add(std::make_unique<KVAppRibbonButton>(id, text, small, large));
}

void Check(KVAppRibbonPanel& panel, uint32_t id, const QString& text)
{
    panel.Add(std::make_unique<KVAppRibbonCheckBox>(id, text));
}

void Separator(KVAppRibbonPanel& panel)
{
    panel.Add(std::make_unique<KVAppRibbonSeparator>());
}

void Label(KVAppRibbonPanel& panel, const QString& text)
{
    panel.Add(std::make_unique<KVAppRibbonLabel>(text));
}

KVAppRibbonEdit& Edit(KVAppRibbonPanel& panel, uint32_t id, int width, const QString& label)
{
    return static_cast<KVAppRibbonEdit&>(*panel.Add(std::make_unique<KVAppRibbonEdit>(id, width, label)));
}

void SpinEdit(KVAppRibbonPanel& panel, uint32_t id, int width, const QString& label, int minimum, int maximum)
{
    Edit(panel, id, width, label).EnableSpinButtons(minimum, maximum);
}

void Slider(KVAppRibbonPanel& panel, uint32_t id, int width, int minimum, int maximum, int position)
{
    auto slider = std::make_unique<KVAppRibbonSlider>(id, width);
    slider->SetRange(minimum, maximum);
    slider->SetPos(position);
    panel.Add(std::move(slider));
}
} // namespace

QString KVAppRibbonBuilder::Text(uint32_t id, const char* fallback)
{
    KVString text;
    if (id != 0 && text.LoadString(id) && text.GetLength() > 0)
        return QString::fromStdString(text.ToUtf8());
    return QString::fromUtf8(fallback);
}

QString KVAppRibbonBuilder::CommandLabel(uint32_t id, const char* fallback)
{
    QString prompt = Text(id, "");
    const qsizetype lineBreak = prompt.indexOf(QLatin1Char('\n'));
    QString label = lineBreak >= 0 ? prompt.mid(lineBreak + 1) : QString();
    label.remove(QLatin1Char('&'));
    return label.isEmpty() ? QString::fromUtf8(fallback) : label;
}

bool KVAppRibbonBuilder::Build(const Options& options)
{
    if (m_bar.GetImage(kMainImages.small, 0, kMainImages.smallSize).isNull())
        return false;
    struct Main {
        const char* text;
        KVAppRibbonCategory::Images images;
    };
    const Main mains[kMainCategories] = {
        {"Home\nh", kMainImages},    {"Home\nh", kMainImages},       {"Settings\nh", kMainImages},
        {"Settings\nh", kMainImages}, {"QR Codes\n", kMainImages},    {"Publish\nh", kPublishImages},
        {"Publish\nh", kPublishImages}, {"Settings\nh", kPublishImages}, {"Navigate\nh", kMainImages}};
    for (int i = 0; i < kMainCategories; ++i)
        m_categories[static_cast<size_t>(i)] =
            m_bar.AddCategory(QString::fromUtf8(mains[i].text), mains[i].images, i == 0 ? -1 : i);

    BuildHome(*m_categories[1]);
    BuildSettings(*m_categories[2], 0);
    BuildSettings(*m_categories[3], 1);
    BuildQrCodes(*m_categories[4]);
    BuildPublish(*m_categories[5], options.pdfQuality);
    BuildPublish(*m_categories[6], options.pdfQuality);
    BuildPublishSettings(*m_categories[7]);
    BuildNavigate(*m_categories[8]);
    BuildContextCategories(options);

    // The tab row's icon buttons: home page, video tutorials, help.
    for (const auto& [id, icon] : {std::pair{33719u, 36}, std::pair{33718u, 37}, std::pair{57670u, 39}}) {
        auto button = std::make_unique<KVAppRibbonButton>(id, QString(), -1, -1, Kind::IconButton);
        button->SetIcon(m_bar.GetImage(kMainImages.small, icon, kMainImages.smallSize));
        m_bar.AddTabButton(std::move(button));
    }
    for (KVAppRibbonCategory* category : m_categories)
        category->SetVisible(false);
    m_bar.SetActiveCategory(nullptr);
    m_bar.SetQuickAccessDefaults({57603, 57604, 57602});
    m_bar.SetQuickAccessCommands({57603, 57604, 57602});
    return true;
}

void KVAppRibbonBuilder::BuildHome(KVAppRibbonCategory& category)
{
    KVAppRibbonPanel& file = *category.AddPanel(QStringLiteral("File"));
    Button(file, 57603, Text(27502, "Save"), 26);
    Button(file, 57604, Text(27505, "Save As..."), 24);
    Button(file, 57602, Text(27503, "Close"), 25);

    KVAppRibbonPanel& edit = *category.AddPanel(QStringLiteral("Edit"));
    edit.SetKeyTip(QStringLiteral("zc"));
    edit.Add(std::make_unique<KVAppRibbonUndoButton>(57643, Text(27510, "Undo"), 12, 12));
    edit.Add(std::make_unique<KVAppRibbonUndoButton>(57644, Text(27511, "Redo"), 13, 13));
    Separator(edit);
    m_editPanel = &edit;
    RebuildEditPanel(m_editPanel, false);
}

void KVAppRibbonBuilder::RebuildEditPanel(KVAppRibbonPanel* editPanel, bool layoutPoint)
{
    if (!editPanel)
        return;
    for (int position = 20; position >= kEditFixedElements; --position)
        if (editPanel->GetCount() > position)
            editPanel->RemoveAt(position);
    if (layoutPoint) {
        Button(*editPanel, 33316, CommandLabel(33316, "Toggle Sound"), 34, 34);
    } else {
        Button(*editPanel, 57635, Text(27512, "Cut"), 1, 1);
        Button(*editPanel, 57634, Text(27513, "Copy"), 2, 2);
        Button(*editPanel, 57637, Text(27514, "Paste"), 0, 0);
    }
}

void KVAppRibbonBuilder::BuildSettings(KVAppRibbonCategory& category, int variant)
{
    if (variant == 0) {
        KVAppRibbonPanel& settings = *category.AddPanel(QStringLiteral("Settings"));
        settings.SetKeyTip(QStringLiteral("zj"));
        settings.SetJustifyColumns(true);
        settings.Add(std::make_unique<KVAppRibbonComboBox>(33386, false, 150, QStringLiteral("Aspect: \n")));
        Button(settings, 33388, QStringLiteral("Customize Aspect..."), -1);
        auto colour = std::make_unique<KVAppRibbonColorButton>(33389, QStringLiteral("Background Color \n"), 16);
        colour->EnableAutomaticButton(QStringLiteral("&Automatic"), KVAppRibbonColorButton::ToColorRef(0xFFFFFF));
        colour->SetOtherButtonToolTip(QStringLiteral("More Colors"));
        colour->SetColor(KVAppRibbonColorButton::ToColorRef(0xFFFFFF));
        settings.Add(std::move(colour));
    }
    KVAppRibbonPanel& bars = *category.AddPanel(QStringLiteral("Tool Bars"));
    bars.SetJustifyColumns(true);
    Check(bars, 33302, CommandLabel(33302, "Show/Hide Gallery Tool Bar"));
    if (variant == 0) {
        Check(bars, 33289, CommandLabel(33289, "Show/Hide Current Act Bar"));
        Check(bars, 33373, CommandLabel(33373, "Show/Hide Presentation Acts Bar"));
        Check(bars, 33274, CommandLabel(33274, "Show/Hide Sequence Bar"));
    } else {
        Check(bars, 33771, CommandLabel(33771, "Show/Hide Tour Media Bar"));
    }
    KVAppRibbonPanel& misc = *category.AddPanel(QStringLiteral("Miscellaneous"));
    misc.SetJustifyColumns(true);
    if (variant == 0) {
        Check(misc, 33670, Text(33670, "Remove Actors When Adding Acts"));
        Check(misc, 33672, Text(33672, "Mouse Clicks Stop Playback"));
    }
    Check(misc, 33767, Text(33767, "Current Theme Default Presentation"));
    Separator(misc);
    SpinEdit(misc, 33715, 40, QStringLiteral("Auto Save Interval (min.):\nil"), 0, 10);
}

void KVAppRibbonBuilder::BuildQrCodes(KVAppRibbonCategory& category)
{
    KVAppRibbonPanel& qr = *category.AddPanel(QStringLiteral("QR Code\nqr"));
    Edit(qr, 25030, 300, QStringLiteral("QR Code Title"));
    Edit(qr, 25031, 300, QStringLiteral("QR Code Text"));
    Button(qr, 25032, QStringLiteral("Generate QR Code"), 5, 5);
    m_qrPanel = &qr;
}

void KVAppRibbonBuilder::BuildPublish(KVAppRibbonCategory& category, uint32_t pdfQuality)
{
    KVAppRibbonPanel& publish = *category.AddPanel(QStringLiteral("Publish"));
    Button(publish, 33769, QStringLiteral("Manage Online Tours"), 11, 11);
    Separator(publish);
    Button(publish, 57606, QStringLiteral("Print Setup"), 5, 5);
    Button(publish, 57609, QStringLiteral("Print Preview"), 3, 3);
    Button(publish, 57607, QStringLiteral("Print"), 4, 4);
    Separator(publish);
    // The movie with its page, the viewer file and the self-contained viewer, beside the PDF.
    Button(publish, 33341, CommandLabel(33341, "Publish to Adobe® Flash®"), 0, 0);
    Button(publish, 33332, CommandLabel(33332, "Publish to Viewer"), 1, 1);
    Button(publish, 33334, CommandLabel(33334, "Publish to Projector"), 2, 2);
    // The self-running program is published from its own options, which this button opens.
    Button(publish, 33660, CommandLabel(33660, "Preview and Publish eVelquist™"), 8, 8);
    Button(publish, 33773, QStringLiteral("Publish to Adobe® Acrobat® PDF"), 17, 17);
    Slider(publish, 33775, 100, 0, 100, static_cast<int>(std::min<uint32_t>(pdfQuality, 100)));
    Separator(publish);
    Button(publish, 33774, QStringLiteral("Place FedEx Office® Print Order"), 18, 18);
}

void KVAppRibbonBuilder::BuildPublishSettings(KVAppRibbonCategory& category)
{
    KVAppRibbonPanel& settings = *category.AddPanel(QStringLiteral("Settings"));
    settings.SetJustifyColumns(true);
    Check(settings, 33729, QStringLiteral("Include Playback Buttons"));
    Check(settings, 33730, QStringLiteral("Mouse Clicks Advance Playback"));
}

void KVAppRibbonBuilder::BuildNavigate(KVAppRibbonCategory& category)
{
    KVAppRibbonPanel& navigation = *category.AddPanel(QStringLiteral("Navigation"));
    Button(navigation, 33622, QStringLiteral("Navigate Back"), 31, 31);
    Button(navigation, 33624, QStringLiteral("Navigate Forward"), 32, 32);
    Separator(navigation);
}

void KVAppRibbonBuilder::BuildContextCategories(const Options& options)
{
    auto context = [&](const char* text, const char* caption, uint32_t id, int colour,
                       const KVAppRibbonCategory::Images& images) {
        return m_bar.AddContextCategory(QString::fromUtf8(text), QString::fromUtf8(caption), id, colour, images);
    };

    KVAppRibbonPanel& sound = *context("Sound", "Sound Tools", 190, 7, kMainImages)->AddPanel(QStringLiteral("General"), 3);
    Check(sound, 33318, QStringLiteral("Loop Infinitely"));
    SpinEdit(sound, 33319, 60, QStringLiteral("Loops:\nil"), 1, 1000);
    Separator(sound);
    Label(sound, QStringLiteral("Initial Volume:"));
    Slider(sound, 33328, 100, 0, 100, 100);
    Separator(sound);
    Label(sound, QStringLiteral("Initial Balance:"));
    Slider(sound, 33329, 100, -100, 100, 0);

    KVAppRibbonPanel& actions = *context("Actions", "Actions", 203, 7, kMainImages)->AddPanel(QStringLiteral("Actions"), 3);
    Button(actions, 33317, Text(821, "Apply Remove Sound Action"), 35);
    Button(actions, 33320, Text(854, "Apply Modify Sound Volume Action"), 35);
    Button(actions, 33321, Text(855, "Apply Modify Sound Balance Action"), 35);
    Button(actions, 33221, CommandLabel(33221, "Delete Actor"), 27);

    KVAppRibbonPanel& link = *context("Link", "Link Tools", 202, 7, kMainImages)->AddPanel(QStringLiteral("General"), 3);
    Edit(link, 33330, 300, QStringLiteral("Link URL:\nil"));

    KVAppRibbonPanel& volume =
        *context("Change Sound Volume", "Sound Volume Tools", 191, 7, kToolImages)->AddPanel(QStringLiteral("Change Volume"));
    volume.SetJustifyColumns(true);
    Label(volume, QStringLiteral("New Volume:"));
    Slider(volume, 33323, 100, 0, 100, 100);
    Separator(volume);
    SpinEdit(volume, 33324, 60, QStringLiteral("Duration:\nil"), 0, 100);

    KVAppRibbonPanel& balance =
        *context("Sound Balance", "Sound Balance Tools", 192, 7, kToolImages)->AddPanel(QStringLiteral("Balance"));
    Label(balance, QStringLiteral("New Balance:"));
    Slider(balance, 33326, 100, -100, 100, 0);
    Separator(balance);
    SpinEdit(balance, 33327, 60, QStringLiteral("Duration:\nil"), -100, 100);

    KVAppRibbonPanel& transform =
        *context("Transform", "Transform Tools", 193, 6, kToolImages)->AddPanel(QStringLiteral("Transform"));
    transform.SetJustifyColumns(true);
    Edit(transform, 25000, 40, QStringLiteral("Duration:\nil"));
    Separator(transform);
    Label(transform, QStringLiteral("Opacity:"));
    Slider(transform, 25001, 100, 0, 100, 100);
    Button(transform, 25002, Text(25002, "Clear Opacity"), -1);
    Separator(transform);
    Label(transform, QStringLiteral("Rotation:"));
    Slider(transform, 25003, 100, 0, 360, 0);
    Button(transform, 25004, Text(25004, "Clear Rotation"), -1);

    KVAppRibbonPanel& initial = *context("Initial Transform", "Initial Transform Tools", 199, 6, kToolImages)
                                     ->AddPanel(QStringLiteral("Initial Transform"));
    initial.SetJustifyColumns(true);
    Label(initial, QStringLiteral("Opacity:"));
    Slider(initial, 25001, 100, 0, 100, 100);
    Button(initial, 25002, Text(25002, "Clear Opacity"), -1);

    KVAppRibbonCategory& layout = *context("eVelquist", "eVelquist", 198, 0, kPublishImages);
    KVAppRibbonPanel& layoutPanel = *layout.AddPanel(QStringLiteral("Layout"));
    auto gallery = std::make_unique<KVAppRibbonGallery>(33662, QStringLiteral("eVelquist"), m_bar.GetPicture(476), 105);
    gallery->SetIconsInRow(5);
    gallery->SetItemToolTips({QStringLiteral("No Notes"), QStringLiteral("Notes at Bottom"), QStringLiteral("Notes at Top"),
                              QStringLiteral("Notes on Left"), QStringLiteral("Notes on Right")});
    layoutPanel.Add(std::move(gallery));
    Separator(layoutPanel);
    Button(layoutPanel, 33661, CommandLabel(33661, "Publish eVelquist™"), 8, 8);
    Button(*layout.AddPanel(QStringLiteral("Done")), 33663, QStringLiteral("Done"), 9, 9);

    KVAppRibbonCategory& online = *context("Online Tours", "Online Tours", 201, 0, kPublishImages);
    KVAppRibbonPanel& sharing = *online.AddPanel(QStringLiteral("Sharing"));
    Button(sharing, 33766, QStringLiteral("Upload/Update this Tour"), 12, 12);
    Button(sharing, 33736, QStringLiteral("Manage Your Tours"), 13, 13);
    Separator(sharing);
    Button(sharing, 33735, QStringLiteral("Share on Facebook®"), 14, 14);
    Button(*online.AddPanel(QStringLiteral("Done")), 33725, QStringLiteral("Done"), 9, 9);

    Button(*context("FedEx Office®", "FedEx Office®", 204, 0, kPublishImages)->AddPanel(QStringLiteral("Done")), 33725,
           QStringLiteral("Done"), 9, 9);

    static constexpr const char* kMenus[10] = {"File",         "Edit",     "View",  "Animation", "Presentation",
                                               "Charting",     "Trace",    "Window", "Style",    "Help"};
    for (int i = 0; i < 10; ++i) {
        const QString name = QString::fromUtf8(kMenus[i]);
        KVAppRibbonCategory& category = *context((name + QStringLiteral(" Menu")).toUtf8().constData(),
                                                 (name + QStringLiteral(" Menu Items")).toUtf8().constData(),
                                                 180 + static_cast<uint32_t>(i), 0, kMainImages);
        KVAppRibbonPanel& panel = *category.AddPanel(QString());
        std::unique_ptr<QMenu> menu = options.classicMenu ? options.classicMenu(i) : nullptr;
        if (!menu)
            continue;  // no such sub-menu: the panel stays empty
        auto button = std::make_unique<KVAppRibbonButton>(0, name);
        button->SetMenu(std::move(menu));
        panel.Add(std::move(button));
    }
}
