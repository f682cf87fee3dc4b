// The self-running layout with notes at the bottom.
import ow.layout.Layout;

class Main {
    static function main(root:MovieClip):Void {
        Layout.build(root, "bottom", 1168, 614);
    }
}
