// The built-in classes the runtime installs on a new player.
#pragma once

class KVActionRuntime;
class KVRenderActionContext;
class KVRenderActionObject;

// Installs every built-in class in list order.
void InstallActionBuiltins(KVActionRuntime& runtime);

// One installer per built-in class.
void InstallObjectClass(KVActionRuntime& runtime);
void InstallFunctionClass(KVActionRuntime& runtime);
void InstallArrayClass(KVActionRuntime& runtime);
void InstallNumberClass(KVActionRuntime& runtime);
void InstallBooleanClass(KVActionRuntime& runtime);
void InstallBroadcasterClass(KVActionRuntime& runtime);
// ASBroadcaster's broadcastMessage, shared by the built-in event sources (Key, Mouse, Stage, Selection).
void AsBroadcasterBroadcastMessage(KVRenderActionContext& context, int argumentCount);
// What ASBroadcaster.initialize gives an object: an empty _listeners and the three methods.
void InitializeBroadcaster(KVActionRuntime& runtime, KVRenderActionObject& object);
void InstallGlobalFunctions(KVActionRuntime& runtime);
void InstallStringClass(KVActionRuntime& runtime);
void InstallMathClass(KVActionRuntime& runtime);
void InstallDateClass(KVActionRuntime& runtime);
void InstallColorClass(KVActionRuntime& runtime);
void InstallSystemClass(KVActionRuntime& runtime);
void InstallStageClass(KVActionRuntime& runtime);
void InstallSelectionClass(KVActionRuntime& runtime);
void InstallMouseClass(KVActionRuntime& runtime);
void InstallKeyClass(KVActionRuntime& runtime);
void InstallTextFormatClass(KVActionRuntime& runtime);
void InstallTextFieldClass(KVActionRuntime& runtime);
void InstallSoundClass(KVActionRuntime& runtime);
