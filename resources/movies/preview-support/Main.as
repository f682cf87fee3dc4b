// The support movie the shared preview player keeps loaded: it shows nothing and only holds the
// shared classes, so that movies placed beside it find them defined.
import ow.ui.StateButton;

class Main {
    static function main(root:MovieClip):Void {
        StateButton.register();
        root.stop();
    }
}
