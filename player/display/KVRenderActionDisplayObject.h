// The base of everything on a display list: placement, parent, matrix, colour transform, the SWF
// properties as script members, geometry, and drawing of a plain character.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/geometry/KVRect.h"
#include "script/library/KVActionColorTarget.h"
#include "script/value/KVRenderActionObject.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/model/KVRenderMatrix.h"

class KVRenderDefinition;
class KVRenderDictionary;
class KVRenderPlaceObject;
class KVRenderer;
class KVRenderActionMovieClip;
class KVRenderCachedImage;
struct KVRenderDrawPass;

class KVRenderActionDisplayObject : public KVRenderActionObject, public KVActionColorTarget {
public:
    // Display flags.
    static constexpr uint32_t kScriptMoved = 0x0001;    // the matrix was set by script
    static constexpr uint32_t kRemoved = 0x0002;        // taken off the stage
    static constexpr uint32_t kCreatedByScript = 0x0004;
    static constexpr uint32_t kLoadPending = 0x0008;    // placed, first frame not reached
    static constexpr uint32_t kIsMask = 0x0020;
    static constexpr uint32_t kDragging = 0x0040;
    // Taken off the stage with its unload event still to run: until then scripts still reach it.
    static constexpr uint32_t kUnloadQueued = 0x0080;
    // Placed by a frame a goto passes over: removed again in the same goto, it never showed and
    // goes without events.
    static constexpr uint32_t kPlacedInSeek = 0x0100;
    // Holds the keyboard focus (buttons and text fields).
    static constexpr uint32_t kFocused = 0x0200;
    // Waits for a requested movie: neither drawn nor hit until the load is carried out.
    static constexpr uint32_t kHiddenWhileLoading = 0x10000000;
    static constexpr uint32_t kAutoNamed = 0x20000000;

