// The stage's clipboard records: their stored bytes, the bounded reader's refusal of damaged and
// foreign records, text Copy and Paste between fields, and an actor copied and pasted on a tour.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/textfield/KVTextFieldRecords.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVStageClipboard.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/model/KVPresentationPoint.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/editor/UndoWalk.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {
namespace {

using C = KVStageClipboard;
using P = KVRenderActionTextFormat::Property;

// A record of "ab" with one run and no format values.
KVRenderActionTextFormatBlockList SmallList()
{
    KVRenderActionTextFormatBlockList list;
    list.m_text = KVString(u"ab");
    list.m_background = 1;
    list.m_backgroundColor = 0x112233FF;
    KVRenderActionTextFormatBlock* run = list.AddTail();
    run->m_begin = 0;
    run->m_end = 2;
    return list;
}

TEST(StageClipboardRecordTest, TextBlockRecordBytes)
{
    KVRenderActionTextFormatBlockList list = SmallList();
    const kvp::Bytes bytes = C::StoreTextBlock(list);
    // The list's own fields, then the run's header; the run's format follows as the script stores it.
    const Bytes head = MakeBytes({1, 0, 0, 0,                     // version
                                  0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b', 0,  // text
                                  1, 0xFF, 0x33, 0x22, 0x11,      // background
                                  0, 0xFF, 0, 0, 0,               // border
                                  1, 0,                           // one run
                                  1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    const Bytes format = StoreBytes([&](KVArchive& ar) { list.GetRuns().front().GetFormat().Serialize(ar); });
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(head.size()), bytes.end()), format);

    KVRenderActionTextFormatBlockList read;
    ASSERT_TRUE(C::LoadTextBlock(bytes, read));
    EXPECT_EQ(read.m_text, KVString(u"ab"));
    EXPECT_EQ(read.m_backgroundColor, 0x112233FFu);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetRuns().front().m_end, 2);
}

TEST(StageClipboardRecordTest, DamagedAndForeignRecordsReadAsNothing)
{
    KVRenderActionTextFormatBlockList list = SmallList();
    const kvp::Bytes good = C::StoreTextBlock(list);
    std::vector<kvp::Bytes> bad;
    bad.push_back({});
    for (size_t cut : {1u, 5u, 13u, 24u})
        bad.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    kvp::Bytes version = good;
    version[0] = 2;
    bad.push_back(version);
    kvp::Bytes trailing = good;
    trailing.push_back(0);
    bad.push_back(trailing);
    kvp::Bytes outside = good;  // the run ends past the text
    outside[30] = 9;
    bad.push_back(outside);
    // An actor record offered as text runs, and a huge count.
    kvp::Bytes count = good;
    count[22] = 0xFF;
    count[23] = 0xFF;
    bad.push_back(count);
    for (size_t i = 0; i < bad.size(); ++i) {
        KVRenderActionTextFormatBlockList read = SmallList();
        read.m_text = KVString(u"kept");
        EXPECT_FALSE(C::LoadTextBlock(bad[i], read)) << i;
        EXPECT_EQ(read.m_text, KVString(u"kept")) << i;
    }
    EXPECT_FALSE(C::LoadElementLifetime(good).has_value());
    EXPECT_EQ(C::SingleCarriageReturns(KVString(u"a\r\nb\rc\n\r\nd\n")), KVString(u"a\rb\rc\r\rd\r"));
}

class StageTextClipboardTest : public TextFieldTest {};

