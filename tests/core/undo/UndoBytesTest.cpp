// Undo and redo restore the stored bytes of a small model, not only its visible state.
#include <gtest/gtest.h>

#include "core/undo/KVNamedUndoObjectList.h"
#include "core/undo/KVStringUndoList.h"
#include "core/undo/KVUndoMapStringToDWORD.h"
#include "tests/core/undo/UndoTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using kvtest::MakeShape;

// A model as a document keeps one: named shapes in name order, a text → number table and notes.
struct Model {
    KVRef<KVNamedUndoObjectList> shapes{new KVNamedUndoObjectList};
    KVRef<KVUndoMapStringToDWORD> table{new KVUndoMapStringToDWORD};
    KVRef<KVStringUndoList> notes{new KVStringUndoList};

    Model()
    {
        shapes->EnableUndo();
        table->EnableUndo();
        notes->EnableUndo();
    }

    kvtest::Bytes Store()
    {
        return kvtest::StoreBytes([&](KVArchive& ar) {
            ar.WriteObject(shapes.get());
            ar.WriteObject(table.get());
            ar.WriteObject(notes.get());
        });
    }
};

TEST(UndoBytes, UndoAndRedoRestoreTheStoredModel)
{
    kvtest::RegisterUndoTestClasses();
    kvtest::UndoDocument document;
    Model model;
    {
        KVUndoGroup group(u"Build");
        model.shapes->AddSorted(MakeShape(u"Beta", 2).get());
        model.shapes->AddSorted(MakeShape(u"Alpha", 1).get());
        model.table->SetAt(KVString(u"count"), 2);
        model.notes->AddTail(u"first");
    }
    const kvtest::Bytes before = model.Store();

    {
        KVUndoGroup group(u"Edit");
        auto* alpha = static_cast<kvtest::TestShape*>(model.shapes->GetHead());
        alpha->SetWidth(10);
        alpha->SetTitle(u"Title");
        alpha->SetName(u"Zeta");
        model.shapes->Resort(alpha);
        model.shapes->AddSorted(MakeShape(u"Gamma", 3).get());
        model.shapes->RemoveAt(model.shapes->FindByName(u"Beta"));
        model.table->SetAt(KVString(u"count"), 3);
        model.table->SetAt(KVString(u"extra"), 9);
        model.notes->InsertBefore(model.notes->GetHeadPosition(), u"zero");
        model.notes->RemoveTail();
    }
    const kvtest::Bytes after = model.Store();
    ASSERT_NE(before, after);

    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(model.Store(), before);
    ASSERT_TRUE(RedoLastAction());
    EXPECT_EQ(model.Store(), after);
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(model.Store(), before);

    // What was stored loads back into objects that store the same bytes.
    kvtest::LoadBytes(before, [&](KVArchive& ar) {
        std::unique_ptr<KVObject> shapes(ar.ReadObject());
        std::unique_ptr<KVObject> table(ar.ReadObject());
        std::unique_ptr<KVObject> notes(ar.ReadObject());
        ASSERT_NE(dynamic_cast<KVUndoObjectUndoList*>(shapes.get()), nullptr);
        const kvtest::Bytes again = kvtest::StoreBytes([&](KVArchive& out) {
            out.WriteObject(shapes.get());
            out.WriteObject(table.get());
            out.WriteObject(notes.get());
        });
        EXPECT_EQ(again, before);
    });
}

} // namespace
