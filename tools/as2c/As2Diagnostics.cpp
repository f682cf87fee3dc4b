// Source files kept for messages, and the formatting of compile errors.
#include "tools/as2c/As2Diagnostics.h"

namespace kvtools {

uint32_t As2SourceFiles::Add(std::string path, std::string text)
{
    auto file = std::make_unique<File>();
    file->path = std::move(path);
    file->text = std::move(text);
    m_files.push_back(std::move(file));
    return static_cast<uint32_t>(m_files.size() - 1);
}

const std::string& As2SourceFiles::Path(uint32_t file) const
{
    static const std::string unknown = "<unknown>";
    return file < m_files.size() ? m_files[file]->path : unknown;
}

const std::string& As2SourceFiles::Text(uint32_t file) const
{
    static const std::string empty;
    return file < m_files.size() ? m_files[file]->text : empty;
}

std::string As2SourceFiles::Describe(const As2Position& position) const
{
    return Path(position.file) + ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
}

std::string As2CompileError::Format(const As2SourceFiles& files) const
{
    if (!m_hasPosition || m_position.line == 0)
        return std::string("as2c: error: ") + what();
    return files.Describe(m_position) + ": error: " + what();
}

} // namespace kvtools
