// Installing the product's script extensions into a player's script runtime; the presentation
// player does this once, when it is constructed.
#pragma once

class KVActionRuntime;

// Array, Color, Date, Math, String and Sound receive the extension natives, and each one's
// "allocator" becomes the extension's, so that every such object scripts make is an extension object.
void InstallScriptExtensions(KVActionRuntime& runtime);

// Defines the global classes "__KVSound" (Sound with tweens) and "__KVMath" (Math with the easing
// natives).
void DefineExtensionClasses(KVActionRuntime& runtime);
