// Reads a theme asset's design values (its property description) into the panels the ribbon
// builds a contextual category from, and writes back into the description the command ids the
// controls were given and the initial colours of colour values.
#pragma once

#include <vector>

#include "app/ribbon/KVAppPropertyPanels.h"
#include "script/value/KVRenderActionObject.h"

class KVOAsset;
class KVRenderDictionary;

class KVAppDesignProperties {
public:
    // False when the asset's theme has no dictionary: nothing is built then. Otherwise the
    // description is filled; its category name stays empty when the asset describes none.
    bool Read(KVOAsset& asset);
    KVAppPropertyDescription& GetDescription() { return m_description; }
    // The theme's bitmaps by name, as pictures.
    KVAppThemeBitmapLookup GetBitmaps() const;
    // "KVCommandID" into every entry whose control got an id, "KVInitialColor" into the colour
    // values of the colour controls built.
    void WriteBack();

    // Reads one entry object (exposed for the tests of the value kinds).
    static KVAppPropertyEntry ReadEntry(KVRenderActionObject& entry);

private:
    struct Source {
        KVRenderActionObject* entry;  // the entry object of the theme's description
        KVRenderActionObject* value;  // its value, references followed
    };
    bool ReadPanels(KVRenderActionObject& design);

    KVAppPropertyDescription m_description;
    // One per entry of the description, panel by panel.
    std::vector<Source> m_sources;
    KVRenderDictionary* m_dictionary = nullptr;
};
