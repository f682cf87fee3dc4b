// Fixtures of the undo tests.
#include "tests/core/undo/UndoTestSupport.h"

#include "core/file/KVArchive.h"
#include "core/undo/RegisterUndoClasses.h"

namespace kvtest {

UndoDocument::UndoDocument()
{
    BindUndoDocument(&undoStack, &redoStack, &stampCounter);
    SetApplicationListenerList(&changes.GetListenerList());
}

UndoDocument::~UndoDocument()
{
    ClearApplicationListenerList(&changes.GetListenerList());
    BindUndoDocument(nullptr, nullptr, nullptr);
}

void RecordingListener::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    ChangeEvent event{source, code, argument};
    events.push_back(event);
    if (onChange)
        onChange(event);
}

std::vector<KVChangeCode> RecordingListener::Codes() const
{
    std::vector<KVChangeCode> codes;
    for (const ChangeEvent& event : events)
        codes.push_back(event.code);
    return codes;
}

KV_IMPLEMENT_SERIAL(TestShape, KVNamedUndoObject, 0x7F00F001, kKVSchemaVersionable | 1)

int TestShape::s_alive = 0;

TestShape::TestShape() { ++s_alive; }

TestShape::TestShape(const char16_t* name, uint32_t width) : m_width(width)
{
    ++s_alive;
    SetName(name);
}

TestShape::~TestShape() { --s_alive; }

void TestShape::SetWidth(uint32_t width, bool merge)
{
    if (width == m_width)
        return;
    RecordDWordChange(m_width, kShapeWidth, u"Resize", merge);
    m_width = width;
    NotifyChange(kShapeWidth, width);
}

void TestShape::SetTitle(const char16_t* title)
{
    if (m_title == title)
        return;
    RecordStringChange(m_title, kShapeTitle, u"Retitle");
    m_title = title;
    NotifyChange(kShapeTitle, 0);
}

void TestShape::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kShapeWidth:
        SetWidth(record.GetDWord());
        break;
    case kShapeTitle:
        SetTitle(KVString(record.GetText()));
        break;
    default:
        KVNamedUndoObject::ApplyUndo(record);
        break;
    }
}

void TestShape::Serialize(KVArchive& ar)
{
    KVNamedUndoObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(m_width);
        ar.WriteString(m_title);
    } else {
        m_width = ar.ReadDWord();
        m_title = ar.ReadString();
    }
}

void RegisterUndoTestClasses()
{
    RegisterUndoClasses();
    RegisterRuntimeClass(KV_RUNTIME_CLASS(TestShape));
}

KVRef<TestShape> MakeShape(const char16_t* name, uint32_t width)
{
    auto* shape = new TestShape(name, width);
    shape->EnableUndo();
    return KVRef<TestShape>(shape);
}

} // namespace kvtest
