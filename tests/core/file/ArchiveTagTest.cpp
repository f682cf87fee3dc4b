// Object tags in the own format, SWF record headers, action records and unregistered class ids.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/core/file/ArchiveTestSupport.h"

using kvtest::Bytes;
using kvtest::Concat;
using kvtest::U16;
using kvtest::U32;

namespace {

constexpr uint32_t kLeafId = 0x7E000001;
constexpr uint32_t kBoxId = 0x7E000002;
constexpr uint32_t kUnknownId = 0x7E0000FF;
constexpr uint32_t kSwfLeafId = 1000;   // below 1024, usable as an SWF record code

// Stores a u32 and `m_padding` further bytes; reads only the u32 back.
class Leaf : public KVObject {
    KV_DECLARE_SERIAL(Leaf)
public:
    void Serialize(KVArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteDWord(m_value);
            for (uint32_t i = 0; i < m_padding; ++i)
                ar.WriteByte(0xEE);
        } else {
            m_value = ar.ReadDWord();
        }
    }
    uint32_t m_value = 0;
    uint32_t m_padding = 0;
};

// Holds children written as nested tags; records the unregistered tags it is handed.
class Box : public KVObject {
    KV_DECLARE_SERIAL(Box)
public:
    void Serialize(KVArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteDWord(static_cast<uint32_t>(m_children.size()));
            for (auto& child : m_children)
                ar.WriteObject(child.get());
        } else {
            uint32_t count = ar.ReadDWord();
            for (uint32_t i = 0; i < count; ++i)
                m_children.emplace_back(ar.ReadObject());
        }
    }
    void OnUnregisteredTag(KVArchive& ar, uint32_t classId, uint32_t length) override
    {
        m_unregistered.emplace_back(classId, length);
        // Reads part of the payload; the archive goes on after the tag all the same.
        m_firstByte = ar.ReadByte();
    }
    std::vector<std::unique_ptr<KVObject>> m_children;
    std::vector<std::pair<uint32_t, uint32_t>> m_unregistered;
    uint8_t m_firstByte = 0;
};

// An SWF record with a short header.
class SwfLeaf : public KVObject {
    KV_DECLARE_SERIAL(SwfLeaf)
public:
    void Serialize(KVArchive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteWord(m_value);
        else
            m_value = ar.ReadWord();
    }
    uint16_t m_value = 0;
};

class Handler : public KVObject {
public:
    void OnUnregisteredTag(KVArchive&, uint32_t classId, uint32_t length) override
    {
        m_seen.emplace_back(classId, length);
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_seen;
};

KV_IMPLEMENT_SERIAL(Leaf, KVObject, kLeafId, 0x80000001)
KV_IMPLEMENT_SERIAL(Box, KVObject, kBoxId, 0x80000001)
KV_IMPLEMENT_SERIAL(SwfLeaf, KVObject, kSwfLeafId, 0xC0000001)

class ArchiveTags : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterRuntimeClass(KV_RUNTIME_CLASS(Leaf));
        RegisterRuntimeClass(KV_RUNTIME_CLASS(Box));
        RegisterRuntimeClass(KV_RUNTIME_CLASS(SwfLeaf));
    }
};

Bytes Tag(uint32_t id, const Bytes& payload)
{
    return Concat({U32(id), U32(static_cast<uint32_t>(payload.size())), payload});
}

} // namespace

TEST_F(ArchiveTags, OwnFormatHeadersAreBackPatched)
{
    Leaf leaf;
    leaf.m_value = 5;
    auto box = std::make_unique<Box>();
    auto child = std::make_unique<Leaf>();
    child->m_value = 7;
    box->m_children.push_back(std::move(child));
    box->m_children.push_back(nullptr);

    const Bytes expected = Concat({
        Tag(kLeafId, U32(5)),
        Tag(kBoxId, Concat({U32(2), Tag(kLeafId, U32(7)), {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}})),
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
    });
    Bytes written = kvtest::StoreBytes([&](KVArchive& ar) {
        ar.WriteObject(&leaf);
        ar.WriteObject(box.get());
        ar.WriteObject(nullptr);
    });
    EXPECT_EQ(written, expected);

    size_t left = kvtest::LoadBytesUnread(expected, [](KVArchive& ar) {
        std::unique_ptr<KVObject> first(ar.ReadObject());
        ASSERT_TRUE(first && first->IsKindOf(KV_RUNTIME_CLASS(Leaf)));
        EXPECT_EQ(static_cast<Leaf*>(first.get())->m_value, 5u);
        std::unique_ptr<KVObject> second(ar.ReadObject());
        ASSERT_TRUE(second && second->IsKindOf(KV_RUNTIME_CLASS(Box)));
        auto* loaded = static_cast<Box*>(second.get());
        ASSERT_EQ(loaded->m_children.size(), 2u);
        EXPECT_EQ(static_cast<Leaf*>(loaded->m_children[0].get())->m_value, 7u);
        EXPECT_EQ(loaded->m_children[1], nullptr);
        EXPECT_EQ(ar.ReadObject(), nullptr);
        EXPECT_EQ(ar.GetCurrentTag(), nullptr);
    });
    EXPECT_EQ(left, 0u);
}

