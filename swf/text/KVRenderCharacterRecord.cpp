// KVRenderCharacterRecord: initial state and the format reference.
#include "swf/text/KVRenderCharacterRecord.h"

#include "script/value/KVRenderActionObject.h"

void RetainTextFormat(KVRenderActionObject* format)
{
    if (format && format->IsHeap())
        format->AddRef();
}

void ReleaseTextFormat(KVRenderActionObject* format)
{
    if (format && format->IsHeap())
        format->Release();
}

KVRenderCharacterRecord::~KVRenderCharacterRecord()
{
    SetTextFormat(nullptr);
}

void KVRenderCharacterRecord::Reset()
{
    m_width = 0;
    m_advance = 0;
    m_code = 0;
    m_indexInLine = 0;
    m_lineIndex = 0;
    m_descent = 0;
    m_colorIndex = kNoColor;
    m_flags = 0;
    m_glyph = nullptr;
    m_size = 0;
    m_leading = 0;
    m_x = 0;
    m_shownX = 0;
    m_baseline = 0;
    m_top = 0;
    m_bottom = 0;
    m_textFormat = nullptr;
}

void KVRenderCharacterRecord::SetTextFormat(KVRenderActionObject* format)
{
    KVRenderActionObject* old = m_textFormat;
    RetainTextFormat(format);
    m_textFormat = format;
    ReleaseTextFormat(old);
}
