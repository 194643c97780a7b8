#include "win/printing/metafile.h"

TMetafile::~TMetafile() { Clear(); }

void TMetafile::Clear() {
  if (FHandle) DeleteEnhMetaFile(FHandle);
  FHandle = nullptr;
}

void TMetafile::Adopt(HENHMETAFILE H) {
  Clear();
  FHandle = H;
}

void TMetafile::StretchDraw(TCanvas* Canvas, const TRect& R) const {
  if (!FHandle || !Canvas) return;
  HDC dc = Canvas->RequiredState(TCanvas::csHandleValid);
  if (!dc) return;
  const RECT rc{R.Left, R.Top, R.Right, R.Bottom};
  PlayEnhMetaFile(dc, FHandle, &rc);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* Metafile, HDC Reference) : FMetafile(Metafile) {
  HDC screen = Reference ? nullptr : GetDC(nullptr);
  HDC ref = Reference ? Reference : screen;
  // The frame is given in 0.01 mm; derive it from the reference's own resolution so that it spans
  // exactly Width x Height of its pixels, whatever that resolution is.
  const int hsize = GetDeviceCaps(ref, HORZSIZE), hres = GetDeviceCaps(ref, HORZRES);
  const int vsize = GetDeviceCaps(ref, VERTSIZE), vres = GetDeviceCaps(ref, VERTRES);
  RECT frame{0, 0, 0, 0};
  if (hres > 0 && vres > 0) {
    frame.right = static_cast<LONG>(static_cast<long long>(Metafile->Width()) * hsize * 100 / hres);
    frame.bottom = static_cast<LONG>(static_cast<long long>(Metafile->Height()) * vsize * 100 / vres);
  }
  FRecorder = CreateEnhMetaFileW(ref, nullptr, &frame, nullptr);
  if (screen) ::ReleaseDC(nullptr, screen);
  SetHandle(FRecorder);
}

TMetafileCanvas::~TMetafileCanvas() {
  SetHandle(nullptr);
  if (FRecorder) FMetafile->Adopt(CloseEnhMetaFile(FRecorder));
}
