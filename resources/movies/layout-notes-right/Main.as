// The self-running layout with notes on the right.
import ow.layout.Layout;

class Main {
    static function main(root:MovieClip):Void {
        Layout.build(root, "right", 1158, 824);
    }
}
