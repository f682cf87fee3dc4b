// KVString: buffers, sharing, assignment, searching, cutting and in-place changes.
#include "core/string/KVString.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <new>
#include <string>

#include "core/object/KVException.h"
#include "core/string/KVStringFormat.h"
#include "core/util/KVModule.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/codepage/Utf8.h"

namespace {

// The header every empty string points past. Constant: the count -1 keeps every writer away,
// and a stray write faults at once instead of corrupting all empty strings.
struct EmptyBuffer {
    int32_t refs;
    int32_t length;
    int32_t allocLength;
    char16_t zero;
};
constexpr EmptyBuffer kEmptyBuffer = {-1, 0, 0, 0};
static_assert(offsetof(EmptyBuffer, zero) == 3 * sizeof(int32_t));

char16_t* EmptyChars()
{
    return const_cast<char16_t*>(&kEmptyBuffer.zero);
}

// The largest buffer whose byte size still fits an int with room for the header.
constexpr int kMaxLength = (INT_MAX - 64) / 2;

int TextLength(const char16_t* text)
{
    if (!text)
        return 0;
    return static_cast<int>(std::char_traits<char16_t>::length(text));
}

bool IsWideSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

// ---- buffer management ----

bool KVString::HoldsSharedEmpty() const
{
    return m_chars == EmptyChars();
}

int32_t KVString::Refs() const
{
    if (HoldsSharedEmpty())
        return -1;
    return std::atomic_ref<int32_t>(GetData()->refs).load(std::memory_order_acquire);
}

void KVString::SetLength(int length)
{
    if (HoldsSharedEmpty())
        return;  // only length 0 can reach here
    GetData()->length = length;
    m_chars[length] = 0;
}

void KVString::AllocBuffer(int length)
{
    if (length == 0) {
        m_chars = EmptyChars();
        return;
    }
    if (length < 0 || length > kMaxLength)
        ThrowMemoryException();
    const size_t bytes = sizeof(Data) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    void* memory = ::operator new(bytes, std::nothrow);
    if (!memory)
        ThrowMemoryException();
    Data* data = new (memory) Data{1, length, length};
    m_chars = data->Chars();
    m_chars[length] = 0;
}

void KVString::Release()
{
    if (!HoldsSharedEmpty()) {
        Data* data = GetData();
        if (std::atomic_ref<int32_t>(data->refs).fetch_sub(1, std::memory_order_acq_rel) <= 1) {
            data->~Data();
            ::operator delete(data);
        }
    }
    m_chars = EmptyChars();
}

void KVString::CopyBeforeWrite()
{
    if (Refs() > 1) {
        char16_t* old = m_chars;
        const int length = GetLength();
        // Keep our reference until the copy exists: another holder may drop theirs meanwhile.
        AllocBuffer(length);
        std::char_traits<char16_t>::copy(m_chars, old, static_cast<size_t>(length));
        KVString previous;
        previous.m_chars = old;
        previous.Release();
    }
}

void KVString::AllocBeforeWrite(int length)
{
    if (Refs() > 1 || length > GetData()->allocLength) {
        Release();
        AllocBuffer(length);
    }
}

void KVString::AssignCopy(const char16_t* text, int length)
{
    AllocBeforeWrite(length);
    // The text may lie inside our own unshared buffer; then no reallocation happened.
    if (length > 0)
        std::char_traits<char16_t>::move(m_chars, text, static_cast<size_t>(length));
    SetLength(length);
}

void KVString::ConcatCopy(const char16_t* a, int aLength, const char16_t* b, int bLength)
{
    const long long total = static_cast<long long>(aLength) + bLength;
    if (total > kMaxLength)
        ThrowMemoryException();
    AllocBuffer(static_cast<int>(total));
    std::char_traits<char16_t>::copy(m_chars, a, static_cast<size_t>(aLength));
    std::char_traits<char16_t>::copy(m_chars + aLength, b, static_cast<size_t>(bLength));
}

void KVString::ConcatInPlace(const char16_t* text, int length)
{
    if (length <= 0)
        return;
    const Data* data = GetData();
    if (Refs() > 1 || static_cast<long long>(data->length) + length > data->allocLength) {
        KVString joined;
        joined.ConcatCopy(m_chars, data->length, text, length);
        *this = std::move(joined);
        return;
    }
    std::char_traits<char16_t>::move(m_chars + data->length, text, static_cast<size_t>(length));
    SetLength(data->length + length);
}

// ---- construction and assignment ----

KVString::KVString() : m_chars(EmptyChars()) {}

KVString::KVString(const KVString& other) : m_chars(EmptyChars())
{
    if (other.Refs() >= 0) {
        std::atomic_ref<int32_t>(other.GetData()->refs).fetch_add(1, std::memory_order_relaxed);
        m_chars = other.m_chars;
    } else {
        AssignCopy(other.m_chars, other.GetLength());
    }
}

KVString::KVString(KVString&& other) noexcept : m_chars(other.m_chars)
{
    other.m_chars = EmptyChars();
}

KVString::KVString(const char16_t* text) : m_chars(EmptyChars())
{
    AssignCopy(text, TextLength(text));
}

KVString::KVString(const char16_t* text, int count) : m_chars(EmptyChars())
{
    if (text && count > 0)
        AssignCopy(text, count);
}

KVString::KVString(char16_t ch, int repeat) : m_chars(EmptyChars())
{
    if (repeat >= 1) {
        AllocBuffer(repeat);
        std::fill_n(m_chars, repeat, ch);
    }
}

KVString::KVString(const char* ansiText) : m_chars(EmptyChars())
{
    *this = ansiText;
}

KVString::~KVString()
{
    Release();
}

KVString KVString::FromUtf8(std::string_view utf8)
{
    const std::u16string wide = kvp::Utf8ToUtf16(utf8);
    if (wide.size() > static_cast<size_t>(kMaxLength))
        ThrowMemoryException();
    return KVString(wide.data(), static_cast<int>(wide.size()));
}

std::string KVString::ToUtf8() const
{
    return kvp::Utf16ToUtf8(View());
}

KVString& KVString::operator=(const KVString& other)
{
    if (m_chars == other.m_chars)
        return *this;
    if (Refs() < 0 && !HoldsSharedEmpty()) {
        AssignCopy(other.m_chars, other.GetLength());
    } else if (other.Refs() >= 0) {
        std::atomic_ref<int32_t>(other.GetData()->refs).fetch_add(1, std::memory_order_relaxed);
        Release();
        m_chars = other.m_chars;
    } else {
        AssignCopy(other.m_chars, other.GetLength());
    }
    return *this;
}

KVString& KVString::operator=(KVString&& other) noexcept
{
    // An empty source keeps this string's own buffer, as a copy would; that never allocates.
    if (other.Refs() < 0) {
        if (!IsEmpty() && Refs() < 2)
            SetLength(0);
        else if (!IsEmpty())
            Release();
        return *this;
    }
    if (this != &other) {
        Release();
        m_chars = other.m_chars;
        other.m_chars = EmptyChars();
    }
    return *this;
}

KVString& KVString::operator=(const char16_t* text)
{
    AssignCopy(text, TextLength(text));
    return *this;
}

KVString& KVString::operator=(char16_t ch)
{
    AssignCopy(&ch, 1);
    return *this;
}

KVString& KVString::operator=(const char* ansiText)
{
    if (!ansiText) {
        Empty();
        return *this;
    }
    const std::u16string wide = kvp::AnsiToUtf16(ansiText);
    if (wide.size() > static_cast<size_t>(kMaxLength))
        ThrowMemoryException();
    AssignCopy(wide.data(), static_cast<int>(wide.size()));
    return *this;
}

void KVString::Empty()
{
    if (GetLength() == 0)
        return;
    if (Refs() >= 0)
        Release();
    else
        SetLength(0);
}
void KVString::AppendGrowing(const char16_t* text, int length)
{
    if (length <= 0)
        return;
    const Data* data = GetData();
    const long long total = static_cast<long long>(data->length) + length;
    if (Refs() == 1 && total <= data->allocLength) {
        std::char_traits<char16_t>::move(m_chars + data->length, text, static_cast<size_t>(length));
        SetLength(static_cast<int>(total));
        return;
    }
    if (total > kMaxLength)
        ThrowMemoryException();
    const int room = static_cast<int>(std::min<long long>(std::max<long long>(total * 2, 16), kMaxLength));
    KVString joined;
    joined.AllocBuffer(room);
    std::char_traits<char16_t>::copy(joined.m_chars, m_chars, static_cast<size_t>(data->length));
    std::char_traits<char16_t>::copy(joined.m_chars + data->length, text, static_cast<size_t>(length));
    joined.SetLength(static_cast<int>(total));
    *this = std::move(joined);
}


// ---- raw buffer access ----

char16_t* KVString::GetBuffer(int minLength)
{
    minLength = std::max(minLength, 0);
    // The shared empty buffer is never handed out for writing.
    if (Refs() > 1 || HoldsSharedEmpty() || minLength > GetData()->allocLength) {
        char16_t* old = m_chars;
        const int length = GetLength();
        KVString previous;
        previous.m_chars = old;
        m_chars = EmptyChars();
        const int size = std::max(minLength, length);
        if (size == 0) {
            AllocBuffer(1);
            SetLength(0);
        } else {
            AllocBuffer(size);
            std::char_traits<char16_t>::copy(m_chars, old, static_cast<size_t>(length));
            SetLength(length);
        }
    }
    return m_chars;
}

void KVString::ReleaseBuffer(int newLength)
{
    CopyBeforeWrite();
    const int capacity = GetData()->allocLength;
    if (newLength < 0) {
        newLength = 0;
        while (newLength < capacity && m_chars[newLength] != 0)
            ++newLength;
    }
    SetLength(std::min(newLength, capacity));
}

char16_t* KVString::GetBufferSetLength(int length)
{
    length = std::max(length, 0);
    GetBuffer(length);
    SetLength(length);
    return m_chars;
}

void KVString::SetAt(int index, char16_t ch)
{
    CopyBeforeWrite();
    m_chars[index] = ch;
}

// ---- comparison ----

int KVString::Compare(const char16_t* text) const
{
    const std::u16string_view other = text ? std::u16string_view(text) : std::u16string_view();
    const int result = View().compare(other);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool operator==(const KVString& a, const KVString& b)
{
    return a.View() == b.View();
}

bool operator==(const KVString& a, const char16_t* b)
{
    return a.Compare(b) == 0;
}

bool operator!=(const KVString& a, const char16_t* b)
{
    return a.Compare(b) != 0;
}

bool operator<(const KVString& a, const KVString& b)
{
    return a.View() < b.View();
}

// ---- searching ----

int KVString::Find(char16_t ch) const
{
    return Find(ch, 0);
}

int KVString::Find(char16_t ch, int start) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    const size_t at = View().find(ch, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int KVString::Find(const char16_t* text) const
{
    return Find(text, 0);
}

int KVString::Find(const char16_t* text, int start) const
{
    if (!text)
        return -1;
    if (start < 0)
        start = 0;
    if (start > GetLength())
        return -1;
    const size_t at = View().find(text, static_cast<size_t>(start));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int KVString::ReverseFind(char16_t ch) const
{
    const size_t at = View().rfind(ch);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int KVString::FindOneOf(const char16_t* charSet) const
{
    if (!charSet)
        return -1;
    const size_t at = View().find_first_of(charSet);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int KVString::FindLast(const char16_t* text, int start) const
{
    // Start 0 searches the whole string; a larger start keeps the last occurrence that begins
    // at or before it, as the script method "lastIndexOf" defines.
    if (!text || start < 0)
        return -1;
    int last = -1;
    for (int at = Find(text, 0); at >= 0; at = Find(text, at + 1)) {
        if (start > 0 && at > start)
            break;
        last = at;
        if (at >= GetLength())
            break;
    }
    return last;
}

// ---- building and cutting ----

KVString KVString::Mid(int first, int count) const
{
    const int length = GetLength();
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    if (first == 0 && count == length)
        return *this;
    return KVString(m_chars + first, count);
}

KVString KVString::Mid(int first) const
{
    return Mid(first, GetLength() - std::max(first, 0));
}

KVString KVString::Left(int count) const
{
    return Mid(0, count);
}

KVString KVString::Right(int count) const
{
    const int length = GetLength();
    count = std::clamp(count, 0, length);
    return Mid(length - count, count);
}

KVString operator+(const KVString& a, const KVString& b)
{
    KVString result;
    result.ConcatCopy(a.m_chars, a.GetLength(), b.m_chars, b.GetLength());
    return result;
}

KVString operator+(const KVString& a, const char16_t* b)
{
    KVString result;
    result.ConcatCopy(a.m_chars, a.GetLength(), b ? b : u"", TextLength(b));
    return result;
}

KVString operator+(const char16_t* a, const KVString& b)
{
    KVString result;
    result.ConcatCopy(a ? a : u"", TextLength(a), b.m_chars, b.GetLength());
    return result;
}

KVString operator+(const KVString& a, char16_t b)
{
    KVString result;
    result.ConcatCopy(a.m_chars, a.GetLength(), &b, 1);
    return result;
}

KVString& KVString::operator+=(const char16_t* text)
{
    if (text)
        ConcatInPlace(text, TextLength(text));
    return *this;
}

KVString& KVString::operator+=(char16_t ch)
{
    ConcatInPlace(&ch, 1);
    return *this;
}

KVString& KVString::operator+=(const KVString& text)
{
    ConcatInPlace(text.m_chars, text.GetLength());
    return *this;
}

// ---- changing in place ----

void KVString::MakeUpper()
{
    CopyBeforeWrite();
    for (int i = 0; i < GetLength(); ++i) {
        if (m_chars[i] >= u'a' && m_chars[i] <= u'z')
            m_chars[i] = static_cast<char16_t>(m_chars[i] - (u'a' - u'A'));
    }
}

void KVString::MakeLower()
{
    CopyBeforeWrite();
    for (int i = 0; i < GetLength(); ++i) {
        if (m_chars[i] >= u'A' && m_chars[i] <= u'Z')
            m_chars[i] = static_cast<char16_t>(m_chars[i] + (u'a' - u'A'));
    }
}

int KVString::Replace(char16_t oldChar, char16_t newChar)
{
    if (oldChar == newChar)
        return 0;
    int count = 0;
    CopyBeforeWrite();
    for (int i = 0; i < GetLength(); ++i) {
        if (m_chars[i] == oldChar) {
            m_chars[i] = newChar;
            ++count;
        }
    }
    return count;
}

int KVString::Replace(const char16_t* oldText, const char16_t* newText)
{
    const int oldLength = TextLength(oldText);
    if (oldLength == 0)
        return 0;
    const int newLength = TextLength(newText);
    const std::u16string_view view = View();
    const std::u16string_view needle(oldText, static_cast<size_t>(oldLength));

    int count = 0;
    for (size_t at = view.find(needle); at != std::u16string_view::npos;
         at = view.find(needle, at + static_cast<size_t>(oldLength)))
        ++count;
    if (count == 0)
        return 0;

    const long long resultLength =
        GetLength() + static_cast<long long>(count) * (newLength - oldLength);
    if (resultLength > kMaxLength)
        ThrowMemoryException();

    // Build the result aside, so the old text, newText and oldText stay readable while copying,
    // even when either points into this string.
    std::u16string result;
    result.reserve(static_cast<size_t>(resultLength));
    size_t from = 0;
    for (size_t at = view.find(needle); at != std::u16string_view::npos;
         at = view.find(needle, at + static_cast<size_t>(oldLength))) {
        result.append(view.substr(from, at - from));
        if (newLength > 0)
            result.append(newText, static_cast<size_t>(newLength));
        from = at + static_cast<size_t>(oldLength);
    }
    result.append(view.substr(from));
    AssignCopy(result.data(), static_cast<int>(result.size()));
    return count;
}

int KVString::Remove(char16_t ch)
{
    CopyBeforeWrite();
    const int length = GetLength();
    int kept = 0;
    for (int i = 0; i < length; ++i) {
        if (m_chars[i] != ch)
            m_chars[kept++] = m_chars[i];
    }
    SetLength(kept);
    return length - kept;
}

void KVString::TrimLeft()
{
    const int length = GetLength();
    int first = 0;
    while (first < length && IsWideSpace(m_chars[first]))
        ++first;
    if (first == 0)
        return;
    CopyBeforeWrite();
    std::char_traits<char16_t>::move(m_chars, m_chars + first, static_cast<size_t>(length - first));
    SetLength(length - first);
}

void KVString::TrimRight()
{
    int length = GetLength();
    while (length > 0 && IsWideSpace(m_chars[length - 1]))
        --length;
    if (length == GetLength())
        return;
    CopyBeforeWrite();
    SetLength(length);
}

// ---- formatting and resources ----

void KVString::FormatV(const char16_t* format, std::span<const KVFormatArg> args)
{
    const std::u16string text = KVFormatText(format, args);
    // The length is taken up to the first terminator, as a formatted buffer would be measured.
    const size_t end = std::min(text.find(char16_t(0)), text.size());
    if (end > static_cast<size_t>(kMaxLength))
        ThrowMemoryException();
    AssignCopy(text.data(), static_cast<int>(end));
}

KVString KVString::FromTable(uint32_t id)
{
    KVString text;
    text.LoadString(id);
    return text;
}

bool KVString::LoadString(uint32_t id)
{
    constexpr int kStep = 256;
    int size = kStep;
    int length = LoadResourceString(id, GetBuffer(size), size + 1);
    // Grow while the text might have been cut at the end of the buffer.
    while (size - length < 3) {
        size += kStep;
        length = LoadResourceString(id, GetBuffer(size), size + 1);
    }
    ReleaseBuffer(length);
    return length > 0;
}

// ---- helpers for collections of strings ----

void ConstructElements(KVString* elements, int count)
{
    for (int i = 0; i < count; ++i)
        new (&elements[i]) KVString();
}

void DestructElements(KVString* elements, int count)
{
    for (int i = 0; i < count; ++i)
        elements[i].~KVString();
}

uint32_t HashKey(const char16_t* text)
{
    uint32_t hash = 0;
    if (text) {
        for (; *text; ++text)
            hash = hash * 33u + *text;
    }
    return hash;
}
