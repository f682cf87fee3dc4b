// What a theme's design gives the ribbon for one asset: a category name and panels of entries,
// each entry a property with its kind, initial value, label and the script variable it edits.
// The theme asset model fills it from the design's property description; the ribbon writes the
// command id it gives each entry back into it.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct KVAppPropertyEntry {
    enum class Kind { Missing, Null, Boolean, Date, Color, TextFormat, String, Number, Array, Other };

    Kind kind = Kind::Missing;
    std::optional<QString> title;
    std::optional<QString> variable;
    QString valueText;             // the value as text
    bool boolean = false;
    double number = 0;
    QDateTime date;
    uint32_t color = 0;            // 0x00BBGGRR, the Color value's offset colour
    QStringList items;             // Array values as texts
    std::optional<int> editWidth;
    QString descriptionTitle;
    QString description;
    QString dateTimeMode;          // "KVDTMTimeOnly", "KVDTMDateOnly", other
    QString textFormatMode;        // "KVFTMFontOnly", "KVFTMTextBlockOnly", empty, other
    QString textBlockPanelName;    // empty: "Text Block"
    bool useSlider = false;
    std::optional<int> minimum;
    std::optional<int> maximum;
    std::optional<int> sliderWidth;

    // Written by the ribbon: the control's command id (-1 none), and whether one was given (the
    // id is -1 too once the range is used up).
    int commandId = -1;
    bool commandAssigned = false;
    // Written for TextFormat values: the last id the panel's tools wrote into the format itself
    // (the entry keeps its own id, which no control of the panel carries).
    std::optional<int> formatCommandId;
    // Written for Color values: the initial colour given to the control.
    std::optional<uint32_t> initialColor;
};

struct KVAppPropertyPanel {
    std::optional<QString> name;  // a panel without a name cancels the category
    std::vector<KVAppPropertyEntry> entries;
};

struct KVAppPropertyDescription {
    QString categoryName;
    std::vector<KVAppPropertyPanel> panels;
    // The add-actor sequence action of a theme without children of its kind: the initial
    // transform panel follows the others.
    bool addInitialTransform = false;
};

// The theme's bitmaps by dictionary name (null image: no bitmap of that name).
using KVAppThemeBitmapLookup = std::function<QImage(const QString& name)>;
