// The self-running layout with notes at the top.
import ow.layout.Layout;

class Main {
    static function main(root:MovieClip):Void {
        Layout.build(root, "top", 1168, 614);
    }
}
