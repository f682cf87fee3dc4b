// The converters' progress reports.
#include "media/import/KVConverterProgress.h"

bool KVConverterProgress::Report(double percent)
{
    m_progress = percent;
    const int whole = static_cast<int>(percent);
    if (whole == m_lastPercent)
        return true;
    m_lastPercent = whole;
    if (!m_proc || whole >= 100)
        return true;
    return m_proc(m_context, whole) != 0;
}

void KVConverterProgress::Finish()
{
    if (m_proc)
        m_proc(m_context, 100);
}
