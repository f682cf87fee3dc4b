// Registration of the model's stored classes: the presentation model and the theme asset model.
#pragma once

// Enters every stored class of the model library in the class registry. Idempotent.
void RegisterModelClasses();

// Each area of the model registers its own classes.
void RegisterPresentationClasses();
void RegisterAssetClasses();
