// Helpers of the movie model's tests.
#include "tests/engine/swf/SWFTestSupport.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "swf/model/KVRenderControlTag.h"

namespace kvtest {

Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes FixtureMovie(const std::string& name)
{
    return ReadFileBytes(std::string(OW_SWF_FIXTURES_DIR) + "/" + name + ".swf");
}

KVRef<KVRenderDictionary> NewMovieDictionary(KVRenderSpriteDef** root)
{
    return CreateMovieDictionary(root);
}

LoadedMovie LoadMovie(const Bytes& bytes)
{
    LoadedMovie movie;
    movie.dictionary = NewMovieDictionary(&movie.root);
    KVRenderSWFFilter filter;
    movie.ok = filter.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, movie.dictionary.get(), movie.root, false);
    movie.backgroundColor = filter.GetBackgroundColor();
    movie.frameRate = filter.GetFrameRate();
    movie.frameRect = filter.GetFrameRect();
    movie.version = filter.GetVersion();
    return movie;
}

Bytes WriteMovie(KVRenderDictionary* dictionary, bool compress, uint32_t background, const KVRect& frameRect)
{
    KVMemoryFile file(4096);
    {
        KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
        KVRenderSWFFilter filter;
        filter.WriteDictionary(ar, dictionary, background, frameRect, 0, compress, false);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

std::string DescribeTimeline(const KVRenderSpriteDef& sprite)
{
    std::ostringstream out;
    out << "frames " << sprite.GetFrameCount() << "\n";
    for (int32_t i = 0; i < sprite.GetFrameCount(); ++i) {
        const KVRenderFrame* frame = sprite.GetFrame(i);
        out << "  [" << i << "]";
        if (!frame->GetLabel().IsEmpty())
            out << " label=" << frame->GetLabel().ToUtf8();
        for (int k = 0; k < frame->GetTagCount(); ++k)
            out << " " << frame->GetTagAt(k)->GetClassID();
        if (frame->GetSoundStreamBlock())
            out << " block";
        out << "\n";
    }
    return out.str();
}

std::string DescribeMovie(const LoadedMovie& movie)
{
    std::map<int32_t, KVRenderDefinition*> sorted;
    movie.dictionary->ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) { sorted[id] = definition; });
    std::ostringstream out;
    for (auto& [id, definition] : sorted) {
        out << "character " << id << " kind " << definition->GetClassID();
        if (!definition->GetClassName().IsEmpty())
            out << " name " << definition->GetClassName().ToUtf8();
        out << "\n";
        if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition))
            out << DescribeTimeline(*sprite);
    }
    return out.str();
}

namespace {

std::string DescribeIds(const LoadedMovie& movie, bool writtenOnly)
{
    std::map<int32_t, uint32_t> kinds;
    movie.dictionary->ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (!writtenOnly || id == KVRenderDictionary::kRootId ||
            definition->HasDefinitionFlag(KVRenderDefinition::kWritten))
            kinds[id] = definition->GetClassID();
    });
    std::string out;
    for (auto& [id, kind] : kinds)
        out += std::to_string(id) + ":" + std::to_string(kind) + " ";
    return out;
}

} // namespace

std::string DescribeCharacters(const LoadedMovie& movie)
{
    return DescribeIds(movie, false);
}

std::string DescribeWrittenCharacters(const LoadedMovie& movie)
{
    return DescribeIds(movie, true);
}

} // namespace kvtest
