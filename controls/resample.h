#pragma once
// Scaling of bitmaps at 24 bits per pixel: block-average reduction into a smaller target (the
// tray icon is made this way) and bilinear scaling in place (the zoomable image).
class TBitmap;

// Sets both bitmaps to 24 bits per pixel and fills Target, at its current size, from Source.
void ResizeBitmap(TBitmap* Source, TBitmap* Target);
// Scales Bitmap to NewWidth x NewHeight; it ends at that size and 24 bits per pixel.
void ResizeBilinear(TBitmap* Bitmap, int NewWidth, int NewHeight);
