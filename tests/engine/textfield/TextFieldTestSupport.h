// A player with the device fonts and an empty root movie, and text fields made on its root.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/textfield/KVRenderGlobalFonts.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {

// Reads the built-in device-font movie from the program's resources (once per process).
inline bool LoadDeviceFonts()
{
    if (KVRenderGlobalFonts::GetDictionary())
        return true;
    const KVInstanceHandle saved = GetInstanceHandle();
    SetInstanceHandle(&OstrandWalkResources());
    const std::span<const unsigned char> bytes =
        LoadResourceData(FindResourceHandle(KVRenderGlobalFonts::kFontMovieId, u"_______"), u"_______",
                         KVRenderGlobalFonts::kFontMovieId);
    const bool loaded = KVRenderGlobalFonts::Load(bytes.data(), bytes.size());
    SetInstanceHandle(saved);
    return loaded;
}

class TextFieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadDeviceFonts()); }

    TextFieldTest() : movie(1)
    {
        host.Load(movie);
        host.Frames(1);
    }

    KVRenderActionMovieClip& Root() { return *host.player.GetLevelClip(0); }

    // createTextField(name, depth, x, y, width, height) on the root.
    KVRenderActionTextField& Make(const char* name, double width = 100, double height = 20, double x = 0,
                                  double y = 0, int32_t depth = 1)
    {
        KVRenderActionTextField* field =
            CreateTextFieldInClip(Root(), KVString::FromUtf8(name), depth, x, y, width, height);
        EXPECT_NE(field, nullptr);
        return *field;
    }

    static void Set(KVRenderActionTextField& field, KVRenderActionTextField::Property property,
                    const KVRenderActionObject& value)
    {
        field.WriteProperty(property, value);
    }
    static KVRenderActionObject Get(KVRenderActionTextField& field, KVRenderActionTextField::Property property)
    {
        KVRenderActionObject value;
        field.ReadProperty(property, value);
        return value;
    }
    static int32_t GetInt(KVRenderActionTextField& field, KVRenderActionTextField::Property property)
    {
        return Get(field, property).AsInteger(8);
    }
    static void SetText(KVRenderActionTextField& field, const char* text)
    {
        field.WriteProperty(KVRenderActionTextField::kText, KVRenderActionObject(KVString::FromUtf8(text)));
    }

    // The device font the default format measures with.
    static KVRenderFontDef& SerifFont() { return *KVRenderGlobalFonts::FindFont(KVString(u"_serif"), false, false); }
    // The advance of a character at a size (twips) in a font, as the layout measures it.
    static int32_t Advance(KVRenderFontDef& font, char16_t code, int32_t size)
    {
        return font.GetAdvance(font.GetGlyphIndex(code)) * size / 1024;
    }

    TestMovie movie;
    RecordingPlayer host;
};

} // namespace kvtest
