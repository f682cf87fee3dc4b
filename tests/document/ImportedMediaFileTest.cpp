// A tour holding a picture and a sound imported from files, the sound placed on a stop: once the
// conversion has handed the sound over, the tour saves, reopens and saves again with the same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <fstream>
#include <thread>
#include <zlib.h>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/collections/KVStringList.h"
#include "document/model/KVDocumentStreams.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

using kvtest::Bytes;
using kvtest::RecordingHost;

// A small two-coloured RGB picture as a PNG file.
void WritePicture(const std::filesystem::path& path, uint32_t width, uint32_t height)
{
    const auto be32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    const auto chunk = [&](std::string& out, const char* kind, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string body = std::string(kind, 4) + data;
        out += body;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < width; ++x)
            rows += ((x / 8 + y / 8) % 2) ? std::string("\xC8\x78\x28", 3) : std::string("\x1E\x78\x28", 3);
    }
    std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    std::string header;
    be32(header, width);
    be32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string file("\x89PNG\r\n\x1A\n", 8);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", "");
    std::ofstream(path, std::ios::binary) << file;
}

class ImportedMediaFileTest : public kvtest::DocumentTest {
protected:
    static bool DeliverUntilIdle(KVOAssetTheme& theme) { return kvtest::DeliverConversionsUntilIdle(theme); }

    std::vector<std::string> Differing(const std::filesystem::path& a, const std::filesystem::path& b)
    {
        std::vector<std::string> differing;
        for (const std::string& name : StreamNames(a)) {
            const KVString stream = KVString::FromUtf8(name);
            if (StreamBytes(a, stream.GetString()) != StreamBytes(b, stream.GetString()))
                differing.push_back(name);
        }
        if (StreamNames(a) != StreamNames(b))
            differing.push_back("(the stream lists)");
        return differing;
    }
};

TEST_F(ImportedMediaFileTest, ATourHoldingAPlacedImportedSoundSavesAgainWithTheSameBytes)
{
    const std::filesystem::path wav = m_folder / "bell.wav", png = m_folder / "harbour.png";
    kvtest::WriteToneFile(wav, 11025);
    WritePicture(png, 64, 48);
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    // Into the tour's own media, as the tour media's category imports it.
    KVOAssetTheme& theme = *document->GetTheme();
    KVOAsset* category = theme.GetPresentationAsset()->GetDefaultAssets();
    ASSERT_NE(category, nullptr);
    KVOAsset* sounds = theme.GetFolder(KVOAssetBase::kSoundsFolder);
    theme.SetFolder(KVOAssetBase::kSoundsFolder, category);
    KVOAsset* pictures = theme.GetFolder(KVOAssetBase::kMediaFolder);
    theme.SetFolder(KVOAssetBase::kSoundsFolder, category);
    theme.SetFolder(KVOAssetBase::kMediaFolder, category);
    ASSERT_TRUE(document->ImportAssetFile(PathOf(wav), 1, false));
    ASSERT_TRUE(document->ImportAssetFile(PathOf(png), 1, false));
    theme.SetFolder(KVOAssetBase::kSoundsFolder, sounds);
    theme.SetFolder(KVOAssetBase::kMediaFolder, pictures);
    // A picture dragged over the stage leaves the fitted copy that followed the pointer: nothing
    // uses it once the drag is over, and the tour's file has no place for it.
    KVOAsset* picture = theme.FindDescendantByName(u"harbour.png");
    ASSERT_NE(picture, nullptr);
    KVString copy;
    picture->FormatDefinitionLinkage(copy);
    ASSERT_TRUE(picture->CopyDefinitionAs(copy, KVString(), KVRect(-4000, -4000, 4000, 4000), false));
    ASSERT_TRUE(DeliverUntilIdle(*document->GetTheme()));
    auto* sound = dynamic_cast<KVOAssetSound*>(theme.FindDescendantByName(u"bell.wav"));
    ASSERT_NE(sound, nullptr) << "the converted sound joined the theme's assets";
    // Placed as the stage places a sound dropped on it: off the stage, behind everything.
    KVOPresentation& tour = *document->GetPresentation();
    {
        KVUndoGroup group(u"Add Sound");
        const auto id = static_cast<int32_t>(tour.TakeNextActorNumber());
        KVOPresentationPointAction* action = tour.AddActorAction(id, sound, KVString(u"KVAddSound"), nullptr, nullptr);
        ASSERT_NE(action, nullptr);
        action->SetPosition(-100000, -100000);
        tour.SendActorToBack(id);
    }

    const std::filesystem::path first = m_folder / "first.kvos", second = m_folder / "second.kvos",
                                third = m_folder / "third.kvos";
    KVString path = PathOf(first);
    ASSERT_TRUE(document->DoSave(&path, true));
    document.reset();
    std::unique_ptr<KVPresentationDocument> reopened = Open(first);
    EXPECT_FALSE(reopened->GetTheme()->HasBusySources()) << "nothing converts again";
    ASSERT_NE(dynamic_cast<KVOAssetSound*>(reopened->GetTheme()->FindDescendantByName(u"bell.wav")), nullptr)
        << "the sound is back after reopening";
    path = PathOf(second);
    ASSERT_TRUE(reopened->DoSave(&path, true));
    reopened.reset();
    path = PathOf(third);
    ASSERT_TRUE(Open(second)->DoSave(&path, true));
    // Loading gives the presentation's fixed property records their ids: from the first reopening
    // on, every stream comes back with the same bytes; the media streams do from the start.
    EXPECT_EQ(Differing(second, third), std::vector<std::string>{});
    std::vector<std::string> media = Differing(first, second);
    std::erase(media, "KVPresentation");
    EXPECT_EQ(media, std::vector<std::string>{});
}

