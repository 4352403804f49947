// What every image reader of the site core shares: the largest picture it
// decodes, and the depth it hands a picture over in.
#pragma once

// Largest width or height of a source picture that is decoded (as for WBMP).
inline constexpr int ImageMaxSide = 16384;

// How a reader hands over its picture: in its own colours (grey for a
// JPEG), or reduced to black and white as saveWBMP reduces it, one bit per
// pixel, so that a large picture costs no more memory than its WBMP.
enum class ImageDepth { Full, BlackWhite };
