// Colour value classes: defaults, neutrality, stored layout and version checks.
#include "core/color/KVColor.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/object/KVException.h"
#include "tests/support/ArchiveBytes.h"

using kvtest::Bytes;

namespace {

Bytes FloatBytes(float f)
{
    return kvtest::StoreBytes([f](KVArchive& ar) { ar.WriteFloat(f); });
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace

TEST(Color, RegistryCreatesDefaults)
{
    std::unique_ptr<KVObject> object(FindRuntimeClassById(3004)->CreateObject());
    auto* rgba = dynamic_cast<KVRGBAColor*>(object.get());
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->m_alpha, 1.0f);
    EXPECT_EQ(rgba->m_red, 0.0f);
    EXPECT_EQ(rgba->m_green, 0.0f);
    EXPECT_EQ(rgba->m_blue, 0.0f);
    for (uint32_t id : {3002u, 3003u, 3005u})
        EXPECT_NE(FindRuntimeClassById(id), nullptr) << id;
}

TEST(Color, Neutrality)
{
    KVColor color;
    color.m_extra1 = 0.001f;
    color.m_extra2 = -0.001f;
    EXPECT_TRUE(color.IsNeutral());
    color.m_extra1 = 0.0011f;
    EXPECT_FALSE(color.IsNeutral());

    KVRGBAColor rgba;
    rgba.m_alpha = 0.0f;
    EXPECT_TRUE(rgba.IsNeutral());
    rgba.m_alpha = 1e-9f;
    EXPECT_FALSE(rgba.IsNeutral());
}

TEST(Color, StoredRGBAReadsVersionsThenComponents)
{
    KVRGBAColor rgba;
    rgba.m_blend = 0.5f;
    rgba.m_red = 0.25f;
    rgba.m_green = 0.75f;
    rgba.m_blue = 1.0f;
    rgba.m_alpha = 0.125f;
    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { rgba.Serialize(ar); });

    Bytes expected = kvtest::MakeBytes({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    for (float f : {0.5f, 0.25f, 0.75f, 1.0f, 0.125f})
        Append(expected, FloatBytes(f));
    EXPECT_EQ(stored, expected);

    KVRGBAColor loaded;
    kvtest::LoadBytes(stored, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_blend, 0.5f);
    EXPECT_EQ(loaded.m_green, 0.75f);
    EXPECT_EQ(loaded.m_alpha, 0.125f);

    std::unique_ptr<KVRGBAColor> clone(loaded.Clone());
    EXPECT_EQ(clone->m_blue, 1.0f);
    EXPECT_EQ(clone->GetRuntimeClass(), KV_RUNTIME_CLASS(KVRGBAColor));
}

TEST(Color, InnerVersionIsCheckedToo)
{
    // An RGB colour whose outer version is 1 but whose blend part carries version 2.
    Bytes stored = kvtest::MakeBytes({1, 0, 0, 0, 2, 0, 0, 0});
    for (int i = 0; i < 4; ++i)
        Append(stored, FloatBytes(0.0f));
    KVRGBColor color;
    EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(stored, [&](KVArchive& ar) { color.Serialize(ar); }); }),
              KVArchiveException::badSchema);
}
