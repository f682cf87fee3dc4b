// The picture card: a white card with a soft shadow, a cropped picture that may carry a sound
// and a link, and a caption.
dynamic class sample.PictureActor extends sample.SampleActor
{
    static var kWidth:Number = 360;
    static var kHeight:Number = 300;
    static var kPictureWidth:Number = 328;
    static var kPictureHeight:Number = 210;

    var mPicture:MovieClip;
    var mCaption:MovieClip;

    function PictureActor()
    {
        KVDisplayName = "Picture";
        KVDescription = "A framed picture with a caption; the picture fills its frame and may play a sound or open a link.";
        mTextContainers = ["mCaption"];
        mMediaContainers = ["mPicture"];
        mPicture.KVContainerScale = "crop";
        mPicture.KVSoundContainer = true;
        mPicture.KVURLContainer = true;
        var caption:TextField = sample.Draw.Field(mCaption, kPictureWidth, 36, 16, sample.Draw.kSlate, false, "center",
                                                  "Caption");
        caption.KVMaximumPointSize = 24;
        DrawPlaceholder(mPicture.mContentBounds);
        DrawActor();
    }

    // The empty frame: a warm field with a sun over two hills.
    private static function DrawPlaceholder(g:MovieClip):Void
    {
        var w:Number = kPictureWidth;
        var h:Number = kPictureHeight;
        g.clear();
        var matrix:Object = {matrixType: "box", x: 0, y: 0, w: w, h: h, r: Math.PI / 2};
        g.beginGradientFill("linear", [0xF4E3B5, 0xE9C46A], [100, 100], [0, 255], matrix);
        g.moveTo(0, 0);
        g.lineTo(w, 0);
        g.lineTo(w, h);
        g.lineTo(0, h);
        g.lineTo(0, 0);
        g.endFill();
        sample.Draw.Circle(g, w * 0.72, h * 0.32, 22, 0xFFFFFF, 80);
        g.beginFill(sample.Draw.kTeal, 85);
        g.moveTo(0, h);
        g.lineTo(0, h * 0.7);
        g.curveTo(w * 0.25, h * 0.45, w * 0.5, h * 0.72);
        g.curveTo(w * 0.72, h * 0.55, w, h * 0.66);
        g.lineTo(w, h);
        g.lineTo(0, h);
        g.endFill();
        g.beginFill(sample.Draw.kSlate, 90);
        g.moveTo(0, h);
        g.lineTo(0, h * 0.86);
        g.curveTo(w * 0.4, h * 0.7, w, h * 0.88);
        g.lineTo(w, h);
        g.lineTo(0, h);
        g.endFill();
    }

    function DrawActor():Void
    {
        var x:Number = -kWidth / 2;
        var y:Number = -kHeight / 2;
        clear();
        sample.Draw.Shadow(this, x, y, kWidth, kHeight, 12);
        sample.Draw.Rounded(this, x, y, kWidth, kHeight, 12, sample.Draw.kWhite, 100);
        sample.Draw.Rounded(this, x, y, kWidth, 6, 3, mAccent, 100);
        mPicture._x = x + (kWidth - kPictureWidth) / 2;
        mPicture._y = y + 16;
        mCaption._x = mPicture._x;
        mCaption._y = y + 16 + kPictureHeight + 16;
    }
}