TEST_F(StageTextClipboardTest, CopiedRunsKeepTheirFormatsAndPlainTextGoesAlong)
{
    KVRenderActionTextField& from = Make("from", 300, 40);
    SetText(from, "plain BOLD red");
    KVRef<KVRenderActionTextFormat> format = kvtextfield::NewFormat(from.GetOwner(), nullptr);
    format->Set(P::kBold, KVRenderActionObject(true));
    format->Set(P::kSize, KVRenderActionObject(30));
    from.SetTextFormat(format.get(), 6, 10);
    KVRef<KVRenderActionTextFormat> red = kvtextfield::NewFormat(from.GetOwner(), nullptr);
    red->Set(P::kColor, KVRenderActionObject(0xFF0000));
    from.SetTextFormat(red.get(), 11, 14);
    from.SetSelection(6, 14);
    ASSERT_TRUE(C::CopyTextSelection(from));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QString("BOLD red"));
    EXPECT_TRUE(C::CanPasteText());

    KVRenderActionTextField& to = Make("to", 300, 40, 0, 50, 2);
    SetText(to, "xy");
    to.SetSelection(1, 1);
    ASSERT_TRUE(C::PasteIntoField(to));
    EXPECT_EQ(Get(to, KVRenderActionTextField::kText).GetStringPayload().ToUtf8(), KVString(u"xBOLD redy").ToUtf8());
    auto at = [&](int32_t i, P property) {
        KVActionRef f = to.GetTextFormat(i, i + 1);
        return static_cast<KVRenderActionTextFormat*>(f.get())->Get(property).Dereference()->ToNumber(8);
    };
    EXPECT_EQ(at(1, P::kSize), 30);
    EXPECT_EQ(at(1, P::kBold), 1);
    EXPECT_EQ(at(7, P::kColor), 0xFF0000);
    EXPECT_EQ(at(7, P::kBold), 0);
    EXPECT_EQ(at(0, P::kSize), 12);

    // Plain text from another program: a Windows line end makes one break (read back as "\r",
    // as the player gives paragraph ends).
    QGuiApplication::clipboard()->setText(QString("one\r\ntwo"));
    to.SetSelection(0, 0);
    ASSERT_TRUE(C::PasteIntoField(to));
    EXPECT_EQ(Get(to, KVRenderActionTextField::kText).GetStringPayload().ToUtf8(), KVString(u"one\rtwoxBOLD redy").ToUtf8());
    // Copied out again, the break is a line feed for other programs.
    to.SetSelection(0, 7);
    ASSERT_TRUE(C::CopyTextSelection(to));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QString("one\ntwo"));
    // A Unix line end makes one break too.
    QGuiApplication::clipboard()->setText(QString("A\nB"));
    to.SetSelection(0, 7);
    ASSERT_TRUE(C::PasteIntoField(to));
    EXPECT_EQ(Get(to, KVRenderActionTextField::kText).GetStringPayload().ToUtf8(), KVString(u"A\rBxBOLD redy").ToUtf8());

    // A damaged record pastes nothing and leaves the field alone.
    auto mime = std::make_unique<QMimeData>();
    kvp::SetFormatData(*mime, C::kTextBlockFormat, kvp::Bytes{1, 0, 0, 0, 0xFF});
    QGuiApplication::clipboard()->setMimeData(mime.release());
    EXPECT_FALSE(C::PasteIntoField(to));
    EXPECT_EQ(Get(to, KVRenderActionTextField::kText).GetStringPayload().ToUtf8(), KVString(u"A\rBxBOLD redy").ToUtf8());
}

class StageActorClipboardTest : public StageTest {};

