// The letter case pairs of the script's toUpperCase and toLowerCase: one code unit to one code
// unit, the same in every movie version. Letters whose other case is more than one unit (ß)
// or that have none keep their case.
#pragma once

char16_t ScriptUpperCase(char16_t c);
char16_t ScriptLowerCase(char16_t c);

// The fold of names compared without regard to case (before version 7): the lower case, letters
// beyond A-Z included.
inline char16_t FoldNameCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    return ScriptLowerCase(c);
}

// Two names equal without regard to case.
template <typename Text>
bool EqualsFolded(const Text& a, const Text& b)
{
    int length = a.GetLength();
    if (length != b.GetLength())
        return false;
    for (int i = 0; i < length; ++i) {
        if (FoldNameCase(a[i]) != FoldNameCase(b[i]))
            return false;
    }
    return true;
}
