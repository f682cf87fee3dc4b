// The player of a tour's own media: a picture, a video or a movie from the tour's library shown at
// its size in a white frame. A video or a movie rests on its first frame while the tour is edited,
// plays from its start when the actor enters as the tour plays, and a button below it pauses and
// resumes it.
dynamic class sample.MediaActor extends sample.SampleActor
{
    static var kMargin:Number = 8;
    static var kBarHeight:Number = 30;

    // Set by the program on the clip it places, and given again in the action's variables.
    var mLibraryMediaName:Object;
    var mWidth:Number;
    var mHeight:Number;

    var mShown:String;
    var mHolder:MovieClip;
    var mBar:MovieClip;
    var mPaused:Boolean;

    function MediaActor()
    {
        KVDisplayName = "Media";
        KVDescription = "A picture, video or movie of the tour; a video or movie plays while the tour plays.";
        mPaused = false;
        Present(mLibraryMediaName);
        DrawActor();
    }

    function SetProperties(aVariables:Object):Void
    {
        if (aVariables != undefined && aVariables != null && !IsAnalysis(aVariables) &&
            aVariables.mLibraryMediaName != undefined)
            Present(aVariables.mLibraryMediaName);
        super.SetProperties(aVariables);
    }

    // Attaches the library symbol of that name, centred on the actor's origin.
    function Present(name:Object):Void
    {
        var symbol:String = String(name);
        if (name == undefined || name == null || symbol == "" || symbol == "undefined" || symbol == mShown)
            return;
        mShown = symbol;
        mHolder = createEmptyMovieClip("mHolder", 10);
        var media:MovieClip = mHolder.attachMovie(symbol, "mMedia", 1);
        if (media == undefined)
            return;
        var box:Object = media.getBounds(media);
        if (box.xMax > box.xMin && box.yMax > box.yMin) {
            media._x = -(box.xMin + box.xMax) / 2;
            media._y = -(box.yMin + box.yMax) / 2;
        }
        Rest();
    }

    function Media():MovieClip
    {
        return mHolder.mMedia;
    }

    function IsTimed():Boolean
    {
        var media:MovieClip = Media();
        return media != undefined && media._totalframes > 1;
    }

    // While the tour is edited the media shows its first frame.
    function Rest():Void
    {
        if (IsTimed() && !IsPlayingPresentation())
            Media().gotoAndStop(1);
    }

    function PlayMedia(fromStart:Boolean):Void
    {
        if (!IsTimed())
            return;
        mPaused = false;
        if (fromStart)
            Media().gotoAndPlay(1);
        else
            Media().play();
        DrawBar();
    }

    function PauseMedia():Void
    {
        if (!IsTimed())
            return;
        mPaused = true;
        Media().stop();
        DrawBar();
    }

    function Enter(report:Function):Void
    {
        super.Enter(report);
        if (IsPlayingPresentation())
            PlayMedia(true);
        else
            Rest();
    }

    function Settle(report:Function):Void
    {
        super.Settle(report);
        Rest();
    }

    function Leave(report:Function):Void
    {
        PauseMedia();
        super.Leave(report);
    }

    function DrawActor():Void
    {
        var media:MovieClip = Media();
        var box:Object = media != undefined ? media.getBounds(this) : {xMin: -160, xMax: 160, yMin: -90, yMax: 90};
        if (!(box.xMax > box.xMin && box.yMax > box.yMin))
            box = {xMin: -160, xMax: 160, yMin: -90, yMax: 90};
        var x:Number = box.xMin - kMargin;
        var y:Number = box.yMin - kMargin;
        var w:Number = box.xMax - box.xMin + 2 * kMargin;
        var h:Number = box.yMax - box.yMin + 2 * kMargin + (IsTimed() ? kBarHeight : 0);
        clear();
        sample.Draw.Shadow(this, x, y, w, h, 8);
        sample.Draw.Rounded(this, x, y, w, h, 8, sample.Draw.kWhite, 100);
        if (media == undefined)
            sample.Draw.Rect(this, box.xMin, box.yMin, box.xMax - box.xMin, box.yMax - box.yMin, sample.Draw.kSlate, 100);
        DrawBar();
    }

    // The play and pause button under a video or movie.
    function DrawBar():Void
    {
        if (!IsTimed()) {
            mBar.removeMovieClip();
            return;
        }
        var box:Object = Media().getBounds(this);
        mBar = createEmptyMovieClip("mBar", 20);
        mBar._x = (box.xMin + box.xMax) / 2;
        mBar._y = box.yMax + kMargin + kBarHeight / 2 - 2;
        sample.Draw.Circle(mBar, 0, 0, 11, sample.Draw.kTeal, 100);
        var playing:Boolean = IsPlayingPresentation() && !mPaused;
        if (playing) {
            sample.Draw.Rect(mBar, -5, -6, 3, 12, sample.Draw.kWhite, 100);
            sample.Draw.Rect(mBar, 2, -6, 3, 12, sample.Draw.kWhite, 100);
        } else {
            mBar.beginFill(sample.Draw.kWhite, 100);
            mBar.moveTo(-4, -6);
            mBar.lineTo(6, 0);
            mBar.lineTo(-4, 6);
            mBar.lineTo(-4, -6);
            mBar.endFill();
        }
        if (IsEditingPresentation())
            return;
        var actor:sample.MediaActor = this;
        mBar.onRelease = function() {
            if (actor.mPaused)
                actor.PlayMedia(false);
            else
                actor.PauseMedia();
        };
    }
}
