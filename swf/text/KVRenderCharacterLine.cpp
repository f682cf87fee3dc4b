// KVRenderCharacterLine: initial state, format reference and clean-up.
#include "swf/text/KVRenderCharacterLine.h"

KVRenderCharacterLine::~KVRenderCharacterLine()
{
    Reset();
    m_records.RemoveAll();
    m_ownRecords.RemoveAll();
}

void KVRenderCharacterLine::Reset()
{
    ReleaseTextFormat(m_format);
    m_format = nullptr;
    m_records.RemoveAll();
    m_alignCode = kAlignLeft;
    m_remainingWidth = 0;
    m_height = 0;
    m_lastOfParagraph = 0;
    m_breakSpaceCount = 0;
    m_width = 0;
    m_left = 0;
    m_right = 0;
    m_startX = 0;
    m_top = 0;
    m_bottom = 0;
}

void KVRenderCharacterLine::SetFormat(KVRenderActionObject* format)
{
    KVRenderActionObject* old = m_format;
    RetainTextFormat(format);
    m_format = format;
    ReleaseTextFormat(old);
}
