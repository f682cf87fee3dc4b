// Span kernels that compose premultiplied B, G, R, A pixels: the blend modes, the layer
// operations of the bitmap filters, and two small helpers kept with them.
#pragma once

#include <cstdint>

#include "core/pixels/KVSpanPixel.h"

// Blend modes: the destination span is written.
void BlendSpanNormal(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendPixelNormal(const KVSpanPixel* source, KVSpanPixel* destination);
void BlendSpanLayer(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanMultiply(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanScreen(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanLighten(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanDarken(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanDifference(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanAdd(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanSubtract(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanInvert(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanAlpha(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanOverlay(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void BlendSpanHardLight(const KVSpanPixel* source, KVSpanPixel* destination, int count);

// Layer kernels: the first span is written unless the comment says otherwise.
// The second span is put behind the first.
void CompositeSpanUnder(KVSpanPixel* first, const KVSpanPixel* second, int count);
void CompositeSpanAtop(KVSpanPixel* first, const KVSpanPixel* second, int count);
void KnockOutSpan(KVSpanPixel* first, const KVSpanPixel* second, int count);
void CopySpanInside(KVSpanPixel* first, const KVSpanPixel* second, int count);
void EraseSpanByAlpha(KVSpanPixel* first, const KVSpanPixel* second, int count);
// These two write the destination.
void CompositeSpanDestAtop(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void CompositeSpanXor(const KVSpanPixel* source, KVSpanPixel* destination, int count);
void CompositeSpanAlphaDifference(KVSpanPixel* first, const KVSpanPixel* second, int count);
void PremultiplySpan(KVSpanPixel* span, int count);
// factor: signed 8.8 (256 = 1.0); results clamped to 0..255.
void ScaleSpanClamped(KVSpanPixel* span, int16_t factor, int count);
void ScaleSpanPerLaneClamped(KVSpanPixel* span, const int16_t* factors, int count);

// 0xAABBCCDD gives 0xDDCCBBAA.
uint32_t ReverseBytes32(uint32_t value);
// The process-wide pseudo-random source (seed starts at 1): 31 bits per call.
uint32_t NextRandom31();
