// Fixtures of the undo tests: a bound document, a listener that records, and an undoable shape.
#pragma once

#include <functional>
#include <vector>

#include "core/undo/KVChangeObject.h"
#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"

namespace kvtest {

// A document bound to the undo manager, its change object serving as the application-wide list.
struct UndoDocument {
    KVUndoStack undoStack;
    KVUndoStack redoStack;
    uint32_t stampCounter = 0;
    KVChangeObject changes;

    UndoDocument();
    ~UndoDocument();
    UndoDocument(const UndoDocument&) = delete;
    UndoDocument& operator=(const UndoDocument&) = delete;
};

struct ChangeEvent {
    KVChangeObject* source;
    KVChangeCode code;
    KVChangeArg argument;
};

class RecordingListener : public KVChangeListener {
public:
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    std::vector<KVChangeCode> Codes() const;

    std::vector<ChangeEvent> events;
    std::function<void(const ChangeEvent&)> onChange;
};

inline constexpr KVChangeCode kShapeWidth = 8000;
inline constexpr KVChangeCode kShapeTitle = 8001;

// An undoable model object with a merged width, a title and a count of live instances.
class TestShape : public KVNamedUndoObject {
    KV_DECLARE_SERIAL(TestShape)
public:
    TestShape();
    explicit TestShape(const char16_t* name, uint32_t width = 0);
    ~TestShape() override;

    uint32_t GetWidth() const { return m_width; }
    void SetWidth(uint32_t width, bool merge = true);
    const KVString& GetTitle() const { return m_title; }
    void SetTitle(const char16_t* title);

    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

    static int s_alive;

private:
    uint32_t m_width = 0;
    KVString m_title;
};

// Registers the test shape and the library's undoable classes.
void RegisterUndoTestClasses();

// A new undo-enabled shape held by one reference.
KVRef<TestShape> MakeShape(const char16_t* name, uint32_t width = 0);

} // namespace kvtest
