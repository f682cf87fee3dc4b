// The actors of the sample theme: the sequence actions of the theme contract, played as frame
// labels with eased motion, content containers filled from the action's variables, the
// description the program reads, and the editor's notifications.
dynamic class sample.SampleActor extends __KVActor
{
    static var kAnalyzing:String = "__KVAnalyzing__";
    static var kEntranceNames:Array = ["Fade", "Slide", "Zoom"];

    var mMotion:sample.Motion;
    var mTextContainers:Array;
    var mMediaContainers:Array;
    var mEntrance:Number;
    var mAccent:Number;
    var mHome:Object;
    var mSerial:Number;           // counts the sequence actions started
    var mLabelSerial:Number;      // the action that played the current label
    var mLabelVariables:Object;   // and its variables
    var KVCustomActions:Array;

    function SampleActor()
    {
        KVDisplayName = "Display Name";
        KVDescription = "Place your Actor's description here.";
        KVCustomActions = [{KVActionName: "KVHighlight", KVMenuPrompt: "Highlight", KVShortName: "Highlight",
                            KVParseContainers: 0}];
        mTextContainers = [];
        mMediaContainers = [];
        mEntrance = 1;
        mSerial = 0;
        mLabelSerial = -1;
        mAccent = sample.Draw.kCoral;
        mMotion = new sample.Motion(this);
        stop();
    }

    // Drawn again when a setting changes; each actor draws its own look.
    function DrawActor():Void
    {
    }

    static function IsAnalysis(aVariables:Object):Boolean
    {
        return aVariables == kAnalyzing;
    }

    // ---- Sequence actions ----

    function KVAddActor(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVAddActor", aVariables);
        SetProperties(aVariables);
        PlayLabel(aJump ? "KVJump" : "KVAdd");
    }

    function KVRemoveActor(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVRemoveActor", aVariables);
        PlayLabel(aJump ? "KVRemoveStop" : "KVRemove");
    }

    function KVPreview(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVPreview", aVariables);
        SetProperties(aVariables);
        PlayLabel("KVJump");
    }

    // A new sequence action: earlier motion ends (and reports) first.
    function Begin(name:String, aVariables:Object):Void
    {
        mMotion.FinishAll();
        ++mSerial;
        mSequenceActionName = name;
        mSequenceActionVariables = aVariables == undefined ? null : aVariables;
    }

    function PlayLabel(label:String):Void
    {
        mLabelSerial = mSerial;
        mLabelVariables = mSequenceActionVariables;
        gotoAndPlay(label);
    }

    // New content replaces the old with a cross-fade of the containers.
    function KVExchange(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVExchange", aVariables);
        var report:Function = Reporter(aVariables);
        if (aJump) {
            FillContainers(aVariables);
            report();
            return;
        }
        var actor:sample.SampleActor = this;
        FadeContainers(0, 220, sample.Ease.InCubic);
        mMotion.After(220, function() {
            actor.FillContainers(aVariables);
            actor.FadeContainers(100, 360, sample.Ease.OutCubic);
            actor.mMotion.After(360, report);
        });
    }

    function KVAddContent(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVAddContent", aVariables);
        var report:Function = Reporter(aVariables);
        FillContainers(aVariables);
        if (aJump) {
            report();
            return;
        }
        FadeContainers(0, 0, null);
        FadeContainers(100, 420, sample.Ease.OutCubic);
        mMotion.After(420, report);
    }

    function KVRemoveContent(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVRemoveContent", aVariables);
        var report:Function = Reporter(aVariables);
        var actor:sample.SampleActor = this;
        var clear:Function = function() {
            actor.ClearContainers();
            actor.FadeContainers(100, 0, null);
            report();
        };
        if (aJump) {
            clear();
            return;
        }
        FadeContainers(0, 320, sample.Ease.InCubic);
        mMotion.After(320, clear);
    }

    // The player's tween moves the actor; the theme only names the action it runs.
    function KVTransformActor(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVTransformActor", aVariables);
        super.KVTransformActor(aVariables, aJump);
    }

    // The custom action: a short pulse that draws the eye.
    function KVHighlight(aVariables:Object, aJump:Boolean):Void
    {
        Begin("KVHighlight", aVariables);
        var report:Function = Reporter(aVariables);
        if (aJump) {
            report();
            return;
        }
        RememberHome();
        var actor:sample.SampleActor = this;
        var grow:Number = mHome.xscale * 1.08;
        var growY:Number = mHome.yscale * 1.08;
        mMotion.To(this, "_xscale", grow, 200, sample.Ease.OutCubic);
        mMotion.To(this, "_yscale", growY, 200, sample.Ease.OutCubic);
        mMotion.After(200, function() {
            actor.mMotion.To(actor, "_xscale", actor.mHome.xscale, 380, sample.Ease.InOutSine);
            actor.mMotion.To(actor, "_yscale", actor.mHome.yscale, 380, sample.Ease.InOutSine);
            actor.mMotion.After(380, report);
        });
    }

    // ---- Frame labels ----

    // Run by the frame scripts at "KVAdd", "KVJump", "KVRemove" and "KVRemoveStop".
    // A label whose action was followed by another before its frame ran only reports.
    function OnSequenceFrame(label:String):Void
    {
        var report:Function = Reporter(mLabelVariables);
        if (mLabelSerial != mSerial)
            report();
        else if (label == "KVAdd")
            Enter(report);
        else if (label == "KVJump")
            Settle(report);
        else if (label == "KVRemove")
            Leave(report);
        else if (label == "KVRemoveStop")
            Gone(report);
    }

    // The placement the actor rests at, taken when no motion runs.
    function RememberHome():Void
    {
        if (mHome == undefined || !mMotion.IsBusy())
            mHome = {x: _x, y: _y, xscale: _xscale, yscale: _yscale, alpha: 100};
    }

    function Settle(report:Function):Void
    {
        RememberHome();
        _x = mHome.x;
        _y = mHome.y;
        _xscale = mHome.xscale;
        _yscale = mHome.yscale;
        _alpha = 100;
        FadeContainers(100, 0, null);
        report();
    }

    function Enter(report:Function):Void
    {
        RememberHome();
        var actor:sample.SampleActor = this;
        _alpha = 0;
        var length:Number = 520;
        if (mEntrance == 0) {
            mMotion.To(this, "_alpha", 100, length, sample.Ease.OutCubic);
        } else if (mEntrance == 2) {
            length = 620;
            _xscale = mHome.xscale * 0.6;
            _yscale = mHome.yscale * 0.6;
            mMotion.To(this, "_xscale", mHome.xscale, length, sample.Ease.OutBack);
            mMotion.To(this, "_yscale", mHome.yscale, length, sample.Ease.OutBack);
            mMotion.To(this, "_alpha", 100, 320, sample.Ease.OutCubic);
        } else {
            length = 640;
            _x = mHome.x - 90;
            mMotion.To(this, "_x", mHome.x, length, sample.Ease.OutCubic);
            mMotion.To(this, "_alpha", 100, 420, sample.Ease.OutCubic);
        }
        // The containers follow the panel, one after the other.
        var names:Array = mTextContainers.concat(mMediaContainers);
        for (var i:Number = 0; i < names.length; ++i) {
            var container:MovieClip = this[names[i]];
            container._alpha = 0;
            StaggerIn(container, 160 + i * 120);
        }
        mMotion.After(Math.max(length, 160 + names.length * 120 + 360), report);
    }

    private function StaggerIn(container:MovieClip, delay:Number):Void
    {
        var motion:sample.Motion = mMotion;
        motion.After(delay, function() { motion.To(container, "_alpha", 100, 360, sample.Ease.OutCubic); });
    }

    function Leave(report:Function):Void
    {
        RememberHome();
        mMotion.To(this, "_alpha", 0, 380, sample.Ease.InCubic);
        mMotion.To(this, "_xscale", mHome.xscale * 0.94, 380, sample.Ease.InCubic);
        mMotion.To(this, "_yscale", mHome.yscale * 0.94, 380, sample.Ease.InCubic);
        mMotion.After(380, report);
    }

    function Gone(report:Function):Void
    {
        _alpha = 0;
        report();
    }

    // Reports the end of the sequence action that was given these variables (the analysis
    // marker included), once.
    function Reporter(aVariables:Object):Function
    {
        var actor:sample.SampleActor = this;
        var done:Boolean = false;
        return function() {
            if (!done) {
                done = true;
                actor.KVCallSequenceCallback(aVariables);
            }
        };
    }

    // ---- Content ----

    // Keeps the variables and takes the settings and the containers' content from them.
    function SetProperties(aVariables:Object):Void
    {
        mSequenceActionVariables = aVariables == undefined ? null : aVariables;
        if (aVariables == undefined || aVariables == null || IsAnalysis(aVariables))
            return;
        if (aVariables.mEntrance != undefined)
            mEntrance = Math.max(0, Math.min(2, int(aVariables.mEntrance)));
        if (aVariables.mAccentColor != undefined && !isNaN(Number(aVariables.mAccentColor)))
            mAccent = Number(aVariables.mAccentColor) & 0xFFFFFF;
        DrawActor();
        FillContainers(aVariables);
    }

    function FillContainers(aVariables:Object):Void
    {
        if (aVariables == undefined || aVariables == null || IsAnalysis(aVariables))
            return;
        for (var i:Number = 0; i < mTextContainers.length; ++i) {
            var name:String = mTextContainers[i];
            var value = aVariables[name];
            if (value != undefined && value != null) {
                // A text, the published runs, or the preview's handle: the player's method reads each.
                KVSetTextProperties(this[name].mText, value);
                Attach(this[name], value);
            }
        }
        for (var k:Number = 0; k < mMediaContainers.length; ++k) {
            var media:String = mMediaContainers[k];
            // The program names a media container's data after the clip the media goes into.
            var given = aVariables[media] != undefined ? aVariables[media] : aVariables[media + ".mContent"];
            if (given != undefined) {
                ShowMedia(this[media], String(given));
                Attach(this[media], given);
            }
        }
    }

    // A link or a sound the program gave a container.
    function Attach(container:MovieClip, value:Object):Void
    {
        if (typeof(value) != "object" || value == null)
            return;
        if (value.KVURLContainer != undefined && String(value.KVURLContainer) != "" && !IsEditingPresentation()) {
            var url:String = String(value.KVURLContainer);
            container.onRelease = function() { getURL(url, "_blank"); };
        }
        if (value.KVSoundName != undefined && String(value.KVSoundName) != "") {
            var sound:Sound = new Sound(container);
            sound.attachSound(String(value.KVSoundName));
            if (value.KVSoundVolume != undefined)
                sound.setVolume(Number(value.KVSoundVolume));
            if (value.KVSoundPan != undefined)
                sound.setPan(Number(value.KVSoundPan));
            sound.start(0, value.KVSoundLoops == undefined ? 1 : Number(value.KVSoundLoops));
            container.mSound = sound;
        }
    }

    function ClearContainers():Void
    {
        for (var i:Number = 0; i < mTextContainers.length; ++i)
            this[mTextContainers[i]].mText.text = "";
        for (var k:Number = 0; k < mMediaContainers.length; ++k)
            ShowMedia(this[mMediaContainers[k]], "");
    }

    function FadeContainers(alpha:Number, ms:Number, ease:Function):Void
    {
        var names:Array = mTextContainers.concat(mMediaContainers);
        for (var i:Number = 0; i < names.length; ++i) {
            var container:MovieClip = this[names[i]];
            if (ms <= 0)
                container._alpha = alpha;
            else
                mMotion.To(container, "_alpha", alpha, ms, ease);
        }
    }

    // Puts the named library symbol into a media container, cropped or fitted to its bounds.
    function ShowMedia(container:MovieClip, name:String):Void
    {
        var content:MovieClip = container.mContent;
        content.mMedia.removeMovieClip();
        container.mContentBounds._visible = true;
        if (name == "" || name == "undefined")
            return;
        var media:MovieClip = content.attachMovie(name, "mMedia", 1);
        if (media == undefined)
            return;
        FitMedia(container);
    }

    function FitMedia(container:MovieClip):Void
    {
        var media:MovieClip = container.mContent.mMedia;
        if (media == undefined)
            return;
        var box:Object = container.mContentBounds.getBounds(container);
        var bw:Number = box.xMax - box.xMin;
        var bh:Number = box.yMax - box.yMin;
        media._xscale = media._yscale = 100;
        var mb:Object = media.getBounds(media);
        var mw:Number = mb.xMax - mb.xMin;
        var mh:Number = mb.yMax - mb.yMin;
        if (!(mw > 0 && mh > 0 && bw > 0 && bh > 0))
            return;
        var crop:Boolean = String(container.KVContainerScale).toLowerCase() == "crop";
        var scale:Number = crop ? Math.max(bw / mw, bh / mh) : Math.min(bw / mw, bh / mh);
        media._xscale = media._yscale = scale * 100;
        media._x = box.xMin + (bw - mw * scale) / 2 - mb.xMin * scale;
        media._y = box.yMin + (bh - mh * scale) / 2 - mb.yMin * scale;
        container.mContentBounds._visible = false;
        if (crop) {
            var mask:MovieClip = container.createEmptyMovieClip("mMask", 50);
            sample.Draw.Rect(mask, box.xMin, box.yMin, bw, bh, 0x000000, 100);
            container.mContent.setMask(mask);
        }
    }

    // ---- Notifications from the editor ----

    // The editor edits the field in place: it stays shown, at full strength even when it showed
    // the faint placeholder of an empty container.
    function KVNotifyBeginTextEditing(aName:String, aFlag:Boolean):Void
    {
        var field:TextField = ContainerField(aName);
        if (field == undefined)
            return;
        field._visible = true;
        field._alpha = 100;
    }

    function KVNotifyEndTextEditing(aName:String, aFlag:Boolean):Void
    {
        var field:TextField = ContainerField(aName);
        if (field != undefined)
            field._visible = true;
        DrawActor();
    }

    function KVNotifyDropMedia(aName:String, aFlag:Boolean):Void
    {
        ShowDropZones(false);
        var container:MovieClip = Container(aName);
        if (container != undefined)
            FitMedia(container);
    }

    function KVNotifyContainerChange(aName:String, aFlag:Boolean):Void
    {
        DrawActor();
    }

    // Media containers light up while media is dragged over the stage.
    function KVNotifyBeginDragMedia(aName:Object, aFlag:Boolean):Void
    {
        ShowDropZones(true);
        var actor:sample.SampleActor = this;
        var zones:MovieClip = createEmptyMovieClip("mDropTimer", 9001);
        var start:Number = getTimer();
        zones.onEnterFrame = function() {
            if (getTimer() - start > 2500) {
                actor.ShowDropZones(false);
                this.removeMovieClip();
            }
        };
    }

    function ShowDropZones(on:Boolean):Void
    {
        for (var i:Number = 0; i < mMediaContainers.length; ++i) {
            var container:MovieClip = this[mMediaContainers[i]];
            var zone:MovieClip = container.createEmptyMovieClip("mDropZone", 60);
            if (!on)
                continue;
            var box:Object = container.mContentBounds.getBounds(container);
            zone.lineStyle(3, sample.Draw.kTeal, 90);
            sample.Draw.RoundedPath(zone, box.xMin + 2, box.yMin + 2, box.xMax - box.xMin - 4, box.yMax - box.yMin - 4, 6);
        }
    }

    // The container clip of a container name or path ("mTitle" or "mTitle.mText").
    function Container(aName:String):MovieClip
    {
        if (aName == undefined)
            return undefined;
        var first:String = String(aName).split(".")[0];
        return this[first] instanceof MovieClip ? this[first] : undefined;
    }

    function ContainerField(aName:String):TextField
    {
        var container:MovieClip = Container(aName);
        return container == undefined ? undefined : container.mText;
    }

    // ---- Description for the property panels ----

    // The panels of the add-actor action: how the actor enters and its accent colour.
    static function Describe():Boolean
    {
        var proto:Object = sample.SampleActor.prototype;
        var accent:Color = new Color();
        accent.KVInitialColor = 0xE76F51FF;
        proto.KVAddActor.KVMenuPrompt = "Add the actor with its entrance";
        // A panel is an Array of entries that carries its name as a member.
        var appearance:Array = [
            {KVTitle: "Entrance", KVDescriptionTitle: "Entrance", KVVariableName: "mEntrance", KVCommandID: 1,
             KVValue: kEntranceNames, KVInitialValue: 1, KVAffectsVisuals: false},
            {KVTitle: "Accent colour", KVDescriptionTitle: "Accent colour", KVVariableName: "mAccentColor",
             KVCommandID: 2, KVValue: accent, KVAffectsVisuals: true}];
        appearance.KVPanelName = "Appearance";
        proto.KVAddActor.KVProperties = {KVCategoryName: "Actor", KVPanels: [appearance]};
        proto.KVRemoveActor.KVMenuPrompt = "Remove the actor";
        proto.KVPreview.KVMenuPrompt = "Preview";
        proto.KVExchange.KVMenuPrompt = "Exchange the content";
        proto.KVAddContent.KVMenuPrompt = "Reveal the content";
        proto.KVRemoveContent.KVMenuPrompt = "Clear the content";
        proto.KVTransformActor.KVMenuPrompt = "Move";
        proto.KVHighlight.KVMenuPrompt = "Highlight";
        _global.ASSetPropFlags(proto, null, 1);
        return true;
    }

    static var sDescribed:Boolean = Describe();
}