TEST_F(StageActorClipboardTest, ActorRecordAndPasteOnTheSameThemeOnly)
{
    const KVUniqueID themeId = m_document->GetTheme()->GetThemeID();
    ASSERT_TRUE(C::CopyActor(themeId, Tour(), m_title));
    ASSERT_TRUE(C::CanPasteActor());
    std::optional<kvp::Bytes> bytes =
        kvp::GetFormatData(*QGuiApplication::clipboard()->mimeData(), C::kElementLifetimeFormat);
    ASSERT_TRUE(bytes);
    // The theme id as the id stores it, then the design element's linkage name.
    const Bytes id = StoreBytes([&](KVArchive& ar) { KVUniqueID(themeId).Serialize(ar); });
    ASSERT_EQ(id.size(), 28u);
    EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 28), id);
    std::optional<C::ElementLifetime> record = C::LoadElementLifetime(*bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->designElementName, Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false)->GetActorName());
    ASSERT_NE(record->chain, nullptr);
    // Damaged copies of the record read as nothing.
    for (size_t cut : {size_t(10), size_t(40), bytes->size() - 1}) {
        const kvp::Bytes part(bytes->begin(), bytes->begin() + static_cast<long>(cut));
        EXPECT_FALSE(C::LoadElementLifetime(part).has_value()) << cut;
    }

    // Another theme's actor is refused without a change.
    KVOAssetTheme& theme = *m_document->GetTheme();
    const size_t undoBefore = UndoNames().size();
    {
        auto foreign = std::make_unique<QMimeData>();
        kvp::SetFormatData(*foreign, C::kElementLifetimeFormat,
                           C::StoreElementLifetime(KVUniqueID(), record->designElementName, Tour(), m_title));
        QGuiApplication::clipboard()->setMimeData(foreign.release());
        EXPECT_EQ(C::PasteActor(theme, Tour()), C::PasteResult::kOtherTheme);
        EXPECT_EQ(UndoNames().size(), undoBefore);
    }
    ASSERT_TRUE(C::CopyActor(themeId, Tour(), m_title));
    EXPECT_EQ(C::PasteActor(theme, Tour()), C::PasteResult::kPasted);
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Paste Actor: " + record->designElementName.ToUtf8());

    // The pasted actor is the theme's actor as the copied one is: its design element, name and
    // duration come with it.
    auto* original =
        dynamic_cast<KVOPresentationPointAction*>(Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false));
    ASSERT_NE(original, nullptr);
    KVOPresentationPointAction* pasted = nullptr;
    KVPresentationPointActionList* actions = Tour().GetCurrentPoint()->GetActionList();
    for (KVPOSITION pos = actions->GetHeadPosition(); pos;) {
        auto* action = dynamic_cast<KVOPresentationPointAction*>(actions->GetNextAction(pos));
        if (action && action->GetActorInstanceID() != m_title && action->GetActorInstanceID() != m_picture &&
            action->GetSequenceActionName() == u"KVAddActor")
            pasted = action;
    }
    ASSERT_NE(pasted, nullptr) << TourStateText(Tour());
    EXPECT_EQ(pasted->GetDesignElement(), original->GetDesignElement());
    EXPECT_EQ(pasted->GetActorName().ToUtf8(), record->designElementName.ToUtf8());
    EXPECT_EQ(pasted->GetDuration(), original->GetDuration());
}

TEST_F(StageActorClipboardTest, CutAndPasteThroughTheView)
{
    View().SelectActorByInstanceID(m_title, false, true);
    ASSERT_TRUE(View().CanCopy());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(View().CanPaste());
    View().OnCut();
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front().rfind("Cut Actor: ", 0), 0u) << UndoNames().front();
    EXPECT_EQ(Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false), nullptr);
    ASSERT_TRUE(View().CanPaste());
    const size_t before = UndoNames().size();
    View().OnPaste();
    ASSERT_EQ(UndoNames().size(), before + 1);
    // The newest group comes first.
    EXPECT_EQ(UndoNames().front().rfind("Paste Actor: ", 0), 0u) << UndoNames().front();
}

TEST_F(StageActorClipboardTest, AForeignClassInTheRecordIsNotCreated)
{
    // A theme id and name followed by a tagged object of a class the record never holds.
    const KVUniqueID themeId = m_document->GetTheme()->GetThemeID();
    const Bytes bytes = StoreBytes([&](KVArchive& ar) {
        KVUniqueID(themeId).Serialize(ar);
        ar.WriteString(KVString(u"SampleTitle"));
        ar.WriteDWord(1);
        ar.WriteDWord(1);
        ar.WriteCount(1);
        KVUniqueID stray;
        ar.WriteObject(&stray);
    });
    EXPECT_FALSE(C::LoadElementLifetime(bytes).has_value());
}

} // namespace
} // namespace kvtest