// The imports that name no category of the tour's media (a file dropped on the frame or the
// stage, the frame's import of a drop, the document's import command) file the media among the
// tour's own media, so that they come back when the tour is reopened; an import into another
// category of the tour's media keeps that category.
TEST_F(ImportedMediaFileTest, MediaImportedWithoutACategoryComeBackAfterReopening)
{
    const std::filesystem::path wav = m_folder / "bell.wav", png = m_folder / "harbour.png";
    kvtest::WriteToneFile(wav, 2205);
    WritePicture(png, 32, 24);
    const std::vector<KVString> files{PathOf(wav), PathOf(png)};
    // The category the media should land in, given the tour's default media folder.
    const auto defaultFolder = [](KVOAsset* media) { return media; };
    const auto otherCategory = [](KVOAsset* media) -> KVOAsset* {
        KVOAssetList& siblings = media->GetOwner()->GetChildren();
        for (KVPOSITION pos = siblings.GetHeadPosition(); pos;)
            if (KVOAsset* sibling = siblings.GetNextAsset(pos); sibling != media)
                return sibling;
        return nullptr;
    };
    struct Case {
        const char* path;
        std::function<void(KVPresentationDocument&, RecordingHost&, const std::vector<KVString>&)> import;
        std::function<KVOAsset*(KVOAsset*)> category;
        bool scoped;
    };
    const Case cases[] = {
        {"one file at a time, as a drop on the frame or the stage",
         [](KVPresentationDocument& doc, RecordingHost&, const std::vector<KVString>& paths) {
             for (const KVString& path : paths)
                 ASSERT_TRUE(doc.ImportAssetFile(path, 1, false));
         },
         defaultFolder, false},
        {"the frame's import of dropped files",
         [](KVPresentationDocument& doc, RecordingHost&, const std::vector<KVString>& paths) {
             doc.ImportDroppedFiles(paths, false);
         },
         defaultFolder, false},
        {"the document's import command",
         [](KVPresentationDocument& doc, RecordingHost& host, const std::vector<KVString>& paths) {
             host.importFiles = paths;
             doc.ImportAssets(1, false);
         },
         defaultFolder, false},
        {"into another category of the tour's media",
         [](KVPresentationDocument& doc, RecordingHost&, const std::vector<KVString>& paths) {
             doc.ImportDroppedFiles(paths, false);
         },
         otherCategory, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<KVPresentationDocument> document = NewTour();
        KVOAssetTheme& theme = *document->GetTheme();
        KVOAsset* media = theme.GetPresentationAsset()->GetDefaultAssets();
        ASSERT_NE(media, nullptr);
        KVOAsset* category = c.category(media);
        ASSERT_NE(category, nullptr);
        const KVOAssetBase::Folder folders[] = {KVOAssetBase::kMediaFolder, KVOAssetBase::kSoundsFolder,
                                                KVOAssetBase::kVideosFolder};
        KVOAsset* themeFolders[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            themeFolders[i] = theme.GetFolder(folders[i]);
            if (c.scoped)
                theme.SetFolder(folders[i], category);
        }
        c.import(*document, m_host, files);
        if (HasFatalFailure())
            return;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(theme.GetFolder(folders[i]), c.scoped ? category : themeFolders[i])
                << "the import leaves the folders as it found them";
            theme.SetFolder(folders[i], themeFolders[i]);
        }
        ASSERT_TRUE(DeliverUntilIdle(theme));
        for (const char16_t* name : {u"bell.wav", u"harbour.png"}) {
            KVOAsset* asset = theme.FindDescendantByName(name);
            ASSERT_NE(asset, nullptr) << KVString(name).ToUtf8();
            EXPECT_EQ(asset->GetOwner(), category) << KVString(name).ToUtf8();
        }
        const std::filesystem::path file = m_folder / "imported.kvos";
        KVString path = PathOf(file);
        ASSERT_TRUE(document->DoSave(&path, true));
        document.reset();
        std::unique_ptr<KVPresentationDocument> reopened = Open(file);
        EXPECT_NE(dynamic_cast<KVOAssetSound*>(reopened->GetTheme()->FindDescendantByName(u"bell.wav")), nullptr)
            << "the sound is back after reopening";
        EXPECT_NE(reopened->GetTheme()->FindDescendantByName(u"harbour.png"), nullptr)
            << "the picture is back after reopening";
    }
}

} // namespace
