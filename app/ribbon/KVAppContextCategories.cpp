// Contextual categories: showing and hiding by context id, the text and print categories, and
// the controls built from a theme asset's property panels.
#include "app/ribbon/KVAppContextCategories.h"

#include <QMenu>
#include <QPainter>
#include <cmath>

#include "app/ribbon/KVAppDesignProperties.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonBuilder.h"
#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonCheckBox.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonDateTime.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "app/ribbon/KVAppRibbonLabel.h"
#include "app/ribbon/KVAppRibbonSeparator.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "platform/ui/Cursors.h"

namespace {
using Kind = KVAppRibbonElement::Kind;

struct Tool {
    uint32_t id;
    const char* text;
    const char* tip;
};
// Font tools in their order; id 0 is a separator.
constexpr Tool kFontTools[] = {
    {32792, "A+", "Grow Font"}, {32794, "A-", "Shrink Font"}, {0, nullptr, nullptr},
    {32788, "Clear", "Clear Formatting"}, {0, nullptr, nullptr}, {32786, "B", "Bold"}, {32793, "I", "Italic"},
    {32799, "U", "Underline"}, {32787, "Aa", "Change Case"}, {0, nullptr, nullptr},
};
// The line spacings (33688 ... 33357) of the Line Spacing button.
constexpr uint16_t kLineSpacingMenu = 147;
constexpr Tool kParagraphTools[] = {
    {32918, "Bullets", "Bullets"}, {0, nullptr, nullptr}, {32920, "<<", "Decrease Indent"},
    {32926, ">>", "Increase Indent"}, {0, nullptr, nullptr}, {32928, "Spacing", "Line Spacing"},
    {0, nullptr, nullptr}, {32915, "Left", "Align Text Left"}, {32919, "Center", "Center"},
    {32916, "Right", "Align Text Right"}, {32927, "Justify", "Justify"},
};

std::unique_ptr<KVAppRibbonColorButton> PaletteButton(uint32_t id, const QString& text, int side, const QString& otherTip)
{
    auto button = std::make_unique<KVAppRibbonColorButton>(id, text, side);
    button->SetOtherButtonToolTip(otherTip);
    return button;
}

std::unique_ptr<KVAppRibbonButton> ToolButton(const Tool& tool)
{
    auto button = std::make_unique<KVAppRibbonButton>(tool.id, QString::fromUtf8(tool.text));
    button->SetToolTip(QString::fromUtf8(tool.tip));
    return button;
}

// The font sizes of the size box: 8 to 60, 62 to 72 in steps of 2, then the large ones.
QStringList FontSizes()
{
    QStringList sizes;
    for (int size = 8; size <= 60; ++size)
        sizes << QString::number(size);
    for (int size = 62; size <= 72; size += 2)
        sizes << QString::number(size);
    for (int size : {76, 80, 88, 96, 104, 112, 120, 128})
        sizes << QString::number(size);
    return sizes;
}
} // namespace

void KVAppContextCategories::SetFontList(std::shared_ptr<const KVAppRibbonFontComboBox> fonts)
{
    m_fonts = std::move(fonts);
    if (!m_fonts)
        return;
    for (int c = 0; c < m_bar.GetCategoryCount(); ++c) {
        const KVAppRibbonCategory& category = *m_bar.GetCategory(c);
        for (int p = 0; p < category.GetPanelCount(); ++p) {
            const KVAppRibbonPanel& panel = *category.GetPanel(p);
            for (int e = 0; e < panel.GetCount(); ++e)
                if (panel.GetElement(e)->GetKind() == Kind::FontComboBox) {
                    auto& box = static_cast<KVAppRibbonComboBox&>(*panel.GetElement(e));
                    const int selection = box.GetCurSel();
                    box.SetFonts(*m_fonts);
                    box.SelectItem(selection >= 0 ? selection : 10);
                }
        }
    }
}

int KVAppContextCategories::NextContextID()
{
    return m_nextContextId < kContextIdEnd ? m_nextContextId++ : -1;
}

int KVAppContextCategories::NextCommandID()
{
    return m_nextCommandId < kCommandIdEnd ? m_nextCommandId++ : -1;
}

