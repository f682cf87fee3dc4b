// The self-running layout with notes on the left.
import ow.layout.Layout;

class Main {
    static function main(root:MovieClip):Void {
        Layout.build(root, "left", 1158, 824);
    }
}
