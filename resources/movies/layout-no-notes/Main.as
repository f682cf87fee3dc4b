// The self-running layout with no notes.
import ow.layout.Layout;

class Main {
    static function main(root:MovieClip):Void {
        Layout.build(root, "none", 1168, 824);
    }
}
