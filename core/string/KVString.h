// The program's one text type: UTF-16, reference-counted, copy-on-write.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/string/KVFormatArg.h"

class KVArchive;

class KVString {
public:
    KVString();
    KVString(const KVString& other);
    KVString(KVString&& other) noexcept;
    KVString(const char16_t* text);             // null gives the empty string
    KVString(const char16_t* text, int count);  // the first count characters
    KVString(char16_t ch, int repeat = 1);      // repeat below 1 gives the empty string
    explicit KVString(const char* ansiText);    // 8-bit text in the ANSI code page
    ~KVString();

    // Conversions at the boundary to the platform layer, which speaks UTF-8.
    static KVString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    KVString& operator=(const KVString& other);
    KVString& operator=(KVString&& other) noexcept;
    KVString& operator=(const char16_t* text);
    KVString& operator=(char16_t ch);
    KVString& operator=(const char* ansiText);

    int GetLength() const { return GetData()->length; }
    bool IsEmpty() const { return GetData()->length == 0; }
    void Empty();

    char16_t GetAt(int index) const { return m_chars[index]; }
    char16_t operator[](int index) const { return m_chars[index]; }
    void SetAt(int index, char16_t ch);
    operator const char16_t*() const { return m_chars; }
    const char16_t* GetString() const { return m_chars; }
    std::u16string_view View() const { return {m_chars, static_cast<size_t>(GetLength())}; }

    int Compare(const char16_t* text) const;

    int Find(char16_t ch) const;
    int Find(char16_t ch, int start) const;
    int Find(const char16_t* text) const;
    int Find(const char16_t* text, int start) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* charSet) const;
    // Start 0 finds the last occurrence in the whole string; a larger start the last one that
    // begins at or before it ("lastIndexOf"); a negative start finds nothing.
    int FindLast(const char16_t* text, int start) const;

    KVString Mid(int first, int count) const;
    KVString Mid(int first) const;
    KVString Left(int count) const;
    KVString Right(int count) const;

    KVString& operator+=(const char16_t* text);
    KVString& operator+=(char16_t ch);
    KVString& operator+=(const KVString& text);
    // Appends as += does, but a buffer that has to be made anew gets room for as much again, so a
    // text that only one holder keeps appending to costs amortised time per append.
    void AppendGrowing(const char16_t* text, int length);

    void MakeUpper();
    void MakeLower();
    int Replace(char16_t oldChar, char16_t newChar);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    void TrimLeft();
    void TrimRight();

    // Windows wide-printf semantics: %s wide, %S and %hs narrow (ANSI code page), %c a UTF-16
    // unit, %d/%ld/%x 32-bit and %lld/%I64d 64-bit, three-digit exponents, "(null)" for a null
    // text. The result ends at the first zero character.
    template <typename... Args>
    void Format(const char16_t* format, const Args&... args)
    {
        const KVFormatArg list[] = {KVFormatArg(args)..., KVFormatArg(0)};
        FormatV(format, std::span<const KVFormatArg>(list, sizeof...(Args)));
    }
    void FormatV(const char16_t* format, std::span<const KVFormatArg> args);

    // Loads a text of the program's string table (see SetInstanceHandle); false when it is
    // missing or empty.
    bool LoadString(uint32_t id);
    // The text of the string table, empty when it is missing.
    static KVString FromTable(uint32_t id);

    char16_t* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    char16_t* GetBufferSetLength(int length);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int length);

private:
    struct Data {
        int32_t refs;
        int32_t length;
        int32_t allocLength;
        char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
    };

    Data* GetData() const { return reinterpret_cast<Data*>(m_chars) - 1; }
    bool HoldsSharedEmpty() const;
    int32_t Refs() const;             // read atomically; -1 for the shared empty buffer
    void SetLength(int length);       // length and terminator; nothing on the shared empty buffer
    void AllocBuffer(int length);
    void Release();
    void AssignCopy(const char16_t* text, int length);
    void ConcatCopy(const char16_t* a, int aLength, const char16_t* b, int bLength);
    void ConcatInPlace(const char16_t* text, int length);

    friend KVString operator+(const KVString& a, const KVString& b);
    friend KVString operator+(const KVString& a, const char16_t* b);
    friend KVString operator+(const char16_t* a, const KVString& b);
    friend KVString operator+(const KVString& a, char16_t b);

    char16_t* m_chars;
};

bool operator==(const KVString& a, const KVString& b);
bool operator==(const KVString& a, const char16_t* b);
bool operator!=(const KVString& a, const char16_t* b);
bool operator<(const KVString& a, const KVString& b);

// Helpers for the collections of strings.
void ConstructElements(KVString* elements, int count);
void DestructElements(KVString* elements, int count);
void SerializeElements(KVArchive& ar, KVString* elements, int count);
uint32_t HashKey(const char16_t* text);

template <>
struct std::hash<KVString> {
    size_t operator()(const KVString& s) const noexcept { return HashKey(s); }
};
