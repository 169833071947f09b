#include "media/picture_loader_win.h"

#include <ole2.h>
#include <olectl.h>

#include <cstdint>
#include <cstring>
#include <span>

#include "appearance/picture_fit.h"
#include "media/picture_header.h"
#include "win/resource_bytes.h"
#include "win/scoped_handles.h"

namespace mirvo {

namespace {

// One balanced COM initialisation per decode; it nests when the media
// layouts already hold one on this thread.
class ComScope {
 public:
  ComScope() { CoInitialize(nullptr); }
  ~ComScope() { CoUninitialize(); }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
};

// The decoded picture's own bitmap belongs to the IPicture: copy it out
// before the picture is released.
HBITMAP copyPictureBitmap(IPicture* picture) {
  OLE_HANDLE handle = 0;
  if (FAILED(picture->get_Handle(&handle)) || handle == 0) return nullptr;
  return static_cast<HBITMAP>(
      CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace

FittedSize bitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {};
  return {info.bmWidth, info.bmHeight};
}

HBITMAP decodePicture(const void* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0 || length > 0x7FFFFFFF) return nullptr;
  ComScope com;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, length);
  if (block == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(block), bytes, length);  // a fixed block is its own pointer
  ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.put())) || !stream) {
    GlobalFree(block);
    return nullptr;
  }
  // From here on the stream owns the block.
  ComPtr<IPicture> picture;
  const HRESULT loaded = OleLoadPicture(stream.get(), static_cast<LONG>(length), FALSE, IID_IPicture,
                                        picture.putVoid());
  if (FAILED(loaded) || !picture) return nullptr;
  short kind = PICTYPE_NONE;
  // An icon or metafile has no bitmap to copy.
  if (FAILED(picture->get_Type(&kind)) || kind != PICTYPE_BITMAP) return nullptr;
  return copyPictureBitmap(picture.get());
}

HBITMAP fitBitmapToBox(HBITMAP source, int boxWidth, int boxHeight) {
  BITMAP info{};
  if (source == nullptr || GetObjectA(source, sizeof info, &info) == 0) return nullptr;
  const FittedSize fitted = fitPictureSize(info.bmWidth, info.bmHeight, boxWidth, boxHeight);
  if (fitted.width <= 0 || fitted.height <= 0) return nullptr;

  const WindowDc screen(nullptr);
  const MemoryDc sourceDc(CreateCompatibleDC(screen.get()));
  const MemoryDc targetDc(CreateCompatibleDC(screen.get()));
  ScopedBitmap result(CreateCompatibleBitmap(screen.get(), fitted.width, fitted.height));
  if (!sourceDc || !targetDc || !result) return nullptr;
  {
    const SelectedObject sourceSelected(sourceDc.get(), source);
    const SelectedObject targetSelected(targetDc.get(), result.get());
    SetStretchBltMode(targetDc.get(), HALFTONE);
    // HALFTONE wants the brush origin reset after the mode is set.
    SetBrushOrgEx(targetDc.get(), 0, 0, nullptr);
    StretchBlt(targetDc.get(), 0, 0, fitted.width, fitted.height, sourceDc.get(), 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
  }  // both deselected before the DCs go and the result is handed out
  return result.release();
}

PictureProbe probeFittedPicture(HMODULE module, int resourceId, const char* resourceType, int boxWidth,
                                int boxHeight) {
  const ResourceBytes picture = findResourceBytes(module, resourceId, resourceType);
  if (picture.state != ResourceBytes::State::Loaded) return {};
  if (const auto size = readPictureSize(picture.bytes)) {
    return {PictureProbe::State::Known, fitPictureSize(size->width, size->height, boxWidth, boxHeight)};
  }
  return {PictureProbe::State::Unknown, {}};
}

HBITMAP loadFittedPicture(HMODULE module, int resourceId, const char* resourceType, int boxWidth,
                          int boxHeight) {
  const ResourceBytes picture = findResourceBytes(module, resourceId, resourceType);
  if (picture.state != ResourceBytes::State::Loaded) return nullptr;
  const ScopedBitmap source(decodePicture(picture.bytes.data(), picture.bytes.size()));
  return source ? fitBitmapToBox(source.get(), boxWidth, boxHeight) : nullptr;
}

}  // namespace mirvo
