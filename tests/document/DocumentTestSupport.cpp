// The document tests' host, application data and file helpers.
#include "tests/document/DocumentTestSupport.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "assets/theme/KVOAssetTheme.h"
#include "core/collections/KVStringList.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/undo/KVUndoManager.h"
#include "document/settings/KVThemeCatalog.h"
#include "resources/OstrandWalkResources.h"

namespace kvtest {

std::filesystem::path SampleThemeFile()
{
    return OW_SAMPLE_THEME_FILE;
}

void WriteToneFile(const std::filesystem::path& path, int samples)
{
    const auto u32 = [](std::ofstream& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [](std::ofstream& out, uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + 2 * static_cast<uint32_t>(samples));
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, 22050);
    u32(out, 44100);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, 2 * static_cast<uint32_t>(samples));
    for (int i = 0; i < samples; ++i)
        u16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.125))));
}

bool DeliverConversionsUntilIdle(KVOAssetTheme& theme)
{
    KVStringList messages;
    for (int round = 0; round < 20000; ++round) {
        theme.DeliverConversions(messages);
        if (!theme.HasBusySources())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int RecordingHost::ShowMessage(const KVString& text, Buttons buttons, Icon icon)
{
    messages.push_back({text.ToUtf8(), buttons, icon});
    return buttons == Buttons::YesNo ? answer : kIdOk;
}

void RecordingHost::ShowOptionalMessage(uint32_t textId, uint32_t warningBit)
{
    (void)warningBit;
    optionalMessages.push_back(textId);
}

std::optional<KVString> RecordingHost::PromptSavePath(const KVString& suggested, bool replace)
{
    (void)suggested, (void)replace;
    return savePath;
}

void RecordingHost::SetUndoLists(const std::vector<KVString>& undo, const std::vector<KVString>& redo)
{
    undoNames.clear();
    redoNames.clear();
    for (const KVString& name : undo)
        undoNames.push_back(name.ToUtf8());
    for (const KVString& name : redo)
        redoNames.push_back(name.ToUtf8());
}

void RecordingHost::SetProgress(int percent, const KVString& text)
{
    if (text.IsEmpty())
        progress.push_back(percent);
}

bool RecordingHost::Showed(const std::string& part) const
{
    for (const Message& message : messages)
        if (message.text.find(part) != std::string::npos)
            return true;
    return false;
}

std::string RecordingHost::Text(uint32_t id)
{
    KVString text;
    text.LoadString(id);
    return text.ToUtf8();
}

void DocumentTest::SetUp()
{
    m_savedModule = GetInstanceHandle();
    SetInstanceHandle(&OstrandWalkResources());
    m_app = std::make_unique<KVAppData>();
    m_app->OpenProfile(m_folder / "profile.ini");
    m_app->ScanThemeFolder(SampleThemeFile().parent_path());
    ASSERT_EQ(m_app->GetThemeCatalog().GetCount(), 1) << "the sample theme is catalogued";
}

void DocumentTest::TearDown()
{
    BindUndoDocument(nullptr, nullptr, nullptr);
    m_app.reset();
    SetInstanceHandle(m_savedModule);
}

std::unique_ptr<KVPresentationDocument> DocumentTest::NewTour()
{
    auto document = std::make_unique<KVPresentationDocument>(&m_host);
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    EXPECT_TRUE(document->LoadThemeFile(entry.filePath, entry.info.themeId, false, true));
    return document;
}

std::unique_ptr<KVPresentationDocument> DocumentTest::Open(const std::filesystem::path& file)
{
    auto document = std::make_unique<KVPresentationDocument>(&m_host);
    EXPECT_TRUE(document->OpenDocument(PathOf(file))) << file;
    return document;
}

std::optional<Bytes> DocumentTest::StreamBytes(const std::filesystem::path& file, const char16_t* stream)
{
    KVStorage storage;
    if (!storage.Open(PathOf(file), KVFile::modeRead | KVFile::shareDenyWrite))
        return std::nullopt;
    if (!storage.HasStream(KVString(stream)))
        return std::nullopt;
    KVStreamFile part;
    if (!part.OpenStream(&storage, KVString(stream), KVFile::modeRead))
        return std::nullopt;
    Bytes bytes(static_cast<size_t>(part.GetLength()));
    part.Read(bytes.data(), bytes.size());
    part.Close();
    storage.Close();
    return bytes;
}

std::vector<std::string> DocumentTest::StreamNames(const std::filesystem::path& file)
{
    std::vector<std::string> names;
    KVStorage storage;
    if (!storage.Open(PathOf(file), KVFile::modeRead | KVFile::shareDenyWrite))
        return names;
    for (int i = 0; i < storage.GetStreamCount(); ++i)
        names.push_back(storage.GetStreamName(i).ToUtf8());
    storage.Close();
    return names;
}

void DocumentTest::ReplaceStream(const std::filesystem::path& file, const char16_t* stream,
                                 const std::optional<Bytes>& bytes)
{
    KVStorage storage;
    ASSERT_TRUE(storage.Open(PathOf(file), KVFile::modeReadWrite | KVFile::modeNoTruncate));
    if (storage.HasStream(KVString(stream))) {
        ASSERT_TRUE(storage.DeleteStream(KVString(stream)));
    }
    if (bytes) {
        KVStreamFile part;
        ASSERT_TRUE(part.OpenStream(&storage, KVString(stream), KVFile::modeCreate | KVFile::modeReadWrite));
        part.Write(bytes->data(), bytes->size());
        part.Close();
    }
    storage.Close();
}

} // namespace kvtest
