// Content containers of an actor on the stage: selecting one fills its tools, its link is set in
// one named step, and the clear commands follow what the container holds.
#include <gtest/gtest.h>

#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageContainerTest : public StageTest {
protected:
    // A container data of the title's action, of the given kind flags.
    KVActionData* AddContainer(const char16_t* name, uint32_t flags)
    {
        KVUndoSuppressor quiet;
        KVPresentationPointAction* action =
            Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddActor"));
        EXPECT_NE(action, nullptr);
        auto* data = new KVActionData;
        data->EnableUndo();
        data->KVNamedUndoObject::SetName(name);
        data->SetFlags(flags);
        action->AddActionData(data);
        m_action = action;
        return data;
    }
    KVPresentationPointAction* m_action = nullptr;
};

TEST_F(StageContainerTest, LinkContainerTakesItsLinkAndClears)
{
    KVActionData* link = AddContainer(u"mLink", KVActionData::kLinkOption);
    View().SelectContainer(m_action, u"mLink", link, true);
    EXPECT_EQ(View().GetSelectedContainerData(), link);
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kContainerTools);
    EXPECT_FALSE(View().OnUpdateClearContainerLink()) << "contents from the design cannot be cleared";

    View().OnContainerURL(KVString(u"https://example.org/tour"));
    EXPECT_EQ(link->GetContainerURL().ToUtf8(), "https://example.org/tour");
    EXPECT_EQ(UndoNames().front(), "Change container URL.");
    EXPECT_TRUE(View().OnUpdateClearContainerLink());
    EXPECT_FALSE(View().OnUpdateClearContainerSound()) << "not a sound container";

    View().OnClearContainerLink();
    EXPECT_TRUE(link->GetContainerURL().IsEmpty());
    EXPECT_EQ(UndoNames().front(), "Clear Container Link Contents");
    EXPECT_EQ(View().GetSelectedContainerData(), nullptr) << "clearing leaves no container selected";
    m_document->OnEditUndo();
    EXPECT_EQ(link->GetContainerURL().ToUtf8(), "https://example.org/tour");
}

TEST_F(StageContainerTest, SoundContainerIgnoresLinksAndShowsSoundTools)
{
    KVActionData* sound = AddContainer(u"mSound", KVActionData::kSoundOption);
    View().SelectContainer(m_action, u"mSound", sound, true);
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kSoundTools);
    KVActionData* selected = nullptr;
    ASSERT_TRUE(View().GetSelectedSoundData(selected));
    EXPECT_EQ(selected, sound);
    View().OnContainerURL(KVString(u"https://example.org/"));
    EXPECT_TRUE(sound->GetContainerURL().IsEmpty());
    EXPECT_TRUE(UndoNames().empty());

    View().OnInitialSoundVolume(30, false);
    EXPECT_EQ(sound->GetSoundVolume(), 30);
    ASSERT_TRUE(View().OnUpdateClearContainerSound());
    View().OnClearContainerSound();
    EXPECT_EQ(sound->GetSoundVolume(), 100);
    EXPECT_EQ(UndoNames().front(), "Clear Container Sound Contents");
    EXPECT_EQ(View().GetSelectedContainerData(), nullptr);
}

} // namespace
} // namespace kvtest