void KVAppContextCategories::ShowContextCategory(uint32_t id, bool activate, const std::function<void()>& restore)
{
    kvp::WaitCursor wait;
    if (id == kTextTools)
        CreateTextToolsCategory();
    if (id == kPrintOptions)
        CreatePrintOptionsCategory();
    if (m_bar.isHidden())
        return;
    if (id != 0) {
        m_bar.ShowContextCategories(id, true, activate);
    } else if (m_bar.HideAllContextCategories() && restore) {
        restore();
    }
    m_bar.RecalcLayout();
    m_bar.repaint();
}

void KVAppContextCategories::HideContextCategory(uint32_t id, const std::function<void()>& restore)
{
    kvp::WaitCursor wait;
    if (m_bar.isHidden() || id == 0)
        return;
    const KVAppRibbonCategory* active = m_bar.GetActiveCategory();
    m_bar.ShowContextCategories(id, false);
    // The tab the user was on went away: the main categories' own tab comes back.
    if (active && !m_bar.GetActiveCategory() && restore) {
        restore();
        m_bar.RecalcLayout();
    }
    m_bar.repaint();
}

void KVAppContextCategories::FillFontPanel(KVAppRibbonPanel& panel, bool sharedList)
{
    panel.SetJustifyColumns(true);
    // With an edit part: a font the list lacks (a device font) still shows its name.
    auto font = std::make_unique<KVAppRibbonComboBox>(32790, true, 200, QString(), Kind::FontComboBox);
    // Both the shared box and a property's copy show the font list the font-list thread built.
    (void)sharedList;
    if (m_fonts)
        font->SetFonts(*m_fonts);
    font->SelectItem(10);
    font->SetDropDownHeight(350);
    panel.Add(std::move(font));
    auto size = std::make_unique<KVAppRibbonComboBox>(32791, true, 30, QString());
    for (const QString& text : FontSizes())
        size->AddItem(text);
    size->SelectItem(3);
    size->SetDropDownHeight(200);
    panel.Add(std::move(size));
    for (const Tool& tool : kFontTools) {
        if (tool.id == 0) {
            panel.Add(std::make_unique<KVAppRibbonSeparator>());
            continue;
        }
        auto button = ToolButton(tool);
        if (tool.id == 32787) {
            auto menu = std::make_unique<QMenu>();
            for (const char* item : {"&Sentence case", "&lowercase", "&UPPERCASE", "&Capitalize Each Word", "&tOGGLE cASE"})
                menu->addAction(QString::fromUtf8(item));
            button->SetMenu(std::move(menu));
        }
        panel.Add(std::move(button));
    }
    auto colour = PaletteButton(32789, QStringLiteral("Font Color"), 16, QStringLiteral("More Colors"));
    colour->EnableAutomaticButton(QStringLiteral("&Automatic"), 0);
    colour->SetColor(KVAppRibbonColorButton::ToColorRef(0xFF0000));
    panel.Add(std::move(colour));
}

void KVAppContextCategories::FillTextBlockPanel(KVAppRibbonPanel& panel, bool textTools)
{
    panel.SetJustifyColumns(true);
    for (const Tool& tool : kParagraphTools) {
        if (tool.id == 0) {
            panel.Add(std::make_unique<KVAppRibbonSeparator>());
            continue;
        }
        auto button = ToolButton(tool);
        if (tool.id == 32928 && textTools)
            button->SetMenuResource(kLineSpacingMenu);
        panel.Add(std::move(button));
    }
    if (!textTools)
        return;
    panel.Add(std::make_unique<KVAppRibbonSeparator>());
    auto background = PaletteButton(32941, QStringLiteral("Background"), 16, QStringLiteral("More Background Colors"));
    background->EnableAutomaticButton(QStringLiteral("&No Background"), KVAppRibbonColorButton::kAutomatic, 33360);
    background->SetColor(KVAppRibbonColorButton::ToColorRef(0xFFFFFF));
    panel.Add(std::move(background));
    auto border = PaletteButton(32917, QStringLiteral("Border"), 16, QStringLiteral("More Border Colors"));
    border->EnableAutomaticButton(QStringLiteral("&No Border"), KVAppRibbonColorButton::kAutomatic, 33361);
    border->SetColor(KVAppRibbonColorButton::ToColorRef(0xFFFFFF));
    panel.Add(std::move(border));
}

