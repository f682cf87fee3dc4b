// Enters the stored collection classes in the class registry.
#pragma once

void RegisterCollectionClasses();
