// Block transform and quantisation of the Sorenson Spark encoder: the forward 8x8 DCT, the
// H.263 quantiser and its inverse, and the zigzag scan.
#pragma once

#include <cstdint>

// Scan position -> raster index (row * 8 + column) of an 8x8 block.
extern const uint8_t kH263ZigZag[64];

// Largest level magnitude the stream's escape codes carry.
inline constexpr int kSorensonMaxLevel = 1023;

// Orthonormal two-dimensional DCT-II of 64 samples in raster order (rows, then columns), each
// coefficient rounded to the nearest integer (ties to even) and stored at its scan position.
void SorensonForwardDCT(const int samples[64], int scanned[64]);

// Quantises scanned coefficients into levels (scan order). Intra blocks keep their DC as the
// 8-bit DC level 1..254.
void SorensonQuantize(const int scanned[64], int quantizer, bool intra, int levels[64]);

// Levels in scan order -> dequantised coefficients in raster order.
void SorensonDequantize(const int levels[64], int quantizer, bool intra, int16_t coefficients[64]);
