// A document bound to the undo manager for the model tests.
#pragma once

#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"

namespace kvtest {

struct ModelUndoDocument {
    KVUndoStack undoStack;
    KVUndoStack redoStack;
    uint32_t stampCounter = 0;

    ModelUndoDocument() { BindUndoDocument(&undoStack, &redoStack, &stampCounter); }
    ~ModelUndoDocument() { BindUndoDocument(nullptr, nullptr, nullptr); }
    ModelUndoDocument(const ModelUndoDocument&) = delete;
    ModelUndoDocument& operator=(const ModelUndoDocument&) = delete;
};

} // namespace kvtest
