// KVExportStrings::Format: a string-table text with its one argument.
#include "document/export/KVExportStrings.h"

KVString KVExportStrings::Format(uint32_t id, const KVString& argument)
{
    KVString format;
    format.LoadString(id);
    KVString text;
    text.Format(format.GetString(), argument.GetString());
    return text;
}
