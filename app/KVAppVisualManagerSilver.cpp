// The silver palette.
#include "app/KVAppVisualManagerSilver.h"

#include "app/KVAppGradients.h"

KVAppVisualManagerSilver::KVAppVisualManagerSilver()
{
    m_palette.paneAccents = {0x42ACFF, 0x503018, 0x64D3FF};
    m_palette.progress = {0x69BDFF, 0x42ACFF, 0x3C8CFB, 0x64D3FF};
}

uint32_t KVAppVisualManagerSilver::GetFaceColor() const
{
    return RefFromColor(InactiveCaptionColor());
}
