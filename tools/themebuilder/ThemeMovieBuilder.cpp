// Builds the movie model of theme builder manifests and writes it through the SWF writer.
#include "tools/themebuilder/ThemeMovieBuilder.h"

#include <cmath>

#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"
#include "tools/support/MovieBytes.h"
#include "tools/support/ModelObjects.h"

namespace kvtools {
namespace {

// The ids a movie's own characters take (the higher ranges are the program's).
constexpr int32_t kLastId = 32767;



As2Compiler CompilerFor(const ThemeManifest& manifest)
{
    As2CompileOptions options;
    for (const auto& folder : manifest.classPath)
        options.classPath.push_back(folder.string());
    options.classPath.push_back(manifest.folder.string());
    return As2Compiler(options);
}

int32_t Twips(double pixels)
{
    return static_cast<int32_t>(std::lround(pixels * 20.0));
}

} // namespace

ThemeMovieBuilder::ThemeMovieBuilder() : m_dictionary(Counted(new KVRenderDictionary()))
{
    m_root = Counted(new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, m_dictionary.get()));
    m_dictionary->SetAt(KVRenderDictionary::kRootId, m_root);
}

ThemeMovieBuilder::~ThemeMovieBuilder() = default;

int32_t ThemeMovieBuilder::NextId()
{
    int32_t id = m_dictionary->GetNextFreeId(m_lastId);
    if (id > kLastId)
        return -1;
    m_lastId = id;
    return id;
}

int32_t ThemeMovieBuilder::NewSprite(int32_t frames)
{
    int32_t id = NextId();
    if (id < 0)
        return -1;
    m_dictionary->SetAt(id, Counted(new KVRenderSpriteDef(id, frames, m_dictionary.get())));
    return id;
}

bool ThemeMovieBuilder::Add(const ThemeManifest& manifest, std::string& error)
{
    if (manifest.width > 0)
        m_width = manifest.width;
    if (manifest.height > 0)
        m_height = manifest.height;
    if (manifest.fps > 0)
        m_fps = manifest.fps;
    if (manifest.hasBackground)
        m_background = manifest.background;

    As2Compiler compiler = CompilerFor(manifest);
    if (!manifest.classes.empty()) {
        std::vector<As2ClassBlock> blocks;
        if (!compiler.CompileClasses(manifest.classes, blocks, error) ||
            !As2AddClassSprites(*m_dictionary, *m_root, 0, blocks, error))
            return false;
    }
    for (const ManifestInitSprite& sprite : manifest.initSprites)
        if (!AddInitSprite(manifest, sprite, error))
            return false;
    // Every symbol gets its id first, so that symbols can place each other in any order.
    for (const ManifestSymbol& symbol : manifest.symbols) {
        if (m_symbolIds.count(symbol.name)) {
            error = "the symbol '" + symbol.name + "' is defined twice";
            return false;
        }
        int32_t id = NewSprite(symbol.frames);
        if (id < 0) {
            error = "no character id left for the symbol '" + symbol.name + "'";
            return false;
        }
        m_symbolIds[symbol.name] = id;
        if (symbol.exported)
            m_dictionary->SetName(KVString::FromUtf8(symbol.name), id);
    }
    for (const ManifestSymbol& symbol : manifest.symbols)
        if (!AddSymbol(manifest, symbol, error) || !RegisterClass(manifest, symbol, error))
            return false;
    if (!manifest.mainScript.empty()) {
        As2CompiledScript script;
        if (!compiler.CompileFile(manifest.mainScript.string(), script, error) ||
            !As2AddClassSprites(*m_dictionary, *m_root, 0, script.classes, error))
            return false;
        m_mainScripts.push_back(script.frameActions);
    }
    return true;
}

bool ThemeMovieBuilder::AddInitSprite(const ThemeManifest& manifest, const ManifestInitSprite& sprite,
                                      std::string& error)
{
    As2CompiledScript script;
    if (!CompilerFor(manifest).CompileFile(sprite.file.string(), script, error) ||
        !As2AddClassSprites(*m_dictionary, *m_root, 0, script.classes, error))
        return false;
    const KVString name = KVString::FromUtf8(sprite.name);
    if (auto* existing = dynamic_cast<KVRenderSpriteDef*>(m_dictionary->LookupName(name))) {
        if (KVRenderDoInitAction* init = existing->FindInitAction()) {
            SetActions(*init, script.frameActions);
            return true;
        }
    }
    int32_t id = NewSprite(1);
    if (id < 0) {
        error = "no character id left for '" + sprite.name + "'";
        return false;
    }
    m_dictionary->SetName(name, id);
    auto* init = Counted(new KVRenderDoInitAction(id));
    SetActions(*init, script.frameActions);
    m_root->GetFrame(0)->AddTag(init);
    static_cast<KVRenderSpriteDef*>(m_dictionary->Lookup(id))->SetInitAction(init);
    return true;
}

