// The SWF player: levels of loaded movies, the script world, the frame clock and timers, the action
// queue, input and the view transform, and drawing through the rasterizer.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/geometry/KVRect.h"
#include "core/undo/KVRef.h"
#include "player/core/KVPointerTracker.h"
#include "player/display/KVRenderDisplayList.h"
#include "player/raster/KVRasterizer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionPlayerServices.h"
#include "swf/model/KVRenderMatrix.h"

class KVRenderActionDisplayObject;
class KVRenderActionMovieClip;
class KVRenderActionSound;
class KVRenderDefinition;
class KVRenderDictionary;
class KVRenderDoAction;
struct KVRenderDrawPass;

class KVRendererSound;
class KVRenderPlaceObject;
class KVRenderSpriteDef;
class KVRenderSWFFilter;

// The shared frame timer: every clip and frame-bound interval asks for it with its frame rate.
struct KVRenderTimer {
    int32_t rate = 0;      // 8.8 frames per second; 0 never fires
    int32_t refCount = 0;
    int32_t period = 0;    // ms
    uint64_t due = 0;      // elapsed time of the next firing
    bool fired = false;    // fired during the current tick
};

// One setInterval timer. Times are in microseconds of the interval clock.
struct KVRenderInterval {
    int32_t id = 0;
    KVRenderActionObject function;
    KVActionRef thisObject;
    KVActionRef heldObject;
    KVString methodName; // the object form: the held object's method of this name at each call
    std::vector<KVRenderActionObject> arguments;
    int32_t period = 0;  // ms
    uint64_t due = 0;
    uint64_t sequence = 0; // orders intervals due at the same time by creation
    bool cancelled = false;
};

// The host window's callbacks; each is called only when set (and, where it takes one, with the context).
struct KVRendererHostCallbacks {
    void* context = nullptr;
    uint64_t (*time)() = nullptr;
    // getURL without a target, and every request for a movie or variables that the player hands on.
    void (*openURL)(void* context, const KVString& url, const KVString& target) = nullptr;
    void (*levelLoaded)(void* context, int32_t level) = nullptr;
    bool (*cursorVisibility)(void* context, bool show) = nullptr;
    bool (*keyState)(uint16_t key, uint8_t* down, uint8_t* toggled) = nullptr;
    // Loads a movie for a URL (after the base URL); null when refused or missing. A query in the URL
    // ("movie.swf?a=1") is the player's: it becomes the loaded movie's variables.
    KVRenderDictionary* (*loadDictionary)(void* context, const KVString& url) = nullptr;
    // Reads a variables file for a URL (loadVariables, loadVariablesNum): its bytes, URL-encoded
    // pairs; false when refused or missing.
    bool (*loadVariables)(void* context, const KVString& url, std::string& bytes) = nullptr;
    void (*dictionaryLoaded)(void* context, KVRenderDictionary* dictionary) = nullptr;
    // trace(): without it the text is dropped.
    void (*trace)(void* context, const KVString& text) = nullptr;
};

class KVRenderer : public KVActionHost, public KVActionPlayerServices {
public:
    static constexpr int kSupersampling = 4;
    static constexpr int32_t kUnsetCoordinate = INT32_MIN;
    // Player flags.
    static constexpr uint32_t kRedrawRequested = 0x0002;
    static constexpr uint32_t kPaused = 0x0004;
    static constexpr uint32_t kBackgroundSet = 0x0008;
    // Set while the last pointer event is replayed after frames moved content under the pointer.
    static constexpr uint32_t kReplayingPointer = 0x0010;
    static constexpr uint32_t kListChanged = 0x10000000;
    // Pointer modes of authoring windows: every visible object answers the pointer; only objects
    // inside a design element do; only objects inside an actor do.
    static constexpr uint32_t kMouseAllObjects = 0x00010000;
    static constexpr uint32_t kMouseDesignElements = 0x00020000;
    static constexpr uint32_t kMouseActors = 0x00040000;
    // Authoring views: draw the content placeholders after the levels (a media drag marks its drop
    // targets); with the sound flag only sound containers show, and hit tests pick placeholders.
    static constexpr uint32_t kPlaceholderPass = 0x00080000;
    static constexpr uint32_t kPlaceholderSound = 0x00200000;
    // Authoring views that show clips without the highlight layer (snapshots, publishing).
    static constexpr uint32_t kSuppressHighlights = 0x00100000;

