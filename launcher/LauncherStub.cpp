// Mode selection and the two passes of the launcher; it shows no message on any path.
#include "launcher/LauncherStub.h"

#include "core/string/KVString.h"
#include "launcher/ExtractPayload.h"
#include "platform/process/ProcessStart.h"
#include "platform/process/ProcessWatch.h"
#include "platform/process/TempProgramFile.h"

namespace {

// Paths travel as KVString; a path whose bytes do not survive the trip through UTF-16 would name
// another file, so it is refused instead.
bool ToText(const std::string& path, KVString& text)
{
    text = KVString::FromUtf8(path);
    return !path.empty() && text.ToUtf8() == path;
}

} // namespace

int GetParentProcessId()
{
    return kvp::ParentProcessId();
}

int RunExtraction()
{
    KVString ownPath;
    if (!ToText(kvp::OwnProgramPath(), ownPath))
        return 1;
    KVString folder;
    if (!ToText(kvp::TemporaryFolder(), folder))
        return 1;

    kvp::TempProgramFile file;
    if (!file.Create(folder.ToUtf8(), kTempProgramPrefix))
        return 1;
    KVString tempPath;
    if (!ToText(file.Path(), tempPath))
        return 1;
    // Nothing is started without a complete, closed file; the file goes with `file` otherwise.
    if (!ExtractPayload(file) || !file.Finish())
        return 1;

    // The player's command line: its own path, this program's path as one argument, the marker.
    const std::string temp = tempPath.ToUtf8();
    if (kvp::StartProgram(temp, {temp, ownPath.ToUtf8(), kPlayerMarker}) < 0)
        return 1;
    file.Keep();
    return 0;
}

int RunCleanUp(const KVString& path, int waitMs)
{
    const int parent = GetParentProcessId();
    if (parent != 0) {
        const kvp::ProcessWatch watch = kvp::ProcessWatch::OpenParent(parent);
        if (watch.IsOpen())
            watch.WaitForEnd(waitMs);
    }
    // The path is taken exactly as given: quotes or blanks around it make it another name.
    const bool removed = kvp::RemoveTempProgram(path.ToUtf8(), kvp::TemporaryFolder(), kTempProgramPrefix);
    return removed ? 0 : 1;
}

int RunLauncher(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return RunExtraction();
    std::string commandLine = arguments.front();
    for (size_t i = 1; i < arguments.size(); ++i) {
        commandLine += ' ';
        commandLine += arguments[i];
    }
    KVString path;
    if (!ToText(commandLine, path))
        return 1;
    return RunCleanUp(path);
}
