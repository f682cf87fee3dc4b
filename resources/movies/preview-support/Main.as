// The support movie the shared preview player keeps loaded from start-up: it draws nothing and
// stays on its one frame.
class Main {
    static function main(root:MovieClip):Void {
        root.stop();
    }
}