    // Timeline depths are SWF depths shifted by this.
    static constexpr int32_t kTimelineDepthOffset = 16384;
    // Display depth and placement depth, wrapping (script depths may be anywhere in 32 bits).
    static int32_t FromPlacementDepth(int32_t depth)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(depth) - static_cast<uint32_t>(kTimelineDepthOffset));
    }
    static int32_t ToPlacementDepth(int32_t depth)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(depth) + static_cast<uint32_t>(kTimelineDepthOffset));
    }

    KVRenderActionDisplayObject(KVRenderer* player, KVRenderActionDisplayObject* parent,
                                const KVRenderPlaceObject* placement, KVRenderDictionary* dictionary);
    ~KVRenderActionDisplayObject() override;

    void Clear() override;
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;
    bool ToBoolean(int) const override { return true; }
    KVString ToString(int version) const override;

    // SWF properties reach scripts as members ("_x", "_parent", ...).
    bool GetMember(const KVString& name, KVRenderActionObject& result) override;
    bool SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags = 0) override;
    bool StoresNameAsMember(const KVString& name) const override;
    // Properties by SWF index (0 "_x" .. 21 "_ymouse"); false for an index this kind lacks.
    virtual bool GetPropertyByIndex(int32_t index, KVRenderActionObject& result);
    virtual void SetPropertyByIndex(int32_t index, const KVRenderActionObject& value);
    // The SWF index of a property name, or -1.
    static int32_t FindPropertyIndex(const KVString& name);
    // What a script's write to "tabIndex" leaves; none for undefined, null and -1.
    std::optional<double> TabIndexOf(const KVRenderActionObject& value);
    // Scales the object so that its "_width" (horizontal) or "_height" reads about the size given.
    void FitExtent(bool horizontal, double pixels);

    // Colour transform for the Color object.
    KVRenderColorTransform& GetScriptColorTransform() override { return m_colorTransform; }
    void CommitScriptColorTransform() override;

    KVRenderer* GetPlayer() const { return m_player; }
    KVRenderActionDisplayObject* GetParent() const { return m_parent; }
    void SetParent(KVRenderActionDisplayObject* parent) { m_parent = parent; }
    KVRenderDictionary* GetDictionary() const { return m_dictionary; }
    void SetDictionary(KVRenderDictionary* dictionary) { m_dictionary = dictionary; }
    const KVRenderPlaceObject& GetPlacement() const { return *m_placement; }
    KVRenderPlaceObject& GetPlacement() { return *m_placement; }

    int32_t GetDepth() const { return m_depth; }
    void SetDepth(int32_t depth) { m_depth = depth; }
    const KVString& GetName() const { return m_name; }
    // Renames: the parent's member moves to the new name.
    void SetName(const KVString& name);
    // After a new name: what was kept of the old path goes.
    virtual void OnRenamed() {}
    uint32_t GetDisplayFlags() const { return m_displayFlags; }
    bool HasDisplayFlag(uint32_t flag) const { return (m_displayFlags & flag) != 0; }
    void SetDisplayFlag(uint32_t flag, bool on)
    {
        m_displayFlags = on ? (m_displayFlags | flag) : (m_displayFlags & ~flag);
    }
    bool IsRemoved() const { return HasDisplayFlag(kRemoved); }
    bool IsVisible() const { return m_visible; }

    // Blend mode (0 and 1 normal, 2 layer .. 14 hardlight) and cacheAsBitmap; objects with filters,
    // cacheAsBitmap or a blend mode above normal draw through one cached image.
    uint8_t GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(uint8_t mode);
    bool GetCacheAsBitmap() const { return m_cacheAsBitmap; }
    void SetCacheAsBitmap(bool on);
    KVRenderCachedImage* GetCachedImage() const { return m_cache.get(); }
    // The tab order a script gave, as it reads back; none when unset.
    std::optional<double> GetTabIndex() const { return m_tabIndex; }
    KVRenderCachedImage& EnsureCachedImage();
    // The stage rectangle (twips) the object covered when last drawn; unset when not drawn.
    const KVRect& GetDrawnBounds() const { return m_drawnBounds; }
    void SetDrawnBounds(const KVRect& stageRect) { m_drawnBounds = stageRect; }
    // Adds what the object covered and covers now to the player's dirty region, and makes the
    // cached images of the object and its ancestors stale.
    void Invalidate();

    KVRenderDefinition* GetDefinition() const { return m_definition; }
    // Attaches the new definition and detaches the old; true when it changed.
    virtual bool SetDefinition(KVRenderDefinition* definition);

    const KVRenderMatrix& GetMatrix() const { return m_matrix; }
    void SetMatrix(const KVRenderMatrix& matrix);
    const KVRenderColorTransform& GetColorTransform() const { return m_colorTransform; }
    int32_t GetRatio() const { return m_ratio; }
    int32_t GetClipDepth() const { return m_clipDepth; }
    KVRenderMatrix GetWorldMatrix() const;
    // Takes what a timeline placement changes: name, matrix and colour transform (unless a script
    // moved the object), ratio, clip depth and the clip-event actions of a new character.
    virtual void ApplyPlacement(const KVRenderPlaceObject& placement, KVRenderDefinition* definition);

    // Bounds in the object's own coordinates; unset when it has none.
    virtual KVRect GetLocalBounds();
    // Bounds through a matrix (the placement matrix gives parent coordinates).
    KVRect GetBoundsThrough(const KVRenderMatrix& matrix);
    // Pixel coordinates between the stage and this object.
    void GlobalToLocalPixels(double& x, double& y) const;
    void LocalToGlobalPixels(double& x, double& y) const;
    // The pointer at a stage point in twips, in this object's pixels ("_xmouse", "_ymouse").
    void PointerToLocalPixels(int32_t stageX, int32_t stageY, double& x, double& y) const;
    // "_url": "file:///" and the path with ":" as "|", " " as "%20", "\" as "/" and "-" as "%2D";
    // null makes it undefined. A new object takes its parent's.
    void SetUrl(const KVString* path);
    // "_url" exactly as it is to read, and what it reads (null while undefined).
    void SetUrlText(const KVString& text)
    {
        m_url = text;
        m_hasUrl = true;
    }
    const KVString* GetUrlText() const { return m_hasUrl ? &m_url : nullptr; }
    // Dot-separated path from the level ("_level0.a.b").
    KVString GetPath() const;
    // The level root above this object (itself for a root).
    KVRenderActionDisplayObject* GetLevelRoot();
    // What "_root" names from this object: the nearest clip above (or this one) that locks the
    // root, else the level root.
    KVRenderActionDisplayObject* GetScriptRoot();

    // The per-tick step (clips advance their timelines).
    virtual void AdvanceFrame() {}
    // Takes the object off its parent's list (or the player's level list); clips queue their unload
    // events first. The object stays alive while references to it remain.
    virtual void RemoveFromStage(bool seeking, bool fireUnload);
    // Drawing in depth order; the base draws its shape definition.
    virtual void Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                      const KVRenderColorTransform& parentColor);
    // The placeholder pass of the authoring views (content containers show where content goes).
    virtual void DrawPlaceholders(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld, bool pickMode,
                                  bool soundMode, const KVString& excludedPrefix)
    {
    }
    // A clip event the player dispatches to its levels (mouse, data); clips broadcast it.
    virtual void OnClipEvent(int kind) {}
    // The timeline mask that clips this object on its parent's list (or the level list), or null.
    KVRenderActionDisplayObject* GetMask() const;
    // The clip behind this object, when it is one.
    virtual KVRenderActionMovieClip* AsMovieClip() { return nullptr; }

    // A pointer transition by its SWF button-condition bit; nothing for plain objects.
    virtual void FireButtonCondition(uint16_t condition) {}

    // ---- services of the authoring views ----
    // Points and rectangles (twips) between the object's space and the stage.
    void GlobalToLocal(KVPoint& point) const;
    KVPoint& LocalToGlobal(KVPoint& point) const;
    void LocalRectToGlobal(KVRect& rect) const;
    // The object's bounds on the stage (twips); unset when it shows nothing.
    KVRect GetWorldBounds();
    // True when the object is this one or one of its ancestors.
    bool IsDescendantOf(const KVRenderActionDisplayObject* object) const;
    // The nearest (or with outermost the farthest) object of the parent chain with a script member
    // of that name, starting at this object itself when it is a movie clip and startAtSelf is set.
    KVRenderActionDisplayObject* FindAncestorWithMember(const KVString& name, bool startAtSelf, bool outermost);
    // Whether the object (or its prototype chain) has the member as a script function.
    bool HasFunctionMember(const KVString& name);
    // The sizing object of the content this object belongs to: the value of "mContentBounds" on
    // the outermost object of the chain (this one included) that has it, when that is a plain
    // display object or a movie clip; its bounds on the stage go to bounds. Null otherwise.
    KVRenderActionDisplayObject* GetContentBounds(KVRect& bounds);
    // The object that stands behind this one (the text field of a container); none here.
    virtual KVRenderActionDisplayObject* GetInnerObject() { return nullptr; }
    // Adds a stage rectangle to the dirty region unless the object or an ancestor waits for a movie.
    void InvalidateRect(const KVRect& stageRect);
    // A character of the object's movie, or null.
    KVRenderDefinition* GetDefinition(int32_t characterId) const;
    // The root clip of the movie the object comes from (a level root, or the clip a movie was
    // loaded into); null without player or movie.
    KVRenderActionDisplayObject* GetRoot();
    // Repaints everything the object shows at the next tick.
    virtual void InvalidateAll() { Invalidate(); }
    // Script properties set from the host: each changes the placement, recomputes the bounds and
    // invalidates the object (pixels, percentages, degrees).
    void SetX(double pixels);
    void SetY(double pixels);
    void SetXScale(double percent);
    void SetYScale(double percent);
    void SetRotation(double degrees);
    // Forgets the scale and rotation a script gave and reads them again from the transform's four
    // factors as the player keeps them, in single precision (a movie loaded into the object, a
    // copy made of it).
    void ReadBackScaleAndRotation();
    // The same from the values another object keeps (a copy of it).
    void ReadBackScaleAndRotationOf(const KVRenderActionDisplayObject& original);
    void SetAlpha(double percent);
    void SetWidth(double pixels);
    void SetHeight(double pixels);
    void StopDrag();
    // Renders the object into its cached image (filters, cacheAsBitmap, blend modes) when the image
    // is stale or was rendered for another device matrix, colour or area.
    void RenderToCache(const KVRenderDrawPass& pass, const KVRect& image, const KVRenderMatrix& deviceWorld,
                       const KVRenderMatrix& parentWorld, const KVRenderColorTransform& parentColor,
                       const KVRenderColorTransform& color, int32_t scaleX, int32_t scaleY);

    // Dragging: the pointer (stage twips) moves the object.
    void StartDrag(bool lockCenter, const KVRect& constraint);
    void DragTo(int32_t stageX, int32_t stageY);

