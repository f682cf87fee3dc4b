// The theme's font definition for an installed face.
#include "editor/KVStageThemeFonts.h"

#include "assets/library/KVOAssetBase.h"
#include "core/fonts/KVFont.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/text/KVSystemFontDef.h"

namespace {

bool Matches(const KVRenderFontDef* definition, bool bold, bool italic)
{
    return definition && definition->IsBold() == bold && definition->IsItalic() == italic;
}

} // namespace

KVRenderFontDef* FindOrAddThemeFont(KVOAssetBase& theme, const KVString& familyName, const KVFont& face)
{
    const bool bold = face.GetLogFont().weight >= 700;
    const bool italic = face.GetLogFont().italic != 0;
    if (KVRenderFontDef* found = theme.FindFontDefinition(familyName); Matches(found, bold, italic))
        return found;
    if (KVRenderFontDef* found = theme.FindFontDefinition(face.GetFaceName()); Matches(found, bold, italic))
        return found;
    // The name the face's definition takes decides whether the theme has it already.
    KVRenderFontDef made;
    if (!CreateFromSystemFont(made, face, true, true))
        return nullptr;
    if (KVRenderFontDef* found = theme.FindFontDefinition(made.GetFontName());
        Matches(found, made.IsBold(), made.IsItalic()))
        return found;
    return theme.AddFont(made.GetFontName(), face);
}