TEST_F(ArchiveTags, UnregisteredIdsGoToTheEnclosingObjectOrTheHandler)
{
    // Outermost unknown tag, then a box holding an unknown tag and a leaf, then a leaf.
    const Bytes bytes = Concat({
        Tag(kUnknownId, {9, 9, 9}),
        Tag(kBoxId, Concat({U32(2), Tag(kUnknownId, {0x42, 1, 2, 3}), Tag(kLeafId, U32(11))})),
        Tag(kLeafId, U32(12)),
    });
    Handler handler;
    kvtest::LoadBytesUnread(bytes, [&](KVArchive& ar) {
        EXPECT_EQ(ar.SetUnregisteredTagHandler(&handler), nullptr);
        EXPECT_EQ(ar.ReadObject(), nullptr);
        std::unique_ptr<KVObject> box(ar.ReadObject());
        ASSERT_TRUE(box);
        auto* loaded = static_cast<Box*>(box.get());
        EXPECT_EQ(loaded->m_unregistered, (std::vector<std::pair<uint32_t, uint32_t>>{{kUnknownId, 4}}));
        EXPECT_EQ(loaded->m_firstByte, 0x42);
        ASSERT_EQ(loaded->m_children.size(), 2u);
        EXPECT_EQ(loaded->m_children[0], nullptr);
        EXPECT_EQ(static_cast<Leaf*>(loaded->m_children[1].get())->m_value, 11u);
        std::unique_ptr<KVObject> leaf(ar.ReadObject());
        ASSERT_TRUE(leaf);
        EXPECT_EQ(static_cast<Leaf*>(leaf.get())->m_value, 12u);
    });
    EXPECT_EQ(handler.m_seen, (std::vector<std::pair<uint32_t, uint32_t>>{{kUnknownId, 3}}));
}

TEST_F(ArchiveTags, ASerializeThatReadsLessDoesNotDisturbTheNextObject)
{
    Leaf padded;
    padded.m_value = 1;
    padded.m_padding = 6000;   // more than the buffer: the reader seeks past it
    Leaf next;
    next.m_value = 2;
    Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) {
        ar.WriteObject(&padded);
        ar.WriteObject(&next);
    });
    kvtest::LoadBytesUnread(bytes, [](KVArchive& ar) {
        std::unique_ptr<KVObject> first(ar.ReadObject());
        std::unique_ptr<KVObject> second(ar.ReadObject());
        EXPECT_EQ(static_cast<Leaf*>(first.get())->m_value, 1u);
        EXPECT_EQ(static_cast<Leaf*>(second.get())->m_value, 2u);
    });
}

TEST_F(ArchiveTags, BytesLeftAndRestOfTag)
{
    const Bytes bytes = Concat({Tag(kUnknownId, {1, 2, 3, 4, 5}), {0x77}});
    kvtest::LoadBytesUnread(bytes, [](KVArchive& ar) {
        EXPECT_EQ(ar.GetTagBytesLeft(), 0u);
        ar.ReadTagHeader();
        EXPECT_EQ(ar.GetCurrentTag()->m_id, kUnknownId);
        EXPECT_EQ(ar.GetCurrentTag()->m_headerSize, 8u);
        EXPECT_EQ(ar.GetTagBytesLeft(), 5u);
        ar.ReadByte();
        EXPECT_EQ(ar.ReadRestOfTag(), (Bytes{2, 3, 4, 5}));
        EXPECT_EQ(ar.GetTagBytesLeft(), 0u);
        EXPECT_TRUE(ar.ReadRestOfTag().empty());
        // A C string cannot run past the end of its tag.
        EXPECT_EQ(kvtest::ArchiveCause([&] {
                      char text[8];
                      ar.ReadCString(text, sizeof text);
                  }),
                  KVArchiveException::endOfFile);
    });
}

TEST_F(ArchiveTags, CorruptTagLengthsGiveClearErrors)
{
    // A length of nearly 4 GB over a few bytes: skipping it leaves nothing to read, and reading
    // its rest fails without allocating the announced size.
    const Bytes bytes = Concat({Tag(kUnknownId, {}), {1, 2, 3}});
    Bytes corrupt = bytes;
    corrupt[4] = 0xF0;
    corrupt[5] = corrupt[6] = corrupt[7] = 0xFF;
    kvtest::LoadBytesUnread(corrupt, [](KVArchive& ar) {
        EXPECT_EQ(ar.ReadObject(), nullptr);
        EXPECT_EQ(kvtest::ArchiveCause([&] { ar.ReadObject(); }), KVArchiveException::endOfFile);
    });
    kvtest::LoadBytesUnread(corrupt, [](KVArchive& ar) {
        ar.ReadTagHeader();
        EXPECT_EQ(ar.GetTagBytesLeft(), 0xFFFFFFF0u);
        EXPECT_EQ(kvtest::ArchiveCause([&] { ar.ReadRestOfTag(); }), KVArchiveException::endOfFile);
    });
    // A tag header cut short.
    EXPECT_EQ(kvtest::ArchiveCause([] { kvtest::LoadBytesUnread({1, 0, 0, 0x7E, 4}, [](KVArchive& ar) { ar.ReadObject(); }); }),
              KVArchiveException::endOfFile);
}

