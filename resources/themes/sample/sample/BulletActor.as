// A talking point: a soft pill with a round badge in the accent colour and one line of text.
dynamic class sample.BulletActor extends sample.SampleActor
{
    static var kWidth:Number = 460;
    static var kHeight:Number = 64;

    var mText:MovieClip;

    function BulletActor()
    {
        KVDisplayName = "Point";
        KVDescription = "One talking point with a round badge; use several for a list.";
        mTextContainers = ["mText"];
        var text:TextField = sample.Draw.Field(mText, kWidth - 96, 40, 20, sample.Draw.kSlate, false, "left",
                                               "Your point here");
        text.KVMaximumPointSize = 32;
        mText.KVSoundContainer = true; // a spoken line per point
        DrawActor();
    }

    function DrawActor():Void
    {
        var x:Number = -kWidth / 2;
        var y:Number = -kHeight / 2;
        clear();
        sample.Draw.Shadow(this, x, y, kWidth, kHeight, kHeight / 2);
        sample.Draw.Rounded(this, x, y, kWidth, kHeight, kHeight / 2, sample.Draw.kPaper, 100);
        sample.Draw.Circle(this, x + kHeight / 2, 0, 22, mAccent, 100);
        // A check mark in the badge.
        lineStyle(4, sample.Draw.kWhite, 100);
        moveTo(x + kHeight / 2 - 10, 1);
        lineTo(x + kHeight / 2 - 3, 8);
        lineTo(x + kHeight / 2 + 10, -7);
        lineStyle();
        mText._x = x + kHeight + 8;
        mText._y = -16;
    }
}
