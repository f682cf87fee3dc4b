// Reading the replies of the web sharing service.
#include "document/upload/KVUploadReply.h"

#include <limits>

KVUploadReply KVUploadReply::Parse(const std::vector<std::string>& lines)
{
    KVUploadReply reply;
    bool haveValue = false;
    bool inErrors = false;
    for (const std::string& line : lines) {
        const KVString text(line.c_str());
        if (!haveValue && text.Find(u"KVServerResponse:") >= 0) {
            haveValue = true;
            reply.value = text.Mid(text.Find(u':') + 1);
        }
        if (inErrors) {
            reply.errorText += text;
            reply.errorText += u'\n';
        } else if (text.Find(u"KVErrorsResponse:") >= 0) {
            inErrors = true;
        }
    }
    return reply;
}

namespace {

// The leading decimal digits of the text, 0 when there are none or the number is out of range.
int PortNumber(const KVString& text)
{
    int64_t value = 0;
    int index = 0;
    while (index < text.GetLength() && text[index] >= u'0' && text[index] <= u'9') {
        value = value * 10 + (text[index] - u'0');
        if (value > std::numeric_limits<uint16_t>::max())
            return 0;
        ++index;
    }
    return static_cast<int>(value);
}

} // namespace

bool KVUploadSlot::Parse(const KVString& decoded, KVUploadSlot& slot)
{
    int separators[4];
    int start = 0;
    for (int& separator : separators) {
        separator = decoded.Find(u':', start);
        if (separator < 0)
            return false;
        start = separator + 1;
    }
    slot.host = decoded.Left(separators[0]);
    const KVString port = decoded.Mid(separators[0] + 1, separators[1] - separators[0] - 1);
    slot.port = port.IsEmpty() ? kDefaultPort : PortNumber(port);
    slot.user = decoded.Mid(separators[1] + 1, separators[2] - separators[1] - 1);
    slot.password = decoded.Mid(separators[2] + 1, separators[3] - separators[2] - 1);
    slot.tourKey = decoded.Mid(separators[3] + 1);
    return true;
}

bool KVUploadSlot::IsComplete() const
{
    return !host.IsEmpty() && !user.IsEmpty() && !password.IsEmpty() && !tourKey.IsEmpty();
}