bool ThemeMovieBuilder::AddSymbol(const ThemeManifest& manifest, const ManifestSymbol& symbol, std::string& error)
{
    auto* sprite = static_cast<KVRenderSpriteDef*>(m_dictionary->Lookup(m_symbolIds[symbol.name]));
    const std::string where = manifest.folder.string() + ": symbol '" + symbol.name + "': ";
    for (const ManifestLabel& label : symbol.labels)
        sprite->GetFrame(label.frame - 1)->SetLabel(label.text.c_str());
    for (const ManifestPlacement& place : symbol.placements) {
        int32_t child = -1;
        if (place.character.empty()) {
            child = NewSprite(1);
        } else if (auto found = m_symbolIds.find(place.character); found != m_symbolIds.end()) {
            child = found->second;
        } else {
            error = where + "places the unknown symbol '" + place.character + "'";
            return false;
        }
        if (child < 0) {
            error = where + "no character id left";
            return false;
        }
        auto* tag = Counted(new KVRenderPlaceObject(
            child, place.depth, KVRenderMatrix(0x10000, 0, 0, 0x10000, Twips(place.x), Twips(place.y))));
        tag->m_flags |= KVRenderPlaceObject::kHasCharacter | KVRenderPlaceObject::kHasMatrix;
        tag->m_instanceName = KVString::FromUtf8(place.instance);
        if (!place.instance.empty())
            tag->m_flags |= KVRenderPlaceObject::kHasName;
        tag->UpdateUnnamedFlag();
        sprite->GetFrame(place.frame - 1)->AddTag(tag);
    }
    As2Compiler compiler = CompilerFor(manifest);
    for (const ManifestFrameScript& frameScript : symbol.scripts) {
        As2CompiledScript script;
        if (!compiler.CompileSource(symbol.name + "@" + std::to_string(frameScript.frame), frameScript.source,
                                    script, error))
            return false;
        auto* tag = Counted(new KVRenderDoAction());
        SetActions(*tag, script.frameActions);
        sprite->GetFrame(frameScript.frame - 1)->AddTag(tag);
    }
    return true;
}

// The symbol's init action links its linkage name to its class, after the classes are defined.
bool ThemeMovieBuilder::RegisterClass(const ThemeManifest& manifest, const ManifestSymbol& symbol,
                                      std::string& error)
{
    if (symbol.className.empty())
        return true;
    if (!symbol.exported) {
        error = "the symbol '" + symbol.name + "' has a class but is not exported";
        return false;
    }
    As2CompiledScript script;
    const std::string source = "Object.registerClass(\"" + symbol.name + "\", _global." + symbol.className + ");\n";
    if (!CompilerFor(manifest).CompileSource(symbol.name + "@init", source, script, error))
        return false;
    int32_t id = m_symbolIds[symbol.name];
    auto* init = Counted(new KVRenderDoInitAction(id));
    SetActions(*init, script.frameActions);
    m_root->GetFrame(0)->AddTag(init);
    static_cast<KVRenderSpriteDef*>(m_dictionary->Lookup(id))->SetInitAction(init);
    return true;
}

bool ThemeMovieBuilder::Write(std::vector<uint8_t>& out, std::string& error)
{
    for (const auto& actions : m_mainScripts) {
        auto* tag = Counted(new KVRenderDoAction());
        SetActions(*tag, actions);
        m_root->GetFrame(0)->AddTag(tag);
    }
    m_mainScripts.clear();
    MovieSettings settings;
    settings.background = (m_background & 0xFFFFFF) << 8 | 0xFF; // the writer takes RRGGBBAA
    settings.frame = KVRect(0, 0, m_width * 20, m_height * 20);
    settings.frameRate = static_cast<uint32_t>(std::lround(m_fps * 256.0));
    m_root->SetFrameRate(settings.frameRate);
    KVRef<KVRenderDictionary> dictionary = m_dictionary;
    return WriteMovieBytes([dictionary](std::string&) { return dictionary; }, settings, out, error);
}

} // namespace kvtools
