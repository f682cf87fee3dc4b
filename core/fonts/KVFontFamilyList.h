// The installed font families: the list that owns them, the process-wide registry the text tools
// and the font embedding look fonts up in, and the enumeration that fills it.
#pragma once

#include "core/fonts/KVNamedObjectList.h"

class KVFont;
class KVFontFamily;

class KVFontFamilyList : public KVNamedObjectList {
public:
    KVFontFamilyList() : KVNamedObjectList(10) {}
    // Deletes the families, and each family its faces.
    ~KVFontFamilyList();

    KVFontFamily* GetFamilyAt(KVPOSITION pos) const;
    // By name or full name; else the first family with a face of that name; null otherwise.
    KVFontFamily* FindFontFamily(const KVString& faceName) const;
};

// The process-wide registry, empty until EnumerateSystemFonts runs; destroyed at exit.
KVFontFamilyList& GetFontFamilyRegistry();

// FindFontFamily on the registry.
KVFontFamily* FindFontFamily(const KVString& faceName);

// Adds the installed outline families and their faces to the registry (families already present
// are kept as they are). With `allCharsets` every family is listed, else those of the ANSI
// character set.
void EnumerateSystemFonts(bool allCharsets);
// The same into another list.
void EnumerateSystemFonts(KVFontFamilyList& families, bool allCharsets);

// Whether the face can give a glyph outline: faces whose full name begins with punctuation are
// refused, the others must outline the letter A.
bool CanOutlineFont(const KVFont& font);
