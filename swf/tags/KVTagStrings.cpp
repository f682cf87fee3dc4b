// Bounded strings and byte runs of SWF records.
#include "swf/tags/KVTagStrings.h"

#include <string>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "platform/codepage/AnsiCodePage.h"

KVString DecodeTagText(const char* bytes, int swfVersion)
{
    if (swfVersion <= 5)
        return KVString(kvp::AnsiToUtf16(bytes).c_str());
    return KVString::FromUtf8(bytes);
}

std::string EncodeTagText(const KVString& text, int swfVersion)
{
    return swfVersion <= 5 ? kvp::Utf16ToAnsi(text.View()) : text.ToUtf8();
}

KVString ReadTagUtf8String(KVArchive& ar)
{
    // Grown as read, so that a record claiming more bytes than the file holds costs nothing; a
    // string without its zero before the record ends is an error (archive exception 3).
    const bool bounded = ar.GetCurrentTag() != nullptr;
    std::string buffer;
    for (;;) {
        if (bounded && ar.GetTagBytesLeft() == 0)
            ThrowArchiveException(KVArchiveException::endOfFile);
        const uint8_t c = ar.ReadByte();
        if (c == 0)
            break;
        buffer.push_back(static_cast<char>(c));
    }
    return DecodeTagText(buffer.c_str(), ar.GetSWFVersion());
}

void WriteTagUtf8String(KVArchive& ar, const KVString& text)
{
    ar.WriteCString(EncodeTagText(text, ar.GetSWFVersion()).c_str());
}

std::vector<uint8_t> ReadTagBytes(KVArchive& ar, uint64_t count)
{
    if (ar.GetCurrentTag() && count > ar.GetTagBytesLeft())
        ThrowArchiveException(KVArchiveException::endOfFile);
    return ar.ReadAllocated(static_cast<size_t>(count));
}
