// The one list of the built-in classes, in the order they are installed.
#include "script/builtins/KVActionBuiltins.h"

namespace {

using Installer = void (*)(KVActionRuntime&);

constexpr Installer kBuiltins[] = {
    InstallObjectClass, // first: every other prototype inherits Object.prototype
    InstallFunctionClass,
    InstallArrayClass,
    InstallNumberClass,
    InstallBooleanClass,
    InstallBroadcasterClass,
    InstallGlobalFunctions,
    InstallStringClass,
    InstallMathClass,
    InstallDateClass,
    InstallColorClass,
    InstallSystemClass,
    InstallStageClass,
    InstallSelectionClass,
    InstallMouseClass,
    InstallKeyClass,
    InstallTextFormatClass,
    InstallTextFieldClass,
    InstallSoundClass,
};

} // namespace

void InstallActionBuiltins(KVActionRuntime& runtime)
{
    for (Installer install : kBuiltins)
        install(runtime);
}
