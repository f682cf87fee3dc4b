// Packs a theme's design movie and stage aspects into an installable theme file.
#include "tools/themepackage/ThemePackage.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"
#include "core/util/KVModule.h"
#include "document/settings/KVThemeInfoRecord.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "resources/OstrandWalkResources.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace kvtools {

namespace {

// The first character id of the definitions a tour adds to the theme's dictionary.
constexpr int32_t kFirstDocumentDefinition = 0x8000;

std::string Describe(KVException* e)
{
    char16_t text[512] = {};
    if (e && e->GetErrorMessage(text, 512))
        return KVString(text).ToUtf8();
    return "an archive error";
}

// The design movie read into a movie dictionary, as the theme stream stores it: the dictionary,
// the background colour and the frame rate.
bool ReadThemeStream(const std::filesystem::path& design, std::vector<uint8_t>& stream, std::string& error)
{
    std::ifstream in(design, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read " + design.string();
        return false;
    }
    KVRef<KVRenderDictionary> movie(new KVRenderDictionary());
    movie->EnableUndo();
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, movie.get());
    root->EnableUndo();
    movie->SetAt(KVRenderDictionary::kRootId, root);
    KVRenderSWFFilter filter;
    if (bytes.empty() || !filter.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, movie.get(), root, false)
        || !filter.GetSuccess()) {
        error = design.string() + " is not a readable SWF movie";
        return false;
    }
    KVMemoryFile file(64 * 1024);
    {
        KVArchive ar(&file, KVArchive::modeStore);
        movie->Serialize(ar);
        ar.WriteDWord(filter.GetBackgroundColor());
        ar.WriteDWord(filter.GetFrameRate() ? filter.GetFrameRate() : 0x1E00);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* block = file.Detach();
    stream.assign(block, block + length);
    std::free(block);
    return true;
}

void LoadTheme(KVOAssetTheme& theme, std::vector<uint8_t>& stream)
{
    KVMemoryFile file(stream.data(), stream.size(), false);
    KVArchive ar(&file, KVArchive::modeLoad);
    theme.LoadThemeStream(ar);
}

bool HasDesignElement(const KVOAsset& asset)
{
    KVOAssetList& children = asset.GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        const KVOAsset* child = children.GetNextAsset(pos);
        if (child && (dynamic_cast<const KVOAssetDesignElement*>(child) || HasDesignElement(*child)))
            return true;
    }
    return false;
}

void ApplyAspects(KVOAssetTheme& theme, const std::vector<ThemeAspectLine>& lines)
{
    KVPresentationAspect* first = theme.GetDefaultAspect();
    first->SetName(lines.front().name.c_str());
    first->SetSize(lines.front().width, lines.front().height);
    for (size_t i = 1; i < lines.size(); ++i) {
        auto* aspect = new KVPresentationAspect;
        aspect->EnableUndo();
        KVRef<KVPresentationAspect> hold(aspect);
        aspect->SetName(lines[i].name.c_str());
        aspect->SetSize(lines[i].width, lines[i].height);
        theme.GetAspects().AddSorted(aspect);
    }
}

KVThemeInfoRecord CatalogueRecord(KVOAssetTheme& theme)
{
    KVThemeInfoRecord record;
    record.themeId = theme.GetThemeID();
    theme.GetVersion(record.versionMajor, record.versionMinor, record.build);
    record.flags = KVThemeInfoRecord::kFlagListed;
    record.secondId = theme.GetDesignerID();
    record.name = theme.GetName();
    record.designerName = theme.GetDesignerName();
    record.designerCompany = theme.GetDesignerCompany();
    record.designerContact = theme.GetDesignerContact();
    record.notes = theme.GetDesignerNotes();
    return record;
}

// Writes the four streams; raises the core library's exceptions or a runtime error.
void CollectDesignElements(KVOAsset& asset, std::vector<KVOAsset*>& out)
{
    KVOAssetList& children = asset.GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        KVOAsset* child = children.GetNextAsset(pos);
        if (!child)
            continue;
        if (dynamic_cast<KVOAssetDesignElement*>(child))
            out.push_back(child);
        else
            CollectDesignElements(*child, out);
    }
}

