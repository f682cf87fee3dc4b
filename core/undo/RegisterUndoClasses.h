// Enters the stored undoable classes in the class registry.
#pragma once

void RegisterUndoClasses();
