// A ribbon colour button: a swatch of the current colour in place of an image, and a pop-up of
// the theme colours, their shades and the standard colours, an automatic colour and "More
// Colors...". Colours are 0x00BBGGRR values; choosing one sends the command.
#pragma once

#include <memory>

#include "app/ribbon/KVAppRibbonElement.h"

class QAction;
class QMenu;

class KVAppRibbonColorButton : public KVAppRibbonElement {
public:
    static constexpr uint32_t kAutomatic = 0xFFFFFFFF;
    static constexpr uint32_t kBorder = 0xC5C5C5;  // RGB (197, 197, 197)
    static constexpr int kBoxSize = 17;

    KVAppRibbonColorButton(uint32_t commandId, const QString& text, int imageSide);
    ~KVAppRibbonColorButton() override;

    // The swatch's side: 32 or more gives 32, anything less 16.
    int GetImageSide() const { return m_side; }
    // The small image a 16-pixel button reports is empty; the large one is side x side.
    QSize GetImageSize(bool large) const;

    void SetColor(uint32_t color) { m_color = color; }
    // kAutomatic while the automatic colour is chosen.
    uint32_t GetColor() const { return m_color; }
    // The entry above the palette. It chooses the automatic colour, or with a command of its own
    // ("No Background") sends that command and leaves the colour as it is.
    void EnableAutomaticButton(const QString& label, uint32_t automatic, uint32_t command = 0)
    {
        m_automaticLabel = label;
        m_automatic = automatic;
        m_automaticCommand = command;
    }
    uint32_t GetAutomaticCommand() const { return m_automaticCommand; }
    // What the automatic entry does, as a click on it in the pop-up.
    void ChooseAutomatic();
    void BindFurtherCommands(kvp::CommandActions& commands) override;
    uint32_t GetAutomaticColor() const { return m_automatic; }
    void SetOtherButtonToolTip(const QString& text) { m_otherTip = text; }
    // Chooses a colour as the pop-up does: stores it and sends the command. The automatic value
    // stores the automatic colour when the button has one.
    void ChooseColor(uint32_t color);

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    void OnClick(const QPoint& below) override;

    static uint32_t ToColorRef(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

private:
    std::unique_ptr<QMenu> BuildPopup();

    int m_side;
    uint32_t m_color = 0;  // black
    uint32_t m_automatic = kAutomatic;
    QString m_automaticLabel;
    uint32_t m_automaticCommand = 0;
    QAction* m_automaticAction = nullptr;  // owned by the frame's command actions
    QString m_otherTip;
    std::unique_ptr<QMenu> m_popup;
};
