// KVHTMLReader: one pass over the text, reporting text runs, comments and tags in document order.
#include "script/text/KVHTMLReader.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/file/KVFile.h"
#include "script/text/KVHTMLEntityResolver.h"

namespace {

constexpr size_t kNone = std::u16string_view::npos;

} // namespace

void KVHTMLReaderEvents::OnBeginDocument(uint32_t, bool& abort)
{
    abort = false;
}

void KVHTMLReaderEvents::OnStartTag(KVHTMLTag&, uint32_t, bool& abort)
{
    abort = false;
}

void KVHTMLReaderEvents::OnEndTag(KVHTMLTag&, uint32_t, bool& abort)
{
    abort = false;
}

void KVHTMLReaderEvents::OnText(const KVString&, uint32_t, bool& abort)
{
    abort = false;
}

void KVHTMLReaderEvents::OnComment(const KVString&, uint32_t, bool& abort)
{
    abort = false;
}

void KVHTMLReaderEvents::OnEndDocument(uint32_t, bool) {}

uint32_t KVHTMLReader::ParseString(const char16_t* text)
{
    size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
    if (length == 0 || length > std::numeric_limits<uint32_t>::max())
        return 0;
    m_buffer = text;
    m_length = static_cast<uint32_t>(length);
    return Read();
}

uint32_t KVHTMLReader::ParseFile(KVFile& file)
{
    uint64_t units = file.GetLength() / 2;
    if (units == 0 || units > std::numeric_limits<int32_t>::max()) {
        m_length = 0;
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(units) * 2);
    file.Seek(0, KVFile::begin);
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        m_length = 0;
        return 0;
    }
    std::u16string text(static_cast<size_t>(units), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    m_buffer = text.data();
    m_length = static_cast<uint32_t>(units);
    return Read();
}

uint32_t KVHTMLReader::SetEventMask(uint32_t mask)
{
    return std::exchange(m_mask, mask);
}

uint32_t KVHTMLReader::ModifyEventMask(uint32_t set, uint32_t clear)
{
    return std::exchange(m_mask, (m_mask | set) & ~clear);
}

uint32_t KVHTMLReader::SetUserData(uint32_t value)
{
    return std::exchange(m_userData, value);
}

KVHTMLReaderEvents* KVHTMLReader::SetEvents(KVHTMLReaderEvents* events)
{
    return std::exchange(m_events, events);
}

bool KVHTMLReader::GetOption(uint32_t id, uint32_t& value) const
{
    if (id != kOptionResolveEntities)
        return false;
    value = m_resolveEntities;
    return true;
}

bool KVHTMLReader::SetOption(uint32_t id, uint32_t value)
{
    if (id != kOptionResolveEntities)
        return false;
    m_resolveEntities = value ? 1 : 0;
    return true;
}

size_t KVHTMLReader::FindFrom(char16_t first, char16_t second, size_t from, size_t& cacheFrom, size_t& cacheAt) const
{
    // Nothing matches between cacheFrom and cacheAt, so a search starting in between ends there.
    if (from >= cacheFrom && from <= cacheAt)
        return cacheAt;
    size_t found = kNone;
    for (size_t i = from; i < m_length; ++i) {
        if (m_buffer[i] == first && (second == 0 || (i + 1 < m_length && m_buffer[i + 1] == second))) {
            found = i;
            break;
        }
    }
    cacheFrom = from;
    cacheAt = found;
    return found;
}

uint32_t KVHTMLReader::ParseComment(KVString& comment)
{
    comment.Empty();
    if (!Rest().starts_with(u"<!--"))
        return 0;
    size_t start = m_position + 4;
    size_t dashes = FindFrom(u'-', u'-', start, m_dashFrom, m_dashAt);
    if (dashes == kNone) {
        comment = KVString(m_buffer + start, static_cast<int>(m_length - start));
        return m_length - m_position;
    }
    size_t k = dashes + 2;
    while (k < m_length && IsHTMLSpace(m_buffer[k]))
        ++k;
    if (k >= m_length || m_buffer[k] != u'>')
        return 0;
    comment = KVString(m_buffer + start, static_cast<int>(dashes - start));
    return static_cast<uint32_t>(k + 1 - m_position);
}

uint32_t KVHTMLReader::ParseTag(KVHTMLTag& tag, bool& isOpen, bool& isClose)
{
    size_t close = FindFrom(u'>', 0, m_position, m_closeFrom, m_closeAt);
    size_t relative = close == kNone ? kNone : close - m_position;
    return static_cast<uint32_t>(tag.ParseFromString(Rest(), isOpen, isClose, true, relative));
}

void KVHTMLReader::ProcessText(KVString&) {}

uint32_t KVHTMLReader::Read()
{
    if (!m_buffer || m_length == 0)
        return 0;
    m_position = 0;
    m_closeFrom = m_dashFrom = kNone;
    m_closeAt = m_dashAt = kNone;
    bool abort = false;
    if (Wants(kEventDocument))
        m_events->OnBeginDocument(m_userData, abort);
    std::u16string pending;
    if (!abort) {
        uint32_t runStart = m_position;
        auto takeRun = [&] { pending.append(m_buffer + runStart, m_position - runStart); };
        while (!abort && m_position < m_length) {
            char16_t c = m_buffer[m_position];
            if (c == u'&' && m_resolveEntities) {
                char16_t character = 0;
                int taken = KVHTMLEntityResolver::ResolveEntity(Rest(), character);
                if (taken > 0) {
                    takeRun();
                    pending.push_back(character);
                    m_position += static_cast<uint32_t>(taken);
                    runStart = m_position;
                    continue;
                }
            } else if (c == u'<') {
                KVString comment;
                KVHTMLTag tag;
                bool isOpen = false, isClose = false, isComment = true;
                uint32_t taken = ParseComment(comment);
                if (taken == 0) {
                    isComment = false;
                    taken = ParseTag(tag, isOpen, isClose);
                }
                if (taken > 0) {
                    takeRun();
                    if (!pending.empty()) {
                        KVString text(pending.data(), static_cast<int>(pending.size()));
                        pending.clear();
                        ProcessText(text);
                        if (Wants(kEventText))
                            m_events->OnText(text, m_userData, abort);
                        if (abort)
                            break;
                    }
                    if (isComment) {
                        if (!comment.IsEmpty() && Wants(kEventComment))
                            m_events->OnComment(comment, m_userData, abort);
                    } else {
                        if (isOpen && Wants(kEventStartTag))
                            m_events->OnStartTag(tag, m_userData, abort);
                        if (!abort && isClose && Wants(kEventEndTag))
                            m_events->OnEndTag(tag, m_userData, abort);
                    }
                    m_position += taken;
                    runStart = m_position;
                    continue;
                }
            }
            ++m_position;
        }
        if (!abort) {
            takeRun();
            KVString text(pending.data(), static_cast<int>(pending.size()));
            ProcessText(text);
            // White space is the sink's to judge: it may show or condense it.
            if (!text.IsEmpty() && Wants(kEventText))
                m_events->OnText(text, m_userData, abort);
        }
    }
    if (Wants(kEventDocument))
        m_events->OnEndDocument(m_userData, abort);
    m_buffer = nullptr;
    m_length = 0;
    return m_position;
}
