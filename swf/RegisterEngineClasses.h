// Registration of the movie engine's stored classes.
#pragma once

// Enters every stored class of the movie engine in the class registry. Idempotent.
void RegisterEngineClasses();

// Each area of the engine registers its own classes.
void RegisterSWFModelClasses();
void RegisterTagClasses();
void RegisterBitmapClasses();
void RegisterShapeClasses();
