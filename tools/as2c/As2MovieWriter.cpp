// Builds the movie model of a compiled script and writes it through the SWF writer.
#include "tools/as2c/As2MovieWriter.h"

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "tools/support/ModelObjects.h"

#include <cmath>
#include <new>

namespace kvtools {
namespace {

constexpr int32_t kLastClassId = 32767;



std::vector<uint8_t> TakeBytes(KVMemoryFile& file)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    bytes.resize(got);
    return bytes;
}

} // namespace

bool As2AddClassSprites(KVRenderDictionary& dictionary, KVRenderSpriteDef& timeline, int32_t frame,
                        const std::vector<As2ClassBlock>& classes, std::string& error)
{
    KVRenderFrame* target = timeline.GetFrame(frame);
    if (!target) {
        error = "the timeline has no frame " + std::to_string(frame);
        return false;
    }
    int32_t id = 0;
    for (const As2ClassBlock& block : classes) {
        KVString name = KVString(KVRenderDoInitAction::kPackagesPrefix) + KVString::FromUtf8(block.fullName);
        if (dictionary.LookupName(name))
            continue; // defined by classes entered earlier; a class is defined once per movie
        // The ids a movie's own characters take (the higher ranges are the program's).
        id = dictionary.GetNextFreeId(id);
        if (id > kLastClassId) {
            error = "no character id left for the class '" + block.fullName + "'";
            return false;
        }
        auto* sprite = Counted(new KVRenderSpriteDef(id, 1, &dictionary));
        dictionary.SetAt(id, sprite);
        // Sets the exported flag and the class name the writer exports it under.
        dictionary.SetName(name, id);

        auto* init = Counted(new KVRenderDoInitAction(id));
        SetActions(*init, block.actions);
        if (!block.superName.empty())
            init->SetDependencyName(KVString::FromUtf8(block.superName));
        target->AddTag(init);
        sprite->SetInitAction(init); // names the class the init action defines
    }
    return true;
}

KVRef<KVRenderDictionary> As2BuildMovie(const As2CompiledScript& script, const As2MovieOptions& options,
                                        std::string& error)
{
    KVRef<KVRenderDictionary> dictionary(Counted(new KVRenderDictionary()));
    auto* root = Counted(new KVRenderSpriteDef(KVRenderDictionary::kRootId, options.frames, dictionary.get()));
    dictionary->SetAt(KVRenderDictionary::kRootId, root);
    root->SetFrameRate(static_cast<uint32_t>(std::lround(options.fps * 256.0))); // 8.8 fixed point
    if (!As2AddClassSprites(*dictionary, *root, 0, script.classes, error))
        return nullptr;
    auto* frameScript = Counted(new KVRenderDoAction());
    SetActions(*frameScript, script.frameActions);
    root->GetFrame(0)->AddTag(frameScript);
    return dictionary;
}

bool As2WriteMovie(const As2CompiledScript& script, const As2MovieOptions& options, std::vector<uint8_t>& out,
                   std::string& error)
{
    std::vector<uint8_t> bytes;
    try {
        KVRef<KVRenderDictionary> dictionary = As2BuildMovie(script, options, error);
        if (!dictionary)
            return false;
        KVMemoryFile file(0x10000);
        KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
        KVRenderSWFFilter filter;
        uint32_t background = (options.background & 0xFFFFFF) << 8 | 0xFF; // the writer takes RRGGBBAA
        KVRect stage(0, 0, options.width * 20, options.height * 20);
        filter.WriteDictionary(ar, dictionary.get(), background, stage, 0, false, false);
        ar.Close();
        bytes = TakeBytes(file);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        error = dynamic_cast<KVMemoryException*>(e) ? "out of memory" : "the SWF writer could not write the movie";
        return false;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
    if (bytes.size() < 8 || bytes[0] != 'F' || bytes[1] != 'W' || bytes[2] != 'S') {
        error = "the SWF writer wrote no movie";
        return false;
    }
    // The writer always states version 8; what it writes here reads the same in every version,
    // and the version byte decides how the player runs the scripts.
    bytes[3] = static_cast<uint8_t>(options.swfVersion);
    out = std::move(bytes);
    return true;
}

} // namespace kvtools