protected:
    void DetachFromParent();
    // Rebuilds the matrix from the script-visible properties.
    void RebuildMatrix();
    void SyncPropertiesFromMatrix();
    // Scale, rotation and the y axis's angle from the four factors; rounded to the digits a 16.16
    // matrix holds, or as they come.
    void ReadScaleAndRotation(double a, double b, double c, double d, bool rounded);

    KVRenderer* m_player;
    KVRenderActionDisplayObject* m_parent;
    // Taken once the object leaves the stage: its parent has let go of it, yet a script holding the
    // object may still read its parent and path.
    KVActionRef m_parentHold;
    KVRenderDictionary* m_dictionary;
    std::unique_ptr<KVRenderPlaceObject> m_placement;
    KVRenderDefinition* m_definition = nullptr;
    KVString m_name;
    int32_t m_depth = 0;
    uint32_t m_displayFlags = 0;
    KVRenderMatrix m_matrix;
    KVRenderColorTransform m_colorTransform;
    int32_t m_ratio = 0;
    int32_t m_clipDepth = -1;
    double m_xscale = 100;
    double m_yscale = 100;
    double m_rotation = 0;
    // The angle of the y axis (degrees): equal to _rotation unless the timeline skewed the object.
    double m_yAngle = 0;
    bool m_visible = true;
    int32_t m_dragOffsetX = 0;
    int32_t m_dragOffsetY = 0;
    KVRect m_dragConstraint;
    KVString m_url;
    bool m_hasUrl = false;
    uint8_t m_blendMode = 0;
    bool m_cacheAsBitmap = false;
    // The object's own focus rectangle setting from version 6 on: unset (null) until a script sets it.
    bool m_hasFocusRect = false;
    bool m_focusRect = false;
    // "tabIndex" from version 6 on: unset (undefined) until a script gives it a number.
    std::optional<double> m_tabIndex;
    // "_lockroot": "_root" seen from inside this clip is the clip itself.
    bool m_lockRoot = false;
    std::unique_ptr<KVRenderCachedImage> m_cache;
    KVRect m_drawnBounds;
};
