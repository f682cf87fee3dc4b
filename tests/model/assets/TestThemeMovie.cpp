// The test theme's design movie.
#include "tests/model/assets/TestThemeMovie.h"

#include <gtest/gtest.h>

#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"
#include "tests/support/ArchiveBytes.h"
#include "core/undo/KVUndoManager.h"
#include "assets/theme/KVOAssetTheme.h"

namespace kvtest {
namespace {

// The root timeline: every actor class inherits from the player's actor object.
constexpr const char* kRootScript = R"(
function ActorClass() {}
ActorClass.prototype = _global.__KVActor;
Object.registerClass("PictureActor", ActorClass);
Object.registerClass("QuizActor", ActorClass);
)";

// An actor with a media and a text container. KVAddActor ends after 250 ms, KVPreview after
// three frames, KVRemoveActor at once; KVExchange never reports its end.
constexpr const char* kPictureScript = R"(
this.KVDescription = "A framed picture";
this.KVDisplayName = "Picture Frame";
this.mPhoto.KVContainerScale = "CROP";
this.mPhoto.KVSoundContainer = true;
this.KVAddActor = function(vars, jump) {
    _global.seenVariables = (vars == "__KVAnalyzing__") + " " + vars.__KVActionName__ + " " + vars.mActionID;
    var self = this;
    var timer;
    timer = setInterval(function() { clearInterval(timer); self._x = 100; self.KVSequenceCallback(-1, vars); }, 250);
};
var speed = new Object();
speed.KVValue = 5;
speed.KVTitle = "Speed";
speed.KVVariableName = "speed";
speed.KVCommandID = 51001;
var tint = new Object();
tint.KVValue = new Color(this);
tint.KVValue.KVInitialColor = 0x336699FF;
tint.KVTitle = "";
tint.KVDescriptionTitle = "Tint";
tint.KVVariableName = "tint";
tint.KVCommandID = 51002;
tint.KVAffectsVisuals = false;
var style = new Object();
style.KVValue = ["Plain", "Bold"];
style.KVTitle = "Style";
style.KVVariableName = "style";
style.KVCommandID = 51003;
style.KVInitialValue = 1;
var broken = new Object();
broken.KVValue = 1;
broken.KVTitle = "No command";
broken.KVVariableName = "broken";
this.KVAddActor.KVProperties = { KVPanels: [[speed, tint], [style, broken]] };
this.KVPreview = function(vars, jump) {
    var self = this;
    var frames = 0;
    this.onEnterFrame = function() {
        frames++;
        if (frames == 3) {
            delete self.onEnterFrame;
            self.KVSequenceCallback(-1, vars);
        }
    };
};
this.KVRemoveActor = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
this.KVExchange = function(vars, jump) {};
)";

// An interactive actor: its discovery actions are custom actions kept in the order analysed.
constexpr const char* kQuizScript = R"(
this.KVInteractiveDiscovery = ["KVAsk", "KVMissing"];
this.KVRealEstateTheme = true;
this.KVDefaultMediaPrefix = "Photo";
this.KVAddActor = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
this.KVAsk = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
this.KVPreview = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
this.KVRemoveActor = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
)";

constexpr const char* kRunawayScript = R"(
this.KVAddActor = function(vars, jump) {
    getURL("http://example.invalid/", "_blank");
    loadMovieNum("http://example.invalid/other.swf", 3);
    this.onEnterFrame = function() { while (true) {} };
};
this.KVPreview = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
this.KVRemoveActor = function(vars, jump) { this.KVSequenceCallback(-1, vars); };
)";

std::vector<uint8_t> Compile(const char* name, const char* source)
{
    kvtools::As2CompiledScript script;
    std::string error;
    EXPECT_TRUE(kvtools::As2Compiler({}).CompileSource(name, source, script, error)) << error;
    return script.frameActions;
}

class Builder {
public:
    explicit Builder(KVRenderDictionary* dictionary) : m_dictionary(dictionary) {}

    int32_t NextId() { return m_dictionary->GetMaxId() + 1; }

