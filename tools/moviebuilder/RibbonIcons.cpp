// The ribbon's image lists: strips of square command icons, each index the picture of a command.
#include "tools/moviebuilder/RibbonIcons.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/moviebuilder/MovieImagePainter.h"

namespace kvtools {
namespace {

constexpr uint32_t kInk = 0xFF2E4255;
constexpr uint32_t kAccent = 0xFF1E9E93;
constexpr uint32_t kWarm = 0xFFF29B2E;
constexpr uint32_t kRed = 0xFFD9484D;
constexpr uint32_t kPaper = 0xFFFFFFFF;

// Draws on a 16-unit grid inside one cell.
class Glyph {
public:
    Glyph(MovieImagePainter& painter, double left, double side) : m_p(painter), m_x(left), m_u(side / 16.0) {}

    double X(double v) const { return m_x + v * m_u; }
    double Y(double v) const { return v * m_u; }
    double U(double v) const { return v * m_u; }

    void Box(double l, double t, double r, double b, double radius, uint32_t c)
    {
        m_p.RoundedBox(X(l), Y(t), X(r), Y(b), U(radius), c);
    }
    void Poly(std::vector<double> points, uint32_t c)
    {
        for (size_t i = 0; i < points.size(); i += 2) {
            points[i] = X(points[i]);
            points[i + 1] = Y(points[i + 1]);
        }
        m_p.Polygon(points, c);
    }
    void Line(double x0, double y0, double x1, double y1, double w, uint32_t c)
    {
        m_p.Line(X(x0), Y(y0), X(x1), Y(y1), U(w), c);
        m_p.Disc(X(x0), Y(y0), U(w) / 2, c);
        m_p.Disc(X(x1), Y(y1), U(w) / 2, c);
    }
    void Disc(double cx, double cy, double r, uint32_t c) { m_p.Disc(X(cx), Y(cy), U(r), c); }
    void Ring(double cx, double cy, double r, double w, uint32_t c) { m_p.Ring(X(cx), Y(cy), U(r), U(w), c); }
    // An arc from angle a0 to a1 (degrees, clockwise from 3 o'clock on screen) as a band.
    void Arc(double cx, double cy, double r, double w, double a0, double a1, uint32_t c)
    {
        std::vector<double> points;
        const int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            const double a = (a0 + (a1 - a0) * i / steps) * M_PI / 180;
            points.push_back(cx + (r + w / 2) * std::cos(a));
            points.push_back(cy + (r + w / 2) * std::sin(a));
        }
        for (int i = steps; i >= 0; --i) {
            const double a = (a0 + (a1 - a0) * i / steps) * M_PI / 180;
            points.push_back(cx + (r - w / 2) * std::cos(a));
            points.push_back(cy + (r - w / 2) * std::sin(a));
        }
        Poly(points, c);
    }
    void Page(double l, double t, double r, double b)
    {
        Box(l, t, r, b, 1, kInk);
        Box(l + 1, t + 1, r - 1, b - 1, 0.5, kPaper);
    }

private:
    MovieImagePainter& m_p;
    double m_x;
    double m_u;
};

void Draw(Glyph& g, const std::string& name)
{
    if (name == "paste") {
        g.Box(2, 2.5, 12, 15, 1.2, kWarm);
        g.Box(5, 1, 9, 4, 1, kInk);
        g.Page(7, 6, 15, 15.5);
    } else if (name == "cut") {
        g.Ring(4.5, 12, 2.3, 1.4, kInk);
        g.Ring(11.5, 12, 2.3, 1.4, kInk);
        g.Line(6, 10.3, 11.5, 1.5, 1.5, kInk);
        g.Line(10, 10.3, 4.5, 1.5, 1.5, kInk);
    } else if (name == "copy") {
        g.Page(1.5, 1, 10.5, 12);
        g.Page(5.5, 4.5, 14.5, 15.5);
    } else if (name == "panel") {
        for (double x : {2.0, 9.0})
            for (double y : {2.0, 9.0})
                g.Box(x, y, x + 5, y + 5, 1, x == 9 && y == 9 ? kAccent : kInk);
    } else if (name == "textBlock") {
        for (double y : {3.0, 6.5, 10.0, 13.5})
            g.Line(2, y, y == 13.5 ? 10 : 14, y, 1.6, kInk);
    } else if (name == "qr") {
        for (auto [x, y] : {std::pair{1.5, 1.5}, {9.5, 1.5}, {1.5, 9.5}}) {
            g.Box(x, y, x + 5, y + 5, 0.5, kInk);
            g.Box(x + 1.2, y + 1.2, x + 3.8, y + 3.8, 0, kPaper);
            g.Box(x + 1.9, y + 1.9, x + 3.1, y + 3.1, 0, kInk);
        }
        for (auto [x, y] : {std::pair{10.0, 10.0}, {13.0, 10.0}, {11.5, 12.0}, {10.0, 13.5}, {13.0, 13.5}})
            g.Box(x, y, x + 2, y + 2, 0, kAccent);
    } else if (name == "undo" || name == "redo") {
        const bool undo = name == "undo";
        g.Arc(8, 9.5, 5, 2, undo ? -160 : 120, undo ? 60 : 340, kInk);
        if (undo)
            g.Poly({0.5, 7, 6.5, 6.5, 3, 11.5}, kAccent);
        else
            g.Poly({15.5, 7, 9.5, 6.5, 13, 11.5}, kAccent);
    } else if (name == "done") {
        g.Disc(8, 8, 7, kAccent);
        g.Line(4.5, 8.3, 7, 10.8, 1.8, kPaper);
        g.Line(7, 10.8, 11.8, 5.5, 1.8, kPaper);
    } else if (name == "save" || name == "saveAs") {
        g.Box(1.5, 1.5, 14.5, 14.5, 1.5, kAccent);
        g.Box(4, 1.5, 12, 6.5, 0.5, kPaper);
        g.Box(4, 9, 12, 14.5, 0.5, 0xFFDDE6EE);
        if (name == "saveAs")
            g.Line(9, 15, 15, 9, 2.2, kWarm);
    } else if (name == "close") {
        g.Page(2, 1, 12, 15);
        g.Disc(12, 12, 4, kRed);
        g.Line(10.3, 10.3, 13.7, 13.7, 1.3, kPaper);
        g.Line(13.7, 10.3, 10.3, 13.7, 1.3, kPaper);
    } else if (name == "delete") {
        g.Line(3, 3, 13, 13, 2.6, kRed);
        g.Line(13, 3, 3, 13, 2.6, kRed);
    } else if (name == "back" || name == "forward") {
        g.Disc(8, 8, 7, kAccent);
        if (name == "back")
            g.Poly({3.5, 8, 8, 3.8, 8, 6.5, 12.5, 6.5, 12.5, 9.5, 8, 9.5, 8, 12.2}, kPaper);
        else
            g.Poly({12.5, 8, 8, 3.8, 8, 6.5, 3.5, 6.5, 3.5, 9.5, 8, 9.5, 8, 12.2}, kPaper);
    } else if (name == "sound" || name == "soundAction") {
        g.Poly({1, 6, 4, 6, 8, 2.5, 8, 13.5, 4, 10, 1, 10}, kInk);
        g.Arc(8.5, 8, 3, 1.3, -50, 50, kAccent);
        g.Arc(8.5, 8, 5.8, 1.3, -50, 50, kAccent);
        if (name == "soundAction")
            g.Disc(13, 13, 2.6, kWarm);
    } else if (name == "home") {
        g.Poly({8, 1.5, 15, 8, 13, 8, 13, 14.5, 3, 14.5, 3, 8, 1, 8}, kAccent);
        g.Box(6.8, 9.5, 9.2, 14.5, 0, kPaper);
    } else if (name == "video") {
        g.Box(1, 3, 15, 13, 2, kRed);
        g.Poly({6.3, 5.5, 11, 8, 6.3, 10.5}, kPaper);
    } else if (name == "help") {
        g.Disc(8, 8, 7, kAccent);
        g.Arc(8, 6, 2.6, 1.6, -180, 70, kPaper);
        g.Line(8.9, 8.4, 8, 9.6, 1.6, kPaper);
        g.Disc(8, 12.3, 1, kPaper);
    } else if (name == "preview") {
        g.Page(1.5, 1, 11.5, 14);
        g.Ring(10, 9.5, 3, 1.5, kAccent);
        g.Line(12.2, 11.7, 15, 14.5, 2, kAccent);
    } else if (name == "print" || name == "printSetup") {
        g.Page(4, 1, 12, 6);
        g.Box(1, 5, 15, 12, 1.5, kInk);
        g.Page(4, 9.5, 12, 15);
        g.Disc(12.8, 7.3, 0.8, kAccent);
        if (name == "printSetup")
            g.Ring(12.5, 12.5, 2.2, 1.5, kWarm);
    } else if (name == "publishApp") {
        g.Box(1, 2, 15, 12, 1.5, kInk);
        g.Box(2.3, 3.3, 13.7, 10.7, 0.5, kAccent);
        g.Poly({6.5, 4.8, 10.5, 7, 6.5, 9.2}, kPaper);
        g.Box(5, 13, 11, 14.5, 0.7, kInk);
    } else if (name == "movie") {
        // A film frame with a play mark and a page corner behind it: the movie and its page.
        g.Page(5, 1, 15, 11);
        g.Box(1, 4, 12, 15, 1.5, kRed);
        g.Poly({5, 6.8, 9.5, 9.5, 5, 12.2}, kPaper);
    } else if (name == "viewer" || name == "projector") {
        // A package (the viewer file); the projector adds the program window around it.
        if (name == "projector")
            g.Box(0.5, 0.5, 15.5, 15.5, 1.5, kInk);
        g.Poly({8, 2.5, 13.5, 5, 13.5, 11.5, 8, 14, 2.5, 11.5, 2.5, 5}, kAccent);
        g.Line(2.5, 5, 8, 7.5, 1, kPaper);
        g.Line(13.5, 5, 8, 7.5, 1, kPaper);
        g.Line(8, 7.5, 8, 14, 1, kPaper);
    } else if (name == "cloud" || name == "upload") {
        g.Disc(5, 9.5, 3.5, kAccent);
        g.Disc(9, 7, 4.5, kAccent);
        g.Disc(12, 10, 3, kAccent);
        g.Box(5, 9.5, 12, 13, 0, kAccent);
        if (name == "upload")
            g.Poly({8.5, 5.5, 11.5, 9, 9.6, 9, 9.6, 12, 7.4, 12, 7.4, 9, 5.5, 9}, kPaper);
    } else if (name == "share") {
        g.Line(4, 8, 12, 3.5, 1.4, kInk);
        g.Line(4, 8, 12, 12.5, 1.4, kInk);
        g.Disc(4, 8, 2.6, kAccent);
        g.Disc(12, 3.5, 2.6, kAccent);
        g.Disc(12, 12.5, 2.6, kAccent);
    } else if (name == "pdf") {
        g.Page(2.5, 1, 13.5, 15);
        g.Box(1, 8, 11, 13, 1, kRed);
        g.Line(3, 10.5, 9, 10.5, 1.2, kPaper);
    } else if (name == "zoomIn" || name == "zoomOut") {
        g.Ring(6.5, 6.5, 4.8, 1.8, kInk);
        g.Line(10, 10, 14.5, 14.5, 2.4, kInk);
        g.Line(4, 6.5, 9, 6.5, 1.5, kAccent);
        if (name == "zoomIn")
            g.Line(6.5, 4, 6.5, 9, 1.5, kAccent);
    } else if (name == "onePage") {
        g.Page(3.5, 1, 12.5, 15);
        for (double y : {5.0, 8.0, 11.0})
            g.Line(5.5, y, 10.5, y, 1, kAccent);
    } else if (name == "twoPage") {
        g.Page(0.5, 2, 7.3, 14);
        g.Page(8.7, 2, 15.5, 14);
        for (double y : {6.0, 9.5})
            for (double x : {2.2, 10.4})
                g.Line(x, y, x + 3.4, y, 1, kAccent);
    } else if (name == "nextPage" || name == "prevPage") {
        g.Page(1.5, 1, 11.5, 15);
        if (name == "nextPage")
            g.Poly({15.5, 8, 10.5, 3.5, 10.5, 6.5, 6, 6.5, 6, 9.5, 10.5, 9.5, 10.5, 12.5}, kAccent);
        else
            g.Poly({0.5, 8, 5.5, 3.5, 5.5, 6.5, 10, 6.5, 10, 9.5, 5.5, 9.5, 5.5, 12.5}, kAccent);
    } else if (name == "addActor" || name == "removeActor") {
        // A figure with a plus or a minus badge.
        g.Disc(6.5, 4.5, 3, kInk);
        g.Poly({1, 15, 1.8, 10, 4, 8.3, 9, 8.3, 11.2, 10, 12, 15}, kInk);
        g.Disc(12, 11.5, 3.8, name == "addActor" ? kAccent : kRed);
        g.Line(10, 11.5, 14, 11.5, 1.4, kPaper);
        if (name == "addActor")
            g.Line(12, 9.5, 12, 13.5, 1.4, kPaper);
    } else if (name == "exchange") {
        // Two pictures trading places.
        g.Box(1, 1.5, 8, 7.5, 1, kAccent);
        g.Box(8, 8.5, 15, 14.5, 1, kWarm);
        g.Arc(8, 8, 5.5, 1.4, 200, 250, kInk);
        g.Poly({2, 9, 5, 9, 3.5, 11.8}, kInk);
        g.Arc(8, 8, 5.5, 1.4, 20, 70, kInk);
        g.Poly({14, 7, 11, 7, 12.5, 4.2}, kInk);
    } else if (name == "addContent") {
        // A frame taking a picture.
        g.Box(1, 3, 13, 14, 1.2, kInk);
        g.Box(2.3, 4.3, 11.7, 12.7, 0.5, kPaper);
        g.Poly({2.3, 12.7, 5.5, 8, 8, 11, 9.5, 9.5, 11.7, 12.7}, kAccent);
        g.Disc(12.5, 3.5, 3, kWarm);
        g.Line(11, 3.5, 14, 3.5, 1.2, kPaper);
        g.Line(12.5, 2, 12.5, 5, 1.2, kPaper);
    } else if (name == "customAction") {
        // A star: the design's own action, and the arrow to the next one.
        g.Poly({6.5, 1, 8.1, 5, 12.3, 5.2, 9, 7.9, 10.1, 12, 6.5, 9.7, 2.9, 12, 4, 7.9, 0.7, 5.2, 4.9, 5}, kWarm);
        g.Poly({15.5, 12, 11.5, 8.8, 11.5, 10.8, 8, 10.8, 8, 13.2, 11.5, 13.2, 11.5, 15.2}, kAccent);
    } else if (name == "clearPreview") {
        // An empty frame with a cross.
        g.Box(1, 2, 15, 14, 1.2, kInk);
        g.Box(2.3, 3.3, 13.7, 12.7, 0.5, kPaper);
        g.Line(5, 5.5, 11, 10.5, 1.6, kRed);
        g.Line(11, 5.5, 5, 10.5, 1.6, kRed);
    } else if (name == "import") {
        // A folder with an arrow going in.
        g.Poly({1, 4, 6, 4, 7.5, 5.5, 15, 5.5, 15, 14, 1, 14}, kWarm);
        g.Poly({8, 12.5, 4.5, 8.5, 6.8, 8.5, 6.8, 1.5, 9.2, 1.5, 9.2, 8.5, 11.5, 8.5}, kAccent);
    } else if (name == "addScene" || name == "deleteScene") {
        // A stop's picture with a plus or a minus badge.
        g.Box(0.5, 1.5, 12.5, 11.5, 1, kInk);
        g.Box(1.7, 2.7, 11.3, 10.3, 0.5, kPaper);
        g.Poly({1.7, 10.3, 4.5, 6.5, 6.8, 8.8, 8.3, 7.3, 11.3, 10.3}, kAccent);
        const bool add = name == "addScene";
        g.Disc(12, 12, 3.8, add ? kAccent : kRed);
        g.Line(10, 12, 14, 12, 1.4, kPaper);
        if (add)
            g.Line(12, 10, 12, 14, 1.4, kPaper);
    } else if (name == "autoPlay") {
        g.Disc(8, 8, 7, kAccent);
        g.Poly({6, 4.3, 11.8, 8, 6, 11.7}, kPaper);
    } else if (name == "stopTiming") {
        g.Disc(8, 8, 7, kInk);
        g.Box(5, 5, 11, 11, 0.8, kPaper);
    } else if (name == "pauseTiming") {
        g.Disc(8, 8, 7, kWarm);
        g.Box(4.8, 4.5, 7, 11.5, 0.5, kPaper);
        g.Box(9, 4.5, 11.2, 11.5, 0.5, kPaper);
    } else if (name == "printOrder") {
        g.Poly({1, 5, 8, 2, 15, 5, 15, 12, 8, 15, 1, 12}, kWarm);
        g.Line(8, 8, 8, 15, 1, 0xFFC0781F);
        g.Line(1, 5, 8, 8, 1, 0xFFC0781F);
        g.Line(15, 5, 8, 8, 1, 0xFFC0781F);
    }
}

// The command pictures of each set by index; empty entries stay transparent.
const std::vector<std::string>& Names(RibbonIconSet set)
{
    static const std::vector<std::string> main = [] {
        std::vector<std::string> names(40);
        names[0] = "paste";
        names[1] = "cut";
        names[2] = "copy";
        names[3] = "panel";
        names[4] = "textBlock";
        names[5] = "qr";
        names[12] = "undo";
        names[13] = "redo";
        names[15] = "done";
        names[24] = "saveAs";
        names[25] = "close";
        names[26] = "save";
        names[27] = "delete";
        names[31] = "back";
        names[32] = "forward";
        names[34] = "sound";
        names[35] = "soundAction";
        names[36] = "home";
        names[37] = "video";
        names[39] = "help";
        return names;
    }();
    static const std::vector<std::string> publish = [] {
        std::vector<std::string> names(19);
        names[0] = "movie";
        names[1] = "viewer";
        names[2] = "projector";
        names[3] = "preview";
        names[4] = "print";
        names[5] = "printSetup";
        names[8] = "publishApp";
        names[9] = "done";
        names[11] = "cloud";
        names[12] = "upload";
        names[13] = "cloud";
        names[14] = "share";
        names[17] = "pdf";
        names[18] = "printOrder";
        return names;
    }();
    static const std::vector<std::string> textTools = {"paste", "cut", "copy", "panel", "textBlock"};
    // Print preview numbers its small and its large pictures apart.
    static const std::vector<std::string> previewSmall = {"onePage", "twoPage", "nextPage", "prevPage",
                                                          "print",   "close",   "zoomIn",   "zoomOut"};
    static const std::vector<std::string> previewLarge = {"print", "zoomIn", "zoomOut", "close", "twoPage", "onePage"};
    // The asset preview's pane toolbar, in the order of its buttons.
    static const std::vector<std::string> assetPreview = {"addActor",     "removeActor", "exchange", "addContent",
                                                          "customAction", "sound",       "clearPreview", "import"};
    static const std::vector<std::string> actStrip = {"delete"};
    // The stop panes' toolbars: the layout's own stop, and every other stop.
    static const std::vector<std::string> layoutStop = {"addScene", "print"};
    static const std::vector<std::string> stop = {"addScene", "deleteScene", "print",
                                                  "autoPlay", "stopTiming",  "pauseTiming"};
    switch (set) {
    case RibbonIconSet::main: return main;
    case RibbonIconSet::publish: return publish;
    case RibbonIconSet::textTools: return textTools;
    case RibbonIconSet::printPreviewSmall: return previewSmall;
    case RibbonIconSet::printPreviewLarge: return previewLarge;
    case RibbonIconSet::assetPreview: return assetPreview;
    case RibbonIconSet::actStrip: return actStrip;
    case RibbonIconSet::layoutStop: return layoutStop;
    case RibbonIconSet::stop: return stop;
    }
    return main;
}

} // namespace

MovieImage PaintRibbonIcons(RibbonIconSet set, int32_t side)
{
    const std::vector<std::string>& names = Names(set);
    MovieImagePainter painter(side * static_cast<int32_t>(names.size()), side);
    for (size_t i = 0; i < names.size(); ++i) {
        Glyph glyph(painter, static_cast<double>(i) * side, side);
        Draw(glyph, names[i]);
    }
    return painter.GetImage();
}

} // namespace kvtools