// The theme's actors on its stage, at the size of a tour's stop pictures: stored as a tour stores
// the picture of its first stop, so that a theme file shows what it looks like. An empty picture
// when nothing can be drawn.
void PictureOfActors(KVOAssetTheme& theme, KVPoint size, KVMemoryDIB& picture)
{
    const KVPresentationAspect* aspect = theme.GetDefaultAspect();
    if (!aspect || size.x <= 0 || size.y <= 0)
        return;
    std::unique_ptr<KVPresentationRenderer> renderer = MakeAssetPlayer();
    KVPresentationRenderer& player = *renderer;
    player.SetFrameRect(KVRect(0, 0, aspect->GetWidth(), aspect->GetHeight()));
    player.SetViewRect(KVRect(0, 0, size.x, size.y));
    player.SetSoundMuted(true);
    player.SetBackgroundColor(theme.GetBackgroundColor(), true);
    player.RedrawAll();
    if (!LoadAssetMovie(player, theme.GetDictionary()))
        return;
    // Actors as they are edited, not as they play.
    player.SetPlayingFlag(false);
    std::vector<KVOAsset*> actors;
    CollectDesignElements(theme, actors);
    // The media players show nothing without media: the picture shows the actors a person places.
    std::erase_if(actors, [](const KVOAsset* actor) { return actor->GetLinkageName().View().starts_with(u"_KV"); });
    const KVPoint stage = aspect->GetSizeInPixels();
    // A grid of cells, one actor centred in each, smaller as the grid grows.
    const int count = static_cast<int>(actors.size());
    int columns = 1;
    while (columns * columns < count)
        ++columns;
    const int rows = count > 0 ? (count + columns - 1) / columns : 1;
    const double scale = std::min(100.0, 120.0 / std::max(columns, rows));
    for (int i = 0; i < count; ++i) {
        const KVPoint at((2 * (i % columns) + 1) * stage.x / (2 * columns), (2 * (i / columns) + 1) * stage.y / (2 * rows));
        PlaceAt(player, actors[static_cast<size_t>(i)]->GetLinkageName(), &at, scale, scale);
    }
    StepFrame(player, true);
    picture.CopyFrom(player.GetRasterizer().GetOutput());
}

void WriteStreams(KVStorage& storage, KVOAssetTheme& theme, KVOPresentation& presentation)
{
    KVArchive ar(&storage, KVArchive::modeStore);
    const uint32_t create = KVFile::modeCreate | KVFile::modeReadWrite;
    auto open = [&](const char16_t* name) {
        if (!ar.OpenStream(KVString(name), create))
            throw std::runtime_error("cannot create the stream " + KVString(name).ToUtf8());
    };
    open(u"THIN");
    CatalogueRecord(theme).Write(ar);
    open(u"THAS");
    ar.WriteObject(&theme);
    open(u"PRAS");
    ar.WriteObject(theme.GetPresentationAsset());
    theme.GetDictionary()->MarkIdRange(kFirstDocumentDefinition, std::numeric_limits<int32_t>::max());
    theme.GetDictionary()->StoreContents(ar);
    open(u"PR");
    ar.WriteObject(&presentation);
    // After the theme's own streams: placing actors for the picture changes nothing stored.
    open(u"KVPreviewSnapshot");
    KVMemoryDIB picture;
    PictureOfActors(theme, presentation.GetThumbnailSize(), picture);
    picture.Serialize(ar);
    ar.WriteDWord(theme.GetBackgroundColor());
    ar.CloseStream();
    ar.Close();
}

} // namespace

