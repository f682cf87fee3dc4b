// The built-in classes the runtime installs on a new player.
#pragma once

class KVActionRuntime;

// Installs every built-in class in list order.
void InstallActionBuiltins(KVActionRuntime& runtime);

// One installer per built-in class.
void InstallObjectClass(KVActionRuntime& runtime);
void InstallFunctionClass(KVActionRuntime& runtime);
void InstallArrayClass(KVActionRuntime& runtime);
void InstallNumberClass(KVActionRuntime& runtime);
void InstallBooleanClass(KVActionRuntime& runtime);
void InstallBroadcasterClass(KVActionRuntime& runtime);