void KVAppContextCategories::CreateTextToolsCategory()
{
    if (m_textToolsBuilt)
        return;
    KVAppRibbonCategory* category = m_bar.AddContextCategory(QStringLiteral("Format\njp"), QStringLiteral("Text Tools"),
                                                             kTextTools, 5, KVAppRibbonBuilder::kToolImages);
    KVAppRibbonPanel& edit = *category->AddPanel(QStringLiteral("Edit"), 3);
    edit.Add(std::make_unique<KVAppRibbonButton>(57635, KVAppRibbonBuilder::Text(27512, "Cut"), 1));
    edit.Add(std::make_unique<KVAppRibbonButton>(57634, KVAppRibbonBuilder::Text(27513, "Copy"), 2));
    edit.Add(std::make_unique<KVAppRibbonButton>(57637, KVAppRibbonBuilder::Text(27514, "Paste"), 0));
    FillFontPanel(*category->AddPanel(QStringLiteral("Font\nzf"), 3), true);
    FillTextBlockPanel(*category->AddPanel(QStringLiteral("Text Block\nzp"), 4), true);
    m_textToolsBuilt = true;
}

void KVAppContextCategories::CreatePrintOptionsCategory()
{
    if (m_printOptionsBuilt)
        return;
    KVAppRibbonCategory* category = m_bar.AddContextCategory(QStringLiteral("Print Options"), QStringLiteral("PrintOptions"),
                                                             kPrintOptions, 0, KVAppRibbonBuilder::kMainImages);
    auto gallery = std::make_unique<KVAppRibbonGallery>(33645, QStringLiteral("Layouts"), m_bar.GetPicture(467), 50);
    gallery->SetIconsInRow(4);
    gallery->SetItemToolTips({QStringLiteral("Three Points Vertical"), QStringLiteral("Four Points Square"),
                              QStringLiteral("Four Points Vertical"), QStringLiteral("Six Points Square"),
                              QStringLiteral("Six Points Vertical")});
    category->AddPanel(QStringLiteral("Layout"))->Add(std::move(gallery));
    category->AddPanel(QStringLiteral("Done"))->Add(std::make_unique<KVAppRibbonButton>(33651, QStringLiteral("Done"), 15, 15));
    m_printOptionsBuilt = true;
}

void KVAppContextCategories::AddInitialTransform(KVAppRibbonCategory& category)
{
    KVAppRibbonPanel& panel = *category.AddPanel(QStringLiteral("Initial Transform"));
    panel.SetJustifyColumns(true);
    panel.Add(std::make_unique<KVAppRibbonLabel>(QStringLiteral("Opacity:")));
    auto slider = std::make_unique<KVAppRibbonSlider>(25001, 100);
    slider->SetRange(0, 100);
    slider->SetPos(100);
    panel.Add(std::move(slider));
    panel.Add(std::make_unique<KVAppRibbonButton>(25002, KVAppRibbonBuilder::Text(25002, "Clear Opacity")));
}

KVAppRibbonCategory* KVAppContextCategories::BuildContextCategory(KVAppPropertyDescription& description, int& contextId,
                                                                  KVAppRibbonCategory* previous,
                                                                  const KVAppThemeBitmapLookup& bitmaps)
{
    if (previous)
        m_bar.RemoveCategory(previous);
    if (description.categoryName.isEmpty())
        return nullptr;
    if (contextId < 0)
        contextId = NextContextID();
    KVAppRibbonCategory* category = m_bar.AddContextCategory(description.categoryName, description.categoryName,
                                                             static_cast<uint32_t>(contextId), 7,
                                                             KVAppRibbonBuilder::kMainImages);
    for (KVAppPropertyPanel& source : description.panels) {
        if (!source.name) {
            m_bar.RemoveCategory(category);
            return nullptr;
        }
        KVAppRibbonPanel* panel = category->AddPanel(*source.name);
        panel->SetJustifyColumns(true);
        for (KVAppPropertyEntry& entry : source.entries)
            if (!AddControl(*category, panel, entry, bitmaps)) {
                m_bar.RemoveCategory(category);
                return nullptr;
            }
    }
    if (description.addInitialTransform)
        AddInitialTransform(*category);
    return category;
}

KVAppRibbonCategory* KVAppContextCategories::BuildContextCategory(KVOAsset& asset)
{
    KVAppDesignProperties properties;
    if (!properties.Read(asset))
        return nullptr;
    auto* previous = static_cast<KVAppRibbonCategory*>(asset.GetDesignMarker());
    asset.SetDesignMarker(nullptr);
    // The id stays with the asset, so a rebuilt category keeps it.
    int contextId = asset.GetDesignValue();
    if (contextId < 0 && !properties.GetDescription().categoryName.isEmpty()) {
        contextId = NextContextID();
        asset.SetDesignValue(contextId);
    }
    KVAppRibbonCategory* category = BuildContextCategory(properties.GetDescription(), contextId, previous,
                                                         properties.GetBitmaps());
    properties.WriteBack();
    asset.SetDesignMarker(category);
    return category;
}

