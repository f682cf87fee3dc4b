// The ribbon's caption strip: the brand button in the caption row, the workspace and task buttons
// below it, the document title and the web links.
import ow.ui.Brand;
import ow.ui.Draw;
import ow.ui.Palette;
import ow.ui.StateButton;
import ow.ui.Text;

class Main {
    static var CAPTION:Number = 21;
    static var TILE_WIDTH:Number = 70;
    static var TILE_HEIGHT:Number = 68;

    static function main(root:MovieClip):Void {
        StateButton.register();
        var width:Number = Stage.width;

        // The strip behind the buttons; its bounds tell the program where the buttons are.
        var bar:MovieClip = root.createEmptyMovieClip("mCategoryBar", 1);
        Draw.shadedBox(bar, 0, CAPTION + 2, width - 4, Stage.height - CAPTION - 6, 8, Palette.PANEL_LIGHT,
                       Palette.INK, 100);
        Draw.frame(bar, 0.5, CAPTION + 2.5, width - 5, Stage.height - CAPTION - 7, 8, Palette.LINE, 100);

        // The brand in the caption row opens the about box.
        var brand = StateButton.create(root, "mCaptionBar", 10, 0, 0, "brand", "", "", 150, CAPTION);
        var extents:MovieClip = brand.createEmptyMovieClip("mExtents", 10);
        Draw.box(extents, 0, 0, width, CAPTION, 0, 0x000000, 0);
        drawBrand(brand.mGlyph);

        var tiles:Array = [
            ["mPresentationsButton", "presentations", "Presentations"], ["mAuthoringButton", "authoring", "Authoring"],
            ["mResourcesButton", "resources", "Resources"], null,
            ["mRecentPresentationsButton", "recent", "Recent Tours"], ["mSelectThemeButton", "theme", "Select Theme"],
            ["mPropertyInfoButton", "property", "Property Info"], ["mPresentationButton", "presentation", "Presentation"],
            ["mPublishButton", "publish", "Publish"]];
        var x:Number = 8;
        var y:Number = CAPTION + 8;
        for (var i:Number = 0; i < tiles.length; ++i) {
            if (tiles[i] == null) {
                Draw.box(bar, x + 3, y + 6, 1, TILE_HEIGHT - 12, 0, Palette.LINE, 100);
                x += 8;
                continue;
            }
            StateButton.create(root, tiles[i][0], 20 + i, x, y, "tile", tiles[i][1], tiles[i][2], TILE_WIDTH,
                               TILE_HEIGHT);
            x += TILE_WIDTH + 2;
        }

        var rowY:Number = y + TILE_HEIGHT + 5;
        Text.label(root, "mTitle", 40, 14, rowY + 3, 220, 20, 12, Palette.MUTED, false, "left");
        var links:Array = [["mSupportButton", "support", "Support", 84], ["mTutorialsButton", "tutorials", "Tutorials", 88],
                           ["mCustomerSiteButton", "customer", "Customer Site", 118]];
        var right:Number = width - 12;
        for (var k:Number = links.length - 1; k >= 0; --k) {
            right -= links[k][3];
            StateButton.create(root, links[k][0], 50 + k, right, rowY, "pill", links[k][1], links[k][2], links[k][3], 24);
            right -= 4;
        }
    }

    // The mark and the name beside it.
    static function drawBrand(mc:MovieClip):Void {
        Brand.mark(mc, 8, 1, 19);
        var name:TextField = Text.label(mc, "mName", 1, 32, 1, 116, 20, 12, Palette.TEXT, true, "left");
        name.text = "Ostrand Walk";
    }
}