    explicit KVRenderer(uint64_t startTime = 0);
    KVRenderer(const KVRenderer&) = delete;
    KVRenderer& operator=(const KVRenderer&) = delete;
    ~KVRenderer() override;

    KVRendererHostCallbacks& GetHostCallbacks() { return m_callbacks; }
    KVActionRuntime& GetRuntime() { return *m_runtime; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    // ---- movies (loading) ----
    // Reads a SWF file into a new dictionary at a level; false with a message when it cannot.
    bool LoadMovieFile(const KVString& path, int32_t level, KVString* error = nullptr);
    bool LoadMovieMemory(const uint8_t* bytes, size_t length, int32_t level, KVString* error = nullptr);
    // Places the dictionary's root sprite at a level (replacing what is there); the player keeps a reference.
    KVRenderActionMovieClip* LoadDictionary(KVRenderDictionary* dictionary, int32_t level);
    // An empty movie at level 0.
    KVRenderActionMovieClip* CreateEmptyMovie();
    // A new empty movie (a dictionary with an empty root sprite at the frame rate, 8.8) placed at
    // a level, for hosts that build a movie in code; level 0 first clears the player. Any of the
    // out pointers may be null.
    void LoadMovieIntoLevel(int32_t level, uint32_t frameRate, KVRenderDictionary** dictionary,
                            KVRenderSpriteDef** sprite, KVRenderActionMovieClip** clip);
    // A built-in movie of the program's resources at a level (its root is placed even when the
    // resource cannot be read); the frame rectangle (twips) is written to frame and returned. With
    // setView at level 0 the view takes the movie's size.
    KVRect& LoadMovieFromResource(KVRect& frame, uint16_t resourceId, const KVString& resourceType, int32_t level,
                                  KVRenderActionMovieClip** clip = nullptr, bool setView = false);
    // Places the symbol a movie exports under the name at level 0; null when it has none.
    virtual KVRenderActionMovieClip* PlaceRootCharacter(KVRenderDictionary* dictionary, const KVString& exportName);
    KVRenderDictionary* GetMovie(int32_t level);
    // The main movie's SWF version.
    int GetMovieVersion() const { return m_movieVersion; }
    // The version of the movie a display object or script comes from; movies the player did not
    // read itself (a host's) run by the main movie's.
    int GetMovieVersion(const KVRenderDictionary* movie) const;
    // A host that reads a movie itself gives its version here.
    void SetMovieVersion(const KVRenderDictionary* movie, int version)
    {
        if (movie)
            m_movieVersions[movie] = version;
    }
    uint32_t GetFrameRate() const { return m_frameRate; }
    const KVRect& GetFrameRect() const { return m_frameRect; }
    // The movie's frame (twips): the view follows it and the whole frame is drawn again.
    void SetFrameRect(const KVRect& rect);
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(uint32_t color, bool force);
    // Base URL prefixed to relative movie requests.
    void SetBaseURL(const KVString& url) { m_baseURL = url; }
    // Unloads a level root. With keepRoot a movie clip standing at a level above 0 stays there,
    // emptied (ShowNothing), to show the movie loaded next.
    void UnloadLevel(int32_t level, bool keepRoot = false);
    // Unloads the movie a clip or level root shows (unloadMovie, an empty URL): the object stays
    // with its members, its content goes, it is shown again when a script hid it, and it shows an
    // empty movie of no frames (a level keeps the unloaded movie's version, a clip takes its
    // parent's) and has its load event again. A level root's _url reads empty, a clip's its
    // parent's. A failed load (failedLoad) takes the clip's members too, as a load does.
    void UnloadIntoEmptyMovie(KVRenderActionMovieClip& clip, bool failedLoad = false);
    // A new movie of no frames that reads as a movie of that version, kept by the player.
    KVRenderDictionary* CreateEmptyMovieOfVersion(int version);
    // Queues a movie for a level, carried out at the end of the next tick that reaches a frame; the
    // root already there hides until then.
    void GetURLIntoLevel(const KVString& url, int32_t level);
    // MovieClip.loadMovie: as the loading action into the clip, but an empty URL is a movie that
    // cannot be read (the clip is emptied and loses its members), not an unload.
    void LoadMovieIntoClip(const KVString& url, KVRenderActionMovieClip& clip);
    // Sound.loadSound: the file is read at the end of the frame; the Sound then holds its sound
    // (a streaming one starts at once) and its onLoad learns whether the file could be played.
    void LoadSound(KVRenderActionSound& sound, const KVString& url, bool streaming);
    // Loads a movie into a level now: the level is cleared first (level 0 also loses its
    // intervals); a root already at a level above 0 stays, keeping the place and properties
    // scripts gave it, and shows the new movie; a movie that cannot be read leaves it (or a new root) empty. A URL that
    // leaves the base folder (without a host loader) is refused and changes nothing.
    void LoadMovieNum(const KVString& url, int32_t level);
    // The two placeholder shapes (0 content, 1 sound) from the built-in placeholder movies, shared
    // by every player; 1 when the movie held a shape.
    static int LoadPlaceholderShape(const uint8_t* bytes, size_t length, int which);
    static KVRenderDefinition* GetPlaceholderShape(int which);
    static void ReleasePlaceholderShapes();

    // ---- time, frames and timers ----
    // One step of the player; returns the rectangle to repaint in window pixels (unset when none).
    virtual KVRect Tick(uint64_t now, bool draw = true);
    // Frames, intervals and sound output go on.
    void Play();
    // Stops frames and intervals and holds the sound output (completion callbacks wait too); with
    // stopSounds every playing sound stops as well.
    void Pause(bool stopSounds = false);
    void ResetClock(uint64_t start);
    uint64_t GetElapsed() const { return m_elapsed; }
    // The host time the clock counts from (set by the constructor and ResetClock).
    uint64_t GetClockStart() const { return m_startTime; }
    // Suggested host timer period: an eighth of a frame.
    uint32_t GetTickInterval() const { return m_tickInterval; }
    void SetTickInterval(uint32_t ms) { m_tickInterval = ms; }
    // The frame period of the shared frame timer (ms), 0 when no timer runs.
    int32_t GetFramePeriod() const;
    KVRenderTimer* AcquireFrameTimer(uint32_t rate);
    void ReleaseTimer(KVRenderTimer* timer);
    bool CancelIntervalById(int32_t id);
    bool RemoveInterval(int32_t id);
    void RemoveAllIntervals();
    size_t GetIntervalCount() const { return m_intervals.size(); }
    void RunIntervals(bool frameFlag);
    void RunActionQueue();

    // ---- the action queue ----
    void QueueActions(KVRenderActionMovieClip* clip, const KVRenderDoAction* block);
    void QueueFunction(KVRenderActionMovieClip* clip, const KVRenderActionObject& function);
    // A clip event: its handler (looked up when it runs), then its clip actions.
    void QueueEvent(KVRenderActionMovieClip* clip, int event, bool methodOnly = false);
    // Drops the clip's pending entries but its unload events (a removed clip).
    void DropQueuedFor(KVRenderActionMovieClip* clip);
    size_t GetQueueLength() const { return m_queue.size(); }
    // Where the queue stands now. While an earlier mark is given to QueueAhead, what is queued
    // goes in ahead of everything queued since that mark (but the set-up entries of clips, which
    // keep their rank), in the order it comes: what a backward goto takes off the stage hears its
    // unload event before the scripts of the frame the goto reached.
    uint64_t MarkQueue() const { return m_queueSerial; }
    class QueueAhead {
    public:
        QueueAhead(KVRenderer& player, uint64_t mark) : m_player(player), m_saved(player.m_aheadOf)
        {
            m_player.m_aheadOf = mark;
        }
        ~QueueAhead() { m_player.m_aheadOf = m_saved; }
        QueueAhead(const QueueAhead&) = delete;
        QueueAhead& operator=(const QueueAhead&) = delete;

    private:
        KVRenderer& m_player;
        std::optional<uint64_t> m_saved;
    };
    // Runs a block on a clip now, by the rules of the version of the movie that holds the block
    // (the clip's own movie unless given).
    void ExecuteActions(KVRenderActionMovieClip* clip, const KVRenderDoAction& block,
                        const KVRenderDictionary* movie = nullptr);
    // Runs a sprite's init actions once per player.
    bool IsInitActionDone(const KVRenderSpriteDef* sprite) const;
    void MarkInitActionDone(const KVRenderSpriteDef* sprite);
    // Forgets that the init actions ran for every sprite of another dictionary, so they run again.
    void ForgetInitActionsOutside(const KVRenderDictionary* dictionary);

    // ---- display list ----
    KVRenderDisplayList& GetLevels() { return m_levels; }
    KVRenderActionMovieClip* GetLevelClip(int32_t level);
    // Clips step their frames newest first, across the whole stage.
    void AddToExecutionList(KVRenderActionMovieClip* clip);
    // Keeps an object taken off the stage alive until the end of the tick.
    void AddRemovedObject(KVRenderActionDisplayObject* object);
    void ForgetDisplayObject(KVRenderActionDisplayObject* object);
    // A placed clip's class (registerClass) by its symbol's definition, or null.
    KVRenderActionObject* GetRegisteredClass(const KVRenderDefinition* definition);
    // The number of the next "instanceN" default name.
    uint32_t NextInstanceNumber() { return ++m_instanceCount; }
    // Every movie clip of the stage is made here; a player of its own kind may prepare its clips.
    virtual KVRef<KVRenderActionMovieClip> CreateMovieClip(KVRenderActionDisplayObject* parent,
                                                           const KVRenderPlaceObject* placement,
                                                           KVRenderDictionary* dictionary);

    // ---- dirty region and drawing ----
    void InvalidateRect(const KVRect& stageRect);
    void InvalidateAll();
    void RequestRedraw() { SetFlag(kRedrawRequested, true); }
    bool IsDirty() const { return m_dirty.left != kKVRectUnset; }
    // The union of the pending dirty rectangles (stage twips, unset when none) and the rectangles.
    const KVRect& GetDirtyRect() const { return m_dirty; }
    const std::vector<KVRect>& GetDirtyRects() const { return m_dirtyRects; }
    // Draws the dirty region into the first rasterizer's surface; the rectangle drawn in window
    // pixels, (0, 0, 0, 0) when the region lay outside the view, unset when nothing was pending.
    KVRect DrawInvalid();
    KVRect RedrawAll();
    KVRasterizer& GetRasterizer() { return m_rasterizer; }
    // Writes the surface as PNG; false with a message on failure.
    bool SavePNG(const KVString& path, KVString* error = nullptr);

    // ---- input and view ----
    // The window's size: the view follows the Stage's scale mode and alignment, and resize
    // listeners of the Stage hear of it (in noScale mode). A 0 x 0 rectangle counts as 1 x 1.
    void SetViewRect(const KVRect& windowRect);
    const KVRect& GetViewRect() const { return m_viewRect; }
    const KVRenderMatrix& GetViewMatrix() const { return m_viewMatrix; }
    void UpdateViewMatrix();
    void WindowToStage(int32_t& x, int32_t& y) const;
    void StageToWindow(int32_t& x, int32_t& y) const;
    // Pointer events (kind 3 move, 4 down, 5 up) at a window point; answers whether a hand cursor shows.
    virtual bool MouseEvent(int32_t x, int32_t y, int kind);
    // Whether the hand cursor shows at the pointer: the last event's answer, kept up to date by
    // ticks that move content under a still pointer.
    bool GetHandCursor() const { return m_handCursor; }
    // Key events (kind 6 down, 7 up); the Key object records them and clips get onKeyDown/onKeyUp.
    virtual bool KeyEvent(uint16_t code, uint16_t character, int kind);
    // The pointer in stage twips.
    int32_t GetMouseX() const { return m_mouseX; }
    int32_t GetMouseY() const { return m_mouseY; }
    uint16_t GetLastKeyCode() const { return m_lastKeyCode; }
    uint16_t GetLastKeyChar() const { return m_lastKeyChar; }
    bool IsKeyDown(uint16_t code) const;
    // The topmost display object under a stage point (shapes tested exactly), or null.
    // In the placeholders' sound mode the content clip whose placeholder lies there.
    KVRenderActionDisplayObject* HitTest(int32_t stageX, int32_t stageY);
    // The content clip whose placeholder lies under a window point, and its bounds in window
    // pixels (unset when nothing is hit).
    KVRenderActionDisplayObject* HitTestWithBounds(int32_t windowX, int32_t windowY, KVRect& bounds);
    // A display object of the host's drawn after all levels, on no level list; null for none.
    void SetOverlayObject(KVRenderActionDisplayObject* object);
    KVRenderActionDisplayObject* GetOverlayObject() const;
    // Every visible object at a window point, topmost first; returns how many.
    int HitTestObject(int32_t windowX, int32_t windowY, std::vector<KVRenderActionDisplayObject*>& objects);
    // A stage rectangle (twips) in window pixels, through the view.
    KVRect StageRectToWindow(const KVRect& stageRect) const;
    // The host starts a drag of an object from a window point (constraint in the parent's twips,
    // unset for none); DragTo moves it to follow the pointer and draws the dirty region now,
    // answering it in window pixels.
    void StartDrag(KVRenderActionDisplayObject* object, int32_t windowX, int32_t windowY, const KVRect& constraint);
    KVRect DragTo(int32_t windowX, int32_t windowY);
    // Clips whose names begin with this text show no placeholder (empty: none excluded).
    void SetExcludedNamePrefix(const KVString& prefix) { m_excludedPrefix = prefix; }
    const KVString& GetExcludedNamePrefix() const { return m_excludedPrefix; }
    bool HitTestObjectAtPoint(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY);
    // A script's test of an object's shapes: at any point of the stage's plane, in view or not,
    // and with what "_visible" hides.
    bool HitTestShapesAtPoint(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY);
    // The object under the pointer when a drag starts becomes its source, which keeps the pointer
    // until the drag ends.
    void SetDragTarget(KVRenderActionDisplayObject* object);
    KVRenderActionDisplayObject* GetDragTarget() const;

    // Settings of the whole player that scripts read and write through any clip: the drawing
    // quality (0 low, 1 medium, 2 high, 3 best), the sound buffer in seconds and whether focused
    // objects show a rectangle.
    int GetQuality() const { return m_quality; }
    void SetQuality(int quality) { m_quality = quality; }
    int32_t GetSoundBufferTime() const { return m_soundBufferTime; }
    void SetSoundBufferTime(int32_t seconds) { m_soundBufferTime = seconds; }
    bool GetFocusRect() const { return m_focusRect; }
    void SetFocusRect(bool show) { m_focusRect = show; }

    // The mixer and the sounds the movie plays.
    KVRendererSound& GetSound();
    // Set by hosting windows while they place content: timeline and button sounds start nothing.
    bool m_suppressSoundStart = false;

    // ---- KVActionHost ----
    void Trace(const KVString& text) override;
    double GetTime() override;
    KVRenderActionObject* GetLevel(int32_t level) override;
    void GetURL(const KVString& url, const KVString& target, KVRenderActionObject* clip, uint32_t flags) override;
    void StopAllSounds() override;
    void StopDrag() override;
    void ReportScriptError(const KVString& message) override;
    // Extends: the subclass's init action waits for the superclass's (both exported as
    // "__Packages." + the class's path in _global, in the running clip's movie).
    void OnExtends(KVRenderActionObject* subClass, KVRenderActionObject* superClass,
                   KVRenderActionObject* runningClip) override;

    // ---- KVActionPlayerServices ----
    void GetClientSize(int32_t& width, int32_t& height) override;
    void GetFrameSize(int32_t& width, int32_t& height) override;
    // The view follows a new scale mode or alignment.
    void RefreshView() override;
    bool GetKeyState(uint16_t virtualKey, bool& down, bool& toggled) override;
    bool SetPointerVisible(bool show, bool& answer) override;
    int32_t NewInterval(KVActionIntervalRequest&& request) override;
    void CancelInterval(int32_t id) override { CancelIntervalById(id); }
    void UpdateAfterEvent() override { RequestRedraw(); }

    // URL requests the player cannot serve itself (getURL to a window, variables for no clip or level)
    // as they reached it.
    struct Request {
        KVString url;
        KVString target;
        uint32_t flags = 0;
    };
    // Only requests no host callback took are kept, the latest kMaxKeptRequests of them.
    const std::vector<Request>& GetRequests() const { return m_requests; }
    std::vector<Request> TakeRequests() { return std::exchange(m_requests, {}); }
    static constexpr size_t kMaxKeptRequests = 64;
    // The movies the player keeps: those its levels show and those objects still come from.
    size_t GetMovieCount() const { return m_movies.size(); }
    // getBytesLoaded / getBytesTotal of a movie: the length its SWF header declares; 1 for a movie
    // the host handed over (read whole), 0 for none.
    uint32_t GetMovieBytes(const KVRenderDictionary* movie) const;
    // Script errors (budget, depth, broken bytes) as they were reported.
    const std::vector<KVString>& GetScriptErrors() const { return m_scriptErrors; }
    // The reports not taken yet, oldest first; taking empties the list. Only the latest
    // kMaxKeptScriptErrors are kept, so a host that never asks does not grow without end.
    std::vector<KVString> TakeScriptErrors() { return std::exchange(m_scriptErrors, {}); }
    static constexpr size_t kMaxKeptScriptErrors = 64;

protected:
    // Asks the host, else reads a file inside the base folder; null when refused or unreadable.
    virtual KVRenderDictionary* ReadRequestedMovie(const KVString& url, int32_t level, KVString* error);
    // A queued loadMovie into a clip, carried out at the end of a tick with a frame step: the
    // clip's old movie unloads and the one read for the url plays; unreadable, the clip stays.
    virtual void LoadMovie(const KVString& url, KVRenderActionMovieClip& clip);
    // Takes a reference on a movie (once) so that it lives while anything shows it.
    void KeepMovie(KVRenderDictionary* movie);
    // The movies no level shows and no object comes from any more go at the end of the next tick.
    void ReleaseUnusedMoviesLater() { m_releaseMovies = true; }

private:
    // The movie's ScriptLimits record, where it has one, sets the script runtime's limits.
    void ApplyScriptLimits(const KVRenderSWFFilter& filter);
    struct QueueEntry {
        KVActionRef clip;
        const KVRenderDoAction* block = nullptr;
        KVRenderActionObject function;
        int event = -1;
        // Only the event's onX function runs, not the clip actions.
        bool methodOnly = false;
        uint64_t serial = 0;
    };
    void Enqueue(QueueEntry&& entry);

    // Places a movie's root at a level (what stands there is unloaded first, or with reuseRoot
    // emptied and kept as the new root); LoadDictionary resets the player before it for level 0.
    KVRenderActionMovieClip* PlaceLevelRoot(KVRenderDictionary* dictionary, int32_t level, bool reuseRoot = false);
    // A clip or level root about to show another movie: the old movie's content, script members and
    // event functions go (its onUnload is queued); the clip keeps its place and display properties.
    static void ShowNothing(KVRenderActionMovieClip& clip);
    // The emptied clip takes the movie's root sprite as its content and runs its load event next.
    void ShowMovie(KVRenderActionMovieClip& clip, KVRenderDictionary* movie);
    // A level-0 reset: sounds, the listeners of Key, Mouse, Stage and Selection and what the old
    // movie left in _global go.
    void ResetForNewMovie();
    // Lets go of the movies no level shows and no object comes from any more.
    void ReleaseUnusedMovies();
    // The pointer's target under a stage point, its button transitions (and the press or release
    // when the event changed the button) and the hand cursor.
    KVActionRef TrackPointerAt(int32_t stageX, int32_t stageY, bool buttonChanged);
    void ReplayPointer();
    bool UpdateTimers();
    void RunInterval(KVRenderInterval& interval);
    void AdvanceIntervalClock();
    void RemoveCancelledIntervals();
    void EmptyRemovedObjects();
    void DispatchMouseToClips(int kind);
    // The topmost placeholder under a stage point (pick mode).
    KVRenderActionDisplayObject* HitTestPlaceholders(int32_t stageX, int32_t stageY);
    // The topmost visible object under a stage point, looking through one object (and what it holds).
    KVRenderActionDisplayObject* TopmostAt(int32_t stageX, int32_t stageY, const KVRenderActionDisplayObject* lookedThrough);
    // The object drawn alone, its shapes tested at the stage point.
    bool HitTestAlone(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY, bool anywhere);
    // Draws into a rasterizer of its own (the stage's surface and dirty region stay as they are)
    // and answers the owner of what covers the stage point; null outside the view unless
    // anywhere, which draws around the point on a small surface of its own.
    void* HitTestDrawnAt(int32_t stageX, int32_t stageY, const std::function<void(KVRenderDrawPass&)>& draw,
                         bool anywhere = false);
    void TrackButtons(int kind);

    // Dictionaries outlive the script world, whose objects refer to their definitions.
    std::vector<KVRef<KVRenderDictionary>> m_movies;
    std::map<int32_t, KVRenderDictionary*> m_levelMovies;
    // The SWF length each movie read from a file or memory declared.
    std::map<const KVRenderDictionary*, uint32_t> m_movieBytes;
    // The SWF version of each movie read from a file, memory or a resource.
    std::map<const KVRenderDictionary*, int> m_movieVersions;
    bool m_releaseMovies = false;
    // _global's members before the first movie ran: what the player installed.
    struct GlobalMember {
        KVString name;
        KVRenderActionObject value;
        uint16_t flags = 0;
    };
    std::array<std::vector<GlobalMember>, KVActionRuntime::kRealmCount> m_builtInGlobals; // by group
    void RestoreBuiltInGlobals(const std::vector<GlobalMember>& builtIns);
    bool m_builtInGlobalsTaken = false;
    std::unique_ptr<KVActionRuntime> m_runtime;
    KVRendererHostCallbacks m_callbacks;
    uint32_t m_flags = 0;

    KVRenderDisplayList m_levels;
    std::vector<KVActionRef> m_executionList; // newest first
    std::vector<KVActionRef> m_removed;
    // Where a clip event goes in the queue: ahead of every entry of a lower rank.
    static int QueueRank(int event);
    std::deque<QueueEntry> m_queue;
    // Each entry's place in the order of queueing (see MarkQueue).
    uint64_t m_queueSerial = 1;
    std::optional<uint64_t> m_aheadOf;
    // The sprites whose init actions ran, with the dictionary each belonged to then.
    std::map<const KVRenderSpriteDef*, const KVRenderDictionary*> m_initActionsDone;

    uint64_t m_startTime = 0;
    uint64_t m_elapsed = 0;
    uint32_t m_tickInterval = 10;
    std::vector<std::unique_ptr<KVRenderTimer>> m_timers;
    std::map<int32_t, std::unique_ptr<KVRenderInterval>> m_intervals;
    int32_t m_nextIntervalId = 1;
    // The interval clock (microseconds) follows the frame clock one tick behind: intervals made
    // during a frame count from the time of the previous tick.
    uint64_t m_intervalClock = 0;
    uint64_t m_intervalClockFollows = 0; // the elapsed time (ms) the interval clock last took in
    uint64_t m_intervalSequence = 0;
    uint32_t m_instanceCount = 0;

    int m_movieVersion = 8;
    uint32_t m_frameRate = 0;
    KVRect m_frameRect = KVRect(0, 0, 11000, 8000);
    uint32_t m_backgroundColor = 0xFFFFFFFF;
    KVString m_baseURL;
    KVString m_excludedPrefix;

    KVRect m_viewRect = KVRect(0, 0, 550, 400);
    KVRenderMatrix m_viewMatrix;
    KVRenderMatrix m_inverseViewMatrix;
    KVRect m_dirty;
    std::vector<KVRect> m_dirtyRects;
    KVRasterizer m_rasterizer;

    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
    // The last pointer event in window pixels (kind 0: none yet).
    int32_t m_lastPointerX = 0;
    int32_t m_lastPointerY = 0;
    int m_lastPointerKind = 0;
    bool m_handCursor = false;
    bool m_mouseDown = false;
    int m_quality = 2;
    int32_t m_soundBufferTime = 5;
    bool m_focusRect = true;
    KVPointerTracker m_pointer;
    KVActionRef m_dragTarget;
    KVActionRef m_overlay;
    uint16_t m_lastKeyCode = 0;
    uint16_t m_lastKeyChar = 0;
    std::vector<bool> m_keysDown = std::vector<bool>(256, false);

    struct PendingLoad {
        KVString url;
        KVActionRef clip;   // a clip target, or null for a level
        int32_t level = 0;
        bool variables = false;
        bool emptyFails = false; // an empty URL is a failed load rather than an unload
    };
    void ProcessPendingRequests();
    struct PendingSound {
        KVActionRef sound;
        KVString url;
        bool streaming = false;
    };
    void ProcessPendingSounds();
    // Variables requests: the file's pairs become members of the target, whose onData follows.
    void LoadVariables(const PendingLoad& request);
    bool ReadRequestedVariables(const KVString& url, std::string& bytes);
    // The pairs of URL-encoded bytes set as text members of a clip.
    void SetUrlVariables(KVRenderActionMovieClip& clip, std::string_view encoded);
    void SetQueryVariables(KVRenderActionMovieClip& clip, const KVString& url);

    std::vector<PendingLoad> m_pendingLoads;
    std::vector<PendingSound> m_pendingSounds;
    std::vector<Request> m_requests;
    std::vector<KVString> m_scriptErrors;
    std::unique_ptr<KVRendererSound> m_sound;
};