    KVRenderSpriteDef* Sprite(int32_t frames, const char16_t* exportName = nullptr)
    {
        const int32_t id = NextId();
        auto* sprite = new KVRenderSpriteDef(id, frames, m_dictionary);
        sprite->EnableUndo();
        m_dictionary->SetAt(id, sprite);
        Export(sprite, exportName);
        return sprite;
    }

    void Export(KVRenderDefinition* definition, const char16_t* exportName)
    {
        if (!exportName)
            return;
        definition->SetExportName(exportName);
        m_dictionary->SetName(exportName, definition->GetCharacterId());
    }

    int32_t Square(int32_t side)
    {
        const int32_t id = NextId();
        auto* shape = new KVRenderShapeDef(id, KVRect(0, 0, side, side), m_dictionary);
        shape->EnableUndo();
        shape->BeginFill(0x3366CCFF);
        shape->MoveTo(KVPoint(0, 0));
        shape->LineTo(KVPoint(side, 0));
        shape->LineTo(KVPoint(side, side));
        shape->LineTo(KVPoint(0, side));
        shape->LineTo(KVPoint(0, 0));
        shape->RefreshStyleState();
        m_dictionary->SetAt(id, shape);
        return id;
    }

    int32_t TextField(const char16_t* text, uint16_t flags)
    {
        const int32_t id = NextId();
        auto* field = new KVRenderTextFieldDef();
        field->EnableUndo();
        field->SetCharacterId(id);
        field->SetBounds(KVRect(0, 0, 2000, 400));
        field->SetEditFlags(static_cast<uint16_t>(flags | KVRenderTextFieldDef::kHasText));
        field->SetInitialText(text);
        field->SetFontHeight(240);
        m_dictionary->SetAt(id, field);
        return id;
    }

    static void Place(KVRenderSpriteDef* sprite, int32_t frame, int32_t id, int32_t depth, const char16_t* name,
                      int32_t x = 0, int32_t y = 0)
    {
        auto* place = new KVRenderPlaceObject(id, depth, KVRenderMatrix(0x10000, 0, 0, 0x10000, x, y));
        place->EnableUndo();
        if (name) {
            place->m_flags |= KVRenderPlaceObject::kHasName;
            place->m_instanceName = name;
        }
        place->UpdateUnnamedFlag();
        sprite->GetFrame(frame)->AddTag(place);
    }

    static void Script(KVRenderSpriteDef* sprite, const std::vector<uint8_t>& bytes)
    {
        auto* block = new KVRenderDoAction();
        block->EnableUndo();
        block->SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        sprite->GetFrame(0)->AddTag(block);
    }

private:
    KVRenderDictionary* m_dictionary;
};

} // namespace

KVRef<KVRenderDictionary> BuildRunawayMovie()
{
    kvtools::As2MovieOptions options;
    options.fps = 20;
    std::string error;
    KVRef<KVRenderDictionary> dictionary = kvtools::As2BuildMovie(kvtools::As2CompiledScript(), options, error);
    EXPECT_TRUE(dictionary) << error;
    if (!dictionary)
        return dictionary;
    Builder build(dictionary.get());
    KVRenderSpriteDef* actor = build.Sprite(1, kRunawayActor);
    Builder::Place(actor, 0, build.Square(400), 1, nullptr);
    Builder::Script(actor, Compile("runaway.as", kRunawayScript));
    // On the movie's own timeline too, so that the movie file carries it.
    Builder::Place(dictionary->GetRoot(), 0, actor->GetCharacterId(), 1, u"mRunaway");
    return dictionary;
}

KVRef<KVRenderDictionary> BuildThemeRootMovie()
{
    kvtools::As2CompiledScript root;
    root.frameActions = Compile("root.as", kRootScript);
    kvtools::As2MovieOptions options;
    options.fps = 20;
    std::string error;
    KVRef<KVRenderDictionary> dictionary = kvtools::As2BuildMovie(root, options, error);
    EXPECT_TRUE(dictionary) << error;
    return dictionary;
}

