// The script that rebuilds a TextFormat's defined properties in a register.
#pragma once

#include <cstdint>

class KVPresentationDefinition;
class KVRenderActionTextFormat;

// The texts of "align", "font", "target" and "url" that are set.
void CollectTextFormatConstants(KVPresentationDefinition& definition, const KVRenderActionTextFormat& format);

// r[register].property = value for every set property but tabStops; formats hold letter
// spacing in twips, scripts write it in pixels.
void WriteTextFormatMembers(KVPresentationDefinition& definition, uint8_t registerIndex,
                            const KVRenderActionTextFormat& format);