void KVAppContextCategories::ResetContextCategory(KVOAssetDesignElement& element)
{
    if (auto* category = static_cast<KVAppRibbonCategory*>(element.GetDesignMarker2())) {
        m_bar.RemoveCategory(category);
        element.SetDesignMarker2(nullptr);
        if (element.GetDesignValue() >= 0)
            return;
    }
    if (element.GetDesignValue() < 0)
        element.SetDesignValue(NextContextID());
}

bool KVAppContextCategories::AddControl(KVAppRibbonCategory& category, KVAppRibbonPanel*& panel,
                                        KVAppPropertyEntry& entry, const KVAppThemeBitmapLookup& bitmaps)
{
    using EntryKind = KVAppPropertyEntry::Kind;
    const bool hasValue = entry.kind != EntryKind::Missing;
    if (!hasValue) {
        // A title alone is a label; anything else without a value gives nothing.
        if (entry.title && !entry.variable)
            panel->Add(std::make_unique<KVAppRibbonLabel>(*entry.title));
        return true;
    }
    if (entry.kind == EntryKind::Null) {
        panel->Add(std::make_unique<KVAppRibbonSeparator>());
        return true;
    }
    if (!entry.title || !entry.variable)
        return true;
    const QString& title = *entry.title;
    const QString& variable = *entry.variable;
    const int id = NextCommandID();
    entry.commandId = id;
    entry.commandAssigned = true;
    const uint32_t command = static_cast<uint32_t>(id);
    const int width = entry.editWidth ? *entry.editWidth : std::max(32, 7 * static_cast<int>(entry.valueText.size()));

    std::unique_ptr<KVAppRibbonElement> control;
    auto edit = [&] {
        auto element = std::make_unique<KVAppRibbonEdit>(command, width, title);
        element->SetEditText(entry.valueText);
        return element;
    };
    switch (entry.kind) {
    case EntryKind::Boolean:
        control = std::make_unique<KVAppRibbonCheckBox>(command, title);
        break;
    case EntryKind::Date: {
        const int mode = entry.dateTimeMode == QStringLiteral("KVDTMTimeOnly")   ? KVAppRibbonDateTime::kTime
                         : entry.dateTimeMode == QStringLiteral("KVDTMDateOnly") ? KVAppRibbonDateTime::kDate
                                                                                 : KVAppRibbonDateTime::kDateAndTime;
        auto element = std::make_unique<KVAppRibbonDateTime>(command, mode, title);
        element->SetTime(entry.date);
        control = std::move(element);
        break;
    }
    case EntryKind::Color: {
        entry.initialColor = entry.color;
        auto element = PaletteButton(command, title, 32, QStringLiteral("More Colors"));
        element->SetColor(entry.color);
        control = std::move(element);
        break;
    }
    case EntryKind::TextFormat: {
        const QString& mode = entry.textFormatMode;
        if (mode.isEmpty() || mode == QStringLiteral("KVFTMFontOnly")) {
            const int first = panel->GetCount();
            FillFontPanel(*panel, false);
            BindFontPanel(*panel, first, variable, entry);
        } else if (mode == QStringLiteral("KVFTMTextBlockOnly")) {
            const int first = panel->GetCount();
            FillTextBlockPanel(*panel, false);
            BindTextBlockPanel(*panel, first, variable, entry);
        } else {
            const int first = panel->GetCount();
            FillFontPanel(*panel, false);
            BindFontPanel(*panel, first, variable, entry);
            // The paragraph tools get a panel of their own, which takes the entries that follow.
            panel = category.AddPanel(entry.textBlockPanelName.isEmpty() ? QStringLiteral("Text Block")
                                                                          : entry.textBlockPanelName);
            FillTextBlockPanel(*panel, false);
            BindTextBlockPanel(*panel, 0, variable, entry);
        }
        return true;
    }
    case EntryKind::String:
        control = edit();
        break;
    case EntryKind::Number: {
        const bool whole = std::floor(entry.number) == entry.number;
        if (whole && entry.useSlider && entry.minimum && entry.maximum) {
            panel->Add(std::make_unique<KVAppRibbonLabel>(title));
            auto slider = std::make_unique<KVAppRibbonSlider>(command, entry.sliderWidth.value_or(100));
            slider->SetRange(*entry.minimum, *entry.maximum);
            slider->SetPos(static_cast<int>(entry.number));
            control = std::move(slider);
        } else {
            control = edit();
        }
        break;
    }
    case EntryKind::Array: {
        if (entry.items.isEmpty())
            return true;
        if (bitmaps && !bitmaps(entry.items.front()).isNull()) {
            // Every item must be a bitmap of the theme, shown at 32 x 32.
            QImage strip(32 * static_cast<int>(entry.items.size()), 32, QImage::Format_ARGB32_Premultiplied);
            strip.fill(Qt::transparent);
            QPainter painter(&strip);
            for (int i = 0; i < entry.items.size(); ++i) {
                const QImage bitmap = bitmaps(entry.items[i]);
                if (bitmap.isNull())
                    return false;
                painter.drawImage(QRect(32 * i, 0, 32, 32), bitmap);
            }
            painter.end();
            auto gallery = std::make_unique<KVAppRibbonGallery>(command, title, strip, 32);
            gallery->SetIconsInRow(4);
            control = std::move(gallery);
        } else {
            panel->Add(std::make_unique<KVAppRibbonLabel>(title));
            auto combo = std::make_unique<KVAppRibbonComboBox>(command, false, 10 * static_cast<int>(entry.items.front().size()),
                                                               QString());
            for (const QString& item : entry.items)
                combo->AddItem(item);
            control = std::move(combo);
        }
        break;
    }
    default:
        return true;
    }
    control->SetKeyTip(variable);
    control->SetToolTip(entry.descriptionTitle);
    control->SetDescription(entry.description);
    panel->Add(std::move(control));
    return true;
}

