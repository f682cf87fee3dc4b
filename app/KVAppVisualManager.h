// The application's own looks: a dark palette with an optional background picture behind the bars
// (KVAppVisualManager), and its grey, aqua and silver kinds. Windows read the palette entries and
// fill their backgrounds through the manager when it is one of these.
#pragma once

#include <array>
#include <cstdint>

#include <QImage>

#include "app/KVAppGradients.h"
#include "platform/ui/VisualManager.h"

class KVAppVisualManager : public kvp::VisualManager {
public:
    struct Palette {
        uint32_t buttonFill = 0xCE8639;
        uint32_t grey = 0xA0A0A0;
        std::array<uint32_t, 3> lightGreys{0xE0E0E0, 0xE0E0E0, 0xFFFFFF};
        std::array<uint32_t, 8> buttonText{0xA0A0A0, 0xFFFFFF, 0x000000, 0x808080,
                                           0xA0A0A0, 0xFFFFFF, 0x000000, 0x808080};
        uint32_t fill = 0xFDF3E8;
        std::array<uint32_t, 3> separator{0xD3A277, 0xFFFFFF, 0xC68855};
        uint32_t menuButtonFrame = 0xAB7A4E;
        std::array<uint32_t, 9> comboButton{0xFCDCD0, 0xFBCDB6, 0xF5C5B1, 0xFEF4E2, 0xFCDBCB,
                                            0xE1A58C, 0xF2997A, 0xEBB29F, 0xF2C6B5};
        std::array<uint32_t, 5> accents{0x9F5E35, 0xE7D1BF, 0xD2A57B, 0xC17F4D, 0x904A28};
        std::array<uint32_t, 3> paneAccents{0x55B38E, 0x503018, 0x2C946A};
        std::array<uint32_t, 4> progress{0xC7E5D9, 0x55B38E, 0x2C9269, 0x2C946A};
        uint32_t face = 0x845030;
        uint32_t titleSecond = 0x603018;
        std::array<uint32_t, 9> ribbonGradient{0xC8663A, 0x8F5531, 0x351D11, 0x995531, 0x4D2B18,
                                               0x1F110A, 0x783827, 0x602B19, 0x240F09};
    };

    // The background-picture switch is the caller's (one per process, kept by the application).
    explicit KVAppVisualManager(bool backgroundPicture = false);

    const Palette& GetPalette() const { return m_palette; }
    // The application face colour that windows use as their background.
    virtual uint32_t GetFaceColor() const { return m_palette.face; }
    virtual uint32_t GetTitleSecondColor() const { return m_palette.titleSecond; }
    int GetDefaultDarkening() const { return m_darkening; }
    // The frame around the stage: its top and left lines, then its bottom and right lines.
    std::array<uint32_t, 2> GetStageFrameColors() const { return {m_palette.paneAccents[1], m_palette.accents[1]}; }
    bool HasBackgroundPicture() const { return m_backgroundPicture; }
    static constexpr uint32_t kPictureResource = 452;
    static constexpr int kBackBufferWidth = 1920;
    static constexpr int kBackBufferHeight = 1200;
    // The background picture stretched to the back buffer; null when the program has none.
    const QImage& BackgroundPicture() const;

    // A window's client area: the gradient from face to title colour, its edges lightened by the
    // darkening percent.
    virtual void FillWindowBackground(QPainter& painter, const QRect& rect, int darkenPercent, bool vertical) const;
    virtual void FillAreaBackground(QPainter& painter, const QRect& rect, int darkenPercent, bool vertical) const;
    // A workspace window's whole area in the application's current looks, or the toolkit's window
    // colour without them.
    static void FillCurrentWindowBackground(QPainter& painter, const QWidget& window);
    virtual void FillBandGradient(QPainter& painter, const QRect& rect) const;

    void FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const override;
    // Separators: a gradient of the three separator colours, light in the middle.
    void DrawSeparator(QPainter& painter, const QRect& rect, bool vertical) const override;
    // Ribbon button faces in the look's greys.
    QColor DrawRibbonButtonFace(QPainter& painter, const QRect& rect, ButtonFace face) const override;
    // The picture (or face) behind the divider, a gradient across it, the grip strip of bitmap 446
    // and a line along each long edge.
    void FillPaneDivider(QPainter& painter, const QRect& rect, bool vertical, const QWidget* window) const override;
    static constexpr uint32_t kDividerStripResource = 446;
    // Pane captions: a line in the bars' face colour under the title, written in the caption text
    // colour.
    bool DrawPaneCaption(QPainter& painter, const QRect& rect, const QRect& textRect,
                         const QString& title) const override;
    QColor TabFaceColor() const override { return ColorFromRef(GetFaceColor()); }

    // The active ribbon category below the tab row (its tab joins it), and the colours of what
    // lies on it outside button faces.
    struct RibbonColors {
        QColor background, text, disabledText, frame, panelCaption, panelSeparator;
    };
    virtual void FillRibbonCategory(QPainter& painter, const QRect& rect) const;
    virtual RibbonColors GetRibbonColors() const;

    // How a bar's gradient is laid over it: ribbon colour numbers (1 to 9) of the top colour, the
    // colour ending the first band, colour D and the bottom colour; the first band's percent; the
    // alpha; two bands or three.
    struct Overlay {
        std::array<int, 4> colors;
        int percent;
        int alpha;
        bool twoBands;
    };
    virtual Overlay StatusBarOverlay() const { return {{4, 5, 5, 6}, 20, 128, false}; }
    virtual Overlay ToolBarOverlay() const;
    virtual Overlay RibbonBarOverlay() const;
    // The status bar is first lightened towards the bars' face colour (percent; 0 none).
    virtual int StatusBarHighlight() const { return 20; }
    // Toolbars take the overlay laid over their whole window (false: over the painted part only).
    virtual bool OverlaysWholeToolBar() const { return true; }
    void DrawOverlay(QPainter& painter, const QRect& rect, const Overlay& overlay) const;

protected:
    // With the picture switch on: the part of the picture behind the painted window; false
    // (nothing drawn) without it.
    bool DrawPictureBehind(QPainter& painter, const QRect& rect, const QWidget* window = nullptr) const;

    Palette m_palette;
    int m_darkening = 20;
    bool m_backgroundPicture;
    mutable QImage m_picture;
    mutable bool m_pictureLoaded = false;

private:
    // The divider's grip strip with its see-through colour cleared; null when the program has none.
    const QImage& DividerStrip() const;

    mutable QImage m_strip;
    mutable bool m_stripLoaded = false;
};

// The status bar of the main frame: bar fills pick their overlay by it.
inline constexpr const char* kStatusBarObjectName = "KVAppStatusBar";
