// Writing a dictionary built by a tool as the bytes of a movie, failures turned into messages.
#include "tools/support/MovieBytes.h"

#include <new>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"

namespace kvtools {

bool WriteMovieBytes(const std::function<KVRef<KVRenderDictionary>(std::string& error)>& build,
                     const MovieSettings& settings, std::vector<uint8_t>& out, std::string& error)
{
    try {
        KVRef<KVRenderDictionary> dictionary = build(error);
        if (!dictionary)
            return false;
        KVMemoryFile file(0x10000);
        KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
        KVRenderSWFFilter filter;
        filter.WriteDictionary(ar, dictionary.get(), settings.background, settings.frame, settings.frameRate,
                               true, false);
        ar.Close();
        out.assign(static_cast<size_t>(file.GetLength()), 0);
        file.Seek(0, KVFile::begin);
        out.resize(out.empty() ? 0 : file.Read(out.data(), out.size()));
    } catch (KVException* e) {
        KVCaughtException guard(e);
        error = dynamic_cast<KVMemoryException*>(e) ? "out of memory" : "the SWF writer could not write the movie";
        return false;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
    // The writer leaves a very small movie uncompressed.
    if (out.size() < 8 || (out[0] != 'C' && out[0] != 'F') || out[1] != 'W' || out[2] != 'S') {
        error = "the SWF writer wrote no movie (" + std::to_string(out.size()) + " bytes)";
        return false;
    }
    return true;
}

} // namespace kvtools