bool ReadAspectTable(const std::filesystem::path& path, std::vector<ThemeAspectLine>& out, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, width, height, extra;
        char* end = nullptr;
        ThemeAspectLine aspect;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, width, '\t') || !std::getline(fields, height, '\t')
            || std::getline(fields, extra, '\t') || name.empty()) {
            error = path.string() + ":" + std::to_string(number) + ": expected name, width and height";
            return false;
        }
        const long w = std::strtol(width.c_str(), &end, 10);
        const bool widthOk = *end == '\0';
        const long h = std::strtol(height.c_str(), &end, 10);
        if (!widthOk || *end != '\0' || w <= 0 || h <= 0 || w > 0x7FFFFFF || h > 0x7FFFFFF) {
            error = path.string() + ":" + std::to_string(number) + ": the size must be positive twips";
            return false;
        }
        aspect.name = std::u16string(static_cast<const char16_t*>(KVString::FromUtf8(name)));
        aspect.width = static_cast<int32_t>(w);
        aspect.height = static_cast<int32_t>(h);
        out.push_back(std::move(aspect));
    }
    if (out.empty()) {
        error = path.string() + " lists no aspect";
        return false;
    }
    return true;
}

bool WriteThemePackage(const ThemePackageInput& input, const std::filesystem::path& output, std::string& error)
{
    if (input.aspects.empty()) {
        error = "the theme needs at least one aspect";
        return false;
    }
    std::vector<uint8_t> stream;
    if (!ReadThemeStream(input.designMovie, stream, error))
        return false;

    // The model reads its texts from the program's string table and records undo while it builds.
    const KVInstanceHandle savedModule = GetInstanceHandle();
    SetInstanceHandle(&OstrandWalkResources());
    KVUndoStack undo, redo;
    uint32_t stamp = 0;
    BindUndoDocument(&undo, &redo, &stamp);

    std::filesystem::path temporary = output;
    temporary += ".part";
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    std::filesystem::remove(temporary, ignored);
    bool written = false;
    {
        KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
        KVRef<KVOAssetPresentation> asset(new KVOAssetPresentation);
        KVRef<KVOPresentation> presentation(new KVOPresentation);
        // Counted from here on, so that the references free them on every path.
        theme->EnableUndo();
        asset->EnableUndo();
        presentation->EnableUndo();
        KVStorage storage;
        try {
            KVUndoSuppressor quiet;
            LoadTheme(*theme, stream);
            if (!HasDesignElement(*theme))
                throw std::runtime_error(input.designMovie.string() + " defines no actor for the theme");
            theme->SetName(input.name.c_str());
            if (!input.designerName.empty())
                theme->SetDesignerName(KVString(input.designerName.c_str()));
            if (input.themeId.size() == KVUniqueID::kSize)
                theme->SetThemeIdBytes(input.themeId.data(), KVUniqueID::kSize);
            ApplyAspects(*theme, input.aspects);

            asset->CreateDefaultAssetsFolder(true, true);
            theme->SetPresentationAsset(asset.get());

            presentation->SetAspect(*theme->GetDefaultAspect());
            // Each act of the starting tour gets a name of its own, as acts added in a tour do.
            KVString actName;
            if (!actName.LoadString(26001))
                actName = u"Act %d";
            presentation->SetActNameText(actName);
            presentation->AddAct();
            presentation->AddAct();
            // The starting tour shows the theme's canvas colour behind its actors, in every
            // variation.
            presentation->SetBackgroundColor(theme->GetBackgroundColor());
            KVPresentationLayoutList* layouts = presentation->GetLayoutList();
            for (KVPOSITION pos = layouts ? layouts->GetHeadPosition() : nullptr; pos;)
                layouts->GetNextLayout(pos)->SetBackgroundColor(theme->GetBackgroundColor());

            if (!storage.Open(KVString::FromUtf8(temporary.string()), KVFile::modeCreate | KVFile::modeReadWrite)) {
                error = "cannot create " + temporary.string();
            } else {
                WriteStreams(storage, *theme, *presentation);
                storage.Close();
                written = true;
            }
        } catch (KVException* e) {
            KVCaughtException guard(e);
            error = "cannot write the theme: " + Describe(e);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (theme->GetPresentationAsset())
            theme->SetPresentationAsset(nullptr);
    }
    BindUndoDocument(nullptr, nullptr, nullptr);
    SetInstanceHandle(savedModule);

    if (written) {
        std::error_code failure;
        std::filesystem::rename(temporary, output, failure);
        if (!failure)
            return true;
        error = "cannot move the theme file into place: " + failure.message();
    }
    std::filesystem::remove(temporary, ignored);
    return false;
}

} // namespace kvtools
