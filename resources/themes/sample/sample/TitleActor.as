// The title banner: a deep gradient panel with an accent bar, a title and a subtitle.
dynamic class sample.TitleActor extends sample.SampleActor
{
    static var kWidth:Number = 560;
    static var kHeight:Number = 140;

    var mTitle:MovieClip;
    var mSubtitle:MovieClip;

    function TitleActor()
    {
        KVDisplayName = "Title";
        KVDescription = "A title banner with a subtitle, for the opening of a tour or of a section.";
        mTextContainers = ["mTitle", "mSubtitle"];
        var title:TextField = sample.Draw.Field(mTitle, kWidth - 72, 52, 34, sample.Draw.kWhite, true, "left", "Title");
        title.KVMaximumPointSize = 48;
        var subtitle:TextField = sample.Draw.Field(mSubtitle, kWidth - 72, 40, 18, sample.Draw.kSand, false, "left",
                                                   "Subtitle");
        subtitle.KVMaximumPointSize = 28;
        mTitle.KVURLContainer = true;
        DrawActor();
    }

    function DrawActor():Void
    {
        var x:Number = -kWidth / 2;
        var y:Number = -kHeight / 2;
        clear();
        sample.Draw.Shadow(this, x, y, kWidth, kHeight, 18);
        sample.Draw.GradientRounded(this, x, y, kWidth, kHeight, 18, sample.Draw.kNavy, sample.Draw.kSlate);
        sample.Draw.Rounded(this, x + 18, y + 22, 8, kHeight - 44, 4, mAccent, 100);
        sample.Draw.Rect(this, x + 44, y + 78, 120, 2, sample.Draw.kSand, 70);
        mTitle._x = x + 44;
        mTitle._y = y + 18;
        mSubtitle._x = x + 44;
        mSubtitle._y = y + 86;
    }
}