void KVAppContextCategories::BindFontPanel(KVAppRibbonPanel& panel, int first, const QString& variable,
                                           KVAppPropertyEntry& entry)
{
    struct Binding {
        uint32_t id;
        const char* member;  // null: the variable itself
        bool newId;
        bool written;
    };
    static constexpr Binding kBindings[] = {
        {32790, "font", true, true},       {32791, "size", true, true},   {32792, "size", false, false},
        {32794, "size", false, false},     {32788, nullptr, true, false}, {32786, "bold", true, true},
        {32793, "italic", true, true},     {32799, "underline", true, true}, {32787, nullptr, true, false},
        {32789, "color", true, true},
    };
    for (const Binding& binding : kBindings) {
        KVAppRibbonElement* element = nullptr;
        for (int i = first; i < panel.GetCount() && !element; ++i)
            if (panel.GetElement(i)->GetCommandId() == binding.id)
                element = panel.GetElement(i);
        // Grow and shrink keep their standard ids; the counter still moves on for each.
        const int id = NextCommandID();
        if (!element)
            continue;
        if (binding.newId) {
            element->SetCommandId(static_cast<uint32_t>(id));
            if (binding.written)
                entry.formatCommandId = id;
        }
        element->SetKeyTip(binding.member ? variable + u'.' + QString::fromUtf8(binding.member) : variable);
    }
}

void KVAppContextCategories::BindTextBlockPanel(KVAppRibbonPanel& panel, int first, const QString& variable,
                                                KVAppPropertyEntry& entry)
{
    struct Binding {
        uint32_t id;
        const char* member;
        const char* value;
        bool written;
    };
    static constexpr Binding kBindings[] = {
        {32918, "bullet", "", true},        {32920, "blockIndent", "decrease", true},
        {32926, "blockIndent", "increase", false}, {32928, "leading", "", true},
        {32915, "align", "left", true},     {32919, "align", "center", false},
        {32916, "align", "right", false},   {32927, "align", "justify", false},
        {32941, nullptr, "", false},        {32917, nullptr, "", false},
    };
    for (const Binding& binding : kBindings) {
        KVAppRibbonElement* element = nullptr;
        for (int i = first; i < panel.GetCount() && !element; ++i)
            if (panel.GetElement(i)->GetCommandId() == binding.id)
                element = panel.GetElement(i);
        if (!element)
            continue;
        const int id = NextCommandID();
        element->SetCommandId(static_cast<uint32_t>(id));
        if (binding.written)
            entry.formatCommandId = id;
        element->SetKeyTip(binding.member ? variable + u'.' + QString::fromUtf8(binding.member) : variable);
        element->SetMenuKeyTip(QString::fromUtf8(binding.value));
    }
}