KVRef<KVRenderDictionary> BuildTestThemeMovie(bool withQuiz)
{
    kvtools::As2CompiledScript root;
    root.frameActions = Compile("root.as", kRootScript);
    kvtools::As2MovieOptions options;
    options.fps = 20;
    options.width = 800;
    options.height = 600;
    std::string error;
    KVRef<KVRenderDictionary> dictionary = kvtools::As2BuildMovie(root, options, error);
    EXPECT_TRUE(dictionary) << error;
    if (!dictionary)
        return dictionary;
    Builder build(dictionary.get());

    // PictureActor: mPhoto holds one exported content clip and an unexported sizing clip;
    // mCaption holds an editable text field; a read-only label stays out of the containers.
    KVRenderSpriteDef* content = build.Sprite(1, u"PhotoContent");
    Builder::Place(content, 0, build.Square(1000), 1, nullptr);
    KVRenderSpriteDef* sizing = build.Sprite(1);
    Builder::Place(sizing, 0, build.Square(1600), 1, nullptr);
    // The containers are symbols of their own, as a theme's library holds them.
    KVRenderSpriteDef* photo = build.Sprite(1, u"PhotoFrame");
    Builder::Place(photo, 0, content->GetCharacterId(), 1, u"mImage", 100, 100);
    Builder::Place(photo, 0, sizing->GetCharacterId(), 2, u"mSizingBounds");
    KVRenderSpriteDef* caption = build.Sprite(1, u"CaptionBox");
    Builder::Place(caption, 0, build.TextField(u"Caption", 0), 1, u"field");
    KVRenderSpriteDef* label = build.Sprite(1);
    Builder::Place(label, 0, build.TextField(u"Label", KVRenderTextFieldDef::kReadOnly), 1, u"field");
    KVRenderSpriteDef* picture = build.Sprite(1, kPictureActor);
    Builder::Place(picture, 0, photo->GetCharacterId(), 1, u"mPhoto");
    Builder::Place(picture, 0, caption->GetCharacterId(), 2, u"mCaption", 0, 2000);
    Builder::Place(picture, 0, label->GetCharacterId(), 3, u"mLabel", 0, 2600);
    std::string pictureScript = kPictureScript;
    if (!withQuiz)
        pictureScript.replace(pictureScript.find("frames == 3"), 11, "frames == 4");
    Builder::Script(picture, Compile("picture.as", pictureScript.c_str()));

    if (withQuiz) {
        KVRenderSpriteDef* quiz = build.Sprite(1, kQuizActor);
        Builder::Place(quiz, 0, build.Square(400), 1, nullptr);
        Builder::Script(quiz, Compile("quiz.as", kQuizScript));
    }

    // A plain clip of three frames: not an actor.
    KVRenderSpriteDef* spinner = build.Sprite(3, kSpinner);
    const int32_t dot = build.Square(200);
    for (int32_t frame = 0; frame < 3; ++frame)
        Builder::Place(spinner, frame, dot, 1 + frame, nullptr, frame * 300, 0);

    KVMemoryDIB pixels;
    EXPECT_TRUE(pixels.Create(64, 48, 32));
    pixels.Fill(0xFF808080);
    const int32_t logoId = build.NextId();
    KVRenderBitmapDef* logo = CreateBitmapDefinition(logoId, dictionary.get(), pixels);
    logo->EnableUndo();
    dictionary->SetAt(logoId, logo);
    build.Export(logo, kLogo);
    return dictionary;
}

KVRef<KVOAssetTheme> LoadThemeOfRootMovie()
{
    KVRef<KVRenderDictionary> root = BuildThemeRootMovie();
    EXPECT_TRUE(root);
    if (!root)
        return {};
    const Bytes stream = StoreBytes([&](KVArchive& ar) {
        root->Serialize(ar);
        ar.WriteDWord(0xFFFFFFFF);
        ar.WriteDWord(kThemeFrameRate);
    });
    KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
    theme->EnableUndo();
    KVUndoSuppressor quiet;
    LoadBytes(stream, [&](KVArchive& ar) { theme->LoadThemeStream(ar); });
    return theme;
}

} // namespace kvtest