TEST_F(ArchiveTags, SwfRecordHeaders)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(KVArchive&)> write;
        uint32_t id;
        uint32_t headerSize;
        uint32_t length;
    };
    const Case cases[] = {
        {"short header", {0x43, 0x02, 0xAA, 0xBB, 0xCC},
         [](KVArchive& ar) {
             ar.BeginTag(9, true);
             ar.WriteColor(0xAABBCC00);
             ar.EndTag();
         },
         9, 2, 3},
        {"long header", {0x3F, 0x03, 0x01, 0x00, 0x00, 0x00, 0x07},
         [](KVArchive& ar) {
             ar.BeginTag(12, false);
             ar.WriteByte(7);
             ar.EndTag();
         },
         12, 6, 1},
        {"end tag", {0x00, 0x00},
         [](KVArchive& ar) {
             ar.BeginTag(0, true);
             ar.EndTag();
         },
         0, 2, 0},
        {"registered short-header object", {0x02, 0xFA, 0x34, 0x12},
         [](KVArchive& ar) {
             SwfLeaf leaf;
             leaf.m_value = 0x1234;
             ar.WriteObject(&leaf);
         },
         kSwfLeafId, 2, 2},
        {"null object", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00},
         [](KVArchive& ar) { ar.WriteObject(nullptr); }, KVArchive::kNullTagId, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes written = kvtest::StoreBytes(
            [&](KVArchive& ar) {
                ar.SetAlpha(false);
                c.write(ar);
            },
            KVArchive::modeSWF);
        EXPECT_EQ(written, c.bytes);
        kvtest::LoadBytesUnread(
            c.bytes,
            [&](KVArchive& ar) {
                ar.ReadTagHeader();
                const KVTagStackItem* item = ar.GetCurrentTag();
                EXPECT_EQ(item->m_id, c.id);
                EXPECT_EQ(item->m_headerSize, c.headerSize);
                EXPECT_EQ(item->m_length, c.length);
                EXPECT_EQ(ar.GetTagBytesLeft(), c.length);
            },
            KVArchive::modeSWF);
    }
    kvtest::LoadBytesUnread(
        {0x02, 0xFA, 0x34, 0x12},
        [](KVArchive& ar) {
            std::unique_ptr<KVObject> leaf(ar.ReadObject());
            ASSERT_TRUE(leaf);
            EXPECT_EQ(static_cast<SwfLeaf*>(leaf.get())->m_value, 0x1234);
        },
        KVArchive::modeSWF);
}

TEST_F(ArchiveTags, SwfRecordsThatCannotBeFramedAreRefused)
{
    EXPECT_EQ(kvtest::ArchiveCause([] { kvtest::StoreBytes([](KVArchive& ar) { ar.BeginTag(1024, false); }, KVArchive::modeSWF); }),
              KVArchiveException::badTagCode);
    // 63 bytes do not fit the six length bits of a short header.
    EXPECT_EQ(kvtest::ArchiveCause([] {
                  kvtest::StoreBytes(
                      [](KVArchive& ar) {
                          ar.BeginTag(9, true);
                          Bytes payload(63);
                          ar.Write(payload.data(), payload.size());
                          ar.EndTag();
                      },
                      KVArchive::modeSWF);
              }),
              KVArchiveException::badTagCode);
}

TEST_F(ArchiveTags, ActionRecordsCarryTheirPayloadLength)
{
    // Stop; GetURL "a" "b"; a DefineFunction-like record around Push 1.0 and Play.
    const Bytes expected = Concat({
        {0x07},
        {0x83, 0x04, 0x00, 'a', 0, 'b', 0},
        {0x9B, 0x0F, 0x00, 'f', 0},
        {0x96, 0x09, 0x00, 0x06, 0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00},
        {0x06},
    });
    Bytes written = kvtest::StoreBytes(
        [](KVArchive& ar) {
            ar.BeginAction(0x07);
            ar.BeginAction(0x83);
            ar.WriteCString("a");
            ar.WriteCString("b");
            ar.EndAction();
            ar.BeginAction(0x9B);
            ar.WriteCString("f");
            ar.BeginAction(0x96);
            ar.WriteByte(6);
            ar.WriteDouble(1.0);
            ar.EndAction();
            ar.BeginAction(0x06);
            ar.EndAction();   // 0x06 opened no record: this closes the outer one
        },
        KVArchive::modeSWF);
    EXPECT_EQ(written, expected);
}
