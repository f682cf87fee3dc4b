// Documents: the modified flag and the save prompt, the template's list of documents.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"
#include "platform/ui/View.h"

namespace {

struct SavingDocument : kvp::Document {
    bool OnSaveDocument(const std::string& path) override
    {
        saved.push_back(path);
        return saveWorks;
    }
    std::vector<std::string> saved;
    bool saveWorks = true;
};

TEST(DocumentTest, TheSavePromptSavesDiscardsOrCancels)
{
    struct Case {
        int answer;
        bool saveWorks;
        bool expectedResult;
        size_t expectedSaves;
    };
    const Case cases[] = {
        {kvp::kIdYes, true, true, 1}, {kvp::kIdYes, false, false, 1}, {kvp::kIdNo, true, true, 0},
        {kvp::kIdCancel, true, false, 0},
    };
    for (const Case& c : cases) {
        SavingDocument document;
        document.SetPathName("/tmp/tour.kvos");
        document.SetModifiedFlag();
        document.saveWorks = c.saveWorks;
        std::string question;
        kvp::ModalAnswerer answer([&](QDialog& dialog) {
            question = dialog.findChild<QAbstractButton*>() ? "asked" : "";
            return c.answer;
        });
        EXPECT_EQ(document.SaveModified(), c.expectedResult) << c.answer;
        EXPECT_EQ(document.saved.size(), c.expectedSaves);
        EXPECT_EQ(question, "asked");
        EXPECT_EQ(document.IsModified(), !(c.answer == kvp::kIdYes && c.saveWorks));
    }
}

TEST(DocumentTest, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    SavingDocument document;
    kvp::ModalAnswerer answer([](QDialog&) { return kvp::kIdCancel; });
    EXPECT_TRUE(document.SaveModified());
    EXPECT_EQ(answer.GetCount(), 0);
    EXPECT_FALSE(document.DoFileSave());  // no path yet
}

TEST(DocumentTest, TheTemplateOpensFindsAndClosesDocumentsAndDetachesTheirViews)
{
    std::vector<kvp::View*> views;
    bool refuse = false;
    kvp::DocTemplate docTemplate(
        [&]() -> std::unique_ptr<kvp::Document> {
            struct Refusing : kvp::Document {
                explicit Refusing(bool refuse) : refuse(refuse) {}
                bool OnOpenDocument(const std::string& path) override
                {
                    return !refuse && kvp::Document::OnOpenDocument(path);
                }
                bool refuse;
            };
            return std::make_unique<Refusing>(refuse);
        },
        [&](kvp::Document& document) {
            views.push_back(new kvp::View(&document));
            return views.back();
        });
    kvp::Document* opened = docTemplate.OpenDocumentFile("/tmp/a.kvos");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetTitle(), "a.kvos");
    EXPECT_EQ(docTemplate.MatchDocument("/tmp/a.kvos"), opened);
    EXPECT_EQ(docTemplate.MatchDocument("/tmp/A.kvos"), nullptr);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->GetDocument(), opened);

    refuse = true;
    EXPECT_EQ(docTemplate.OpenDocumentFile("/tmp/b.kvos"), nullptr);
    EXPECT_EQ(docTemplate.GetDocuments().size(), 1u);

    docTemplate.CloseDocument(*opened);
    EXPECT_TRUE(docTemplate.GetDocuments().empty());
    EXPECT_EQ(views[0]->GetDocument(), nullptr);
    for (kvp::View* view : views)
        delete view;
}

} // namespace
