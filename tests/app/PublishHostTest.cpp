// The windows' side of the publish commands: the prompt's filter and extension, the error message.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/KVAppMessageBox.h"
#include "document/model/KVPresentationDocument.h"
#include "document/publish/ui/KVAppPublishHost.h"
#include "platform/ui/ModalRunner.h"

namespace {

TEST(PublishHostTest, DocumentTypesGiveTheFilterAndExtensionOfTheirPrompt)
{
    const struct {
        uint32_t id;
        const char* filter;
        const char* extension;
    } cases[] = {
        {139, "Ostrand Document (*.pdf)", ".pdf"},
        {140, "Ostrand Snapshot (*.png)", ".png"},
        {141, "Ostrand Viewer Files (*.kvov)", ".kvov"},
        {142, "Ostrand Projector Files (*.exe)", ".exe"},
        {143, "Adobe Flash Player Files (*.swf)", ".swf"},
    };
    for (const auto& c : cases) {
        KVString type;
        ASSERT_TRUE(type.LoadString(c.id)) << c.id;
        KVString filter;
        KVString extension;
        KVAppPublishHost::ParseDocumentType(type, filter, extension);
        EXPECT_EQ(filter.ToUtf8(), c.filter);
        EXPECT_EQ(extension.ToUtf8(), c.extension);
    }
}

TEST(PublishHostTest, AFailureIsAnErrorMessageWithItsText)
{
    KVPresentationDocument document;
    KVAppPublishHost host(document, nullptr);
    std::string caption;
    std::string text;
    kvp::ModalAnswerer answer([&](QDialog& dialog) {
        auto& box = static_cast<KVAppMessageBox&>(dialog);
        caption = box.windowTitle().toStdString();
        text = box.GetTextControl()->toPlainText().toStdString();
        box.GetButton(1)->click();
        return 0;
    });
    host.ShowPublishError(u"The movie could not be written.");
    EXPECT_EQ(answer.GetCount(), 1);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text.substr(0, text.find_last_not_of('\n') + 1), "The movie could not be written.");
}

} // namespace
