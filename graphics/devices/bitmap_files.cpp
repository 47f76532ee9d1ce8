// Bitmap files of a graph.
#include "graphics/devices/bitmap_files.h"

#include <cairo.h>
#include <gif_lib.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "graphics/devices/cairo_device.h"
#include "graphics/devices/cairo_streams.h"
#include "graphics/devices/graph_libraries.h"

namespace zota {

namespace {

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void JpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1);
}

// The rows as RGB triples; the rows outlive the longjmp, so they are made before it is set.
bool WriteJpeg(const std::vector<unsigned char>& rgb, int width, int height, FILE* out) {
  jpeg_compress_struct info;
  JpegFailure failure;
  info.err = Jpeg().jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegError;
  if (setjmp(failure.back) != 0) {
    Jpeg().jpeg_destroy_compress(&info);
    return false;
  }
  Jpeg().jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
  Jpeg().jpeg_stdio_dest(&info, out);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  Jpeg().jpeg_set_defaults(&info);
  Jpeg().jpeg_set_quality(&info, 95, TRUE);
  Jpeg().jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[size_t(info.next_scanline) * width * 3]);
    Jpeg().jpeg_write_scanlines(&info, &row, 1);
  }
  Jpeg().jpeg_finish_compress(&info);
  Jpeg().jpeg_destroy_compress(&info);
  return std::ferror(out) == 0;
}

int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  FILE* out = static_cast<FILE*>(gif->UserData);
  return int(std::fwrite(data, 1, size_t(length), out));
}

// Indexes into a palette of at most 256 colours: exact when the picture has no more, else
// a 6 x 7 x 6 colour cube.
void Palette(const std::vector<unsigned char>& rgb, std::vector<GifColorType>& colours,
             std::vector<GifByteType>& indexes) {
  std::unordered_map<uint32_t, int> seen;
  const size_t pixels = rgb.size() / 3;
  indexes.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t key = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    auto found = seen.find(key);
    if (found == seen.end()) {
      if (seen.size() == 256) {
        seen.clear();
        break;
      }
      found = seen.emplace(key, int(colours.size())).first;
      colours.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
    }
    indexes[i] = GifByteType(found->second);
  }
  if (!seen.empty() || pixels == 0) return;
  colours.clear();
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 7; ++g) {
      for (int b = 0; b < 6; ++b) {
        colours.push_back({GifByteType(r * 51), GifByteType(g * 255 / 6), GifByteType(b * 51)});
      }
    }
  }
  for (size_t i = 0; i < pixels; ++i) {
    const int r = (rgb[3 * i] * 5 + 127) / 255, g = (rgb[3 * i + 1] * 6 + 127) / 255,
              b = (rgb[3 * i + 2] * 5 + 127) / 255;
    indexes[i] = GifByteType((r * 7 + g) * 6 + b);
  }
}

bool WriteGif(const std::vector<unsigned char>& rgb, int width, int height, FILE* out) {
  std::vector<GifColorType> colours;
  std::vector<GifByteType> indexes;
  Palette(rgb, colours, indexes);
  // A colour map's size is a power of two.
  int size = 2;
  while (size < int(colours.size())) size *= 2;
  colours.resize(size_t(size), GifColorType{0, 0, 0});
  int status = 0;
  GifFileType* gif = Gif().EGifOpen(out, GifWrite, &status);
  if (gif == nullptr) return false;
  ColorMapObject* map = Gif().GifMakeMapObject(size, colours.data());
  bool ok = map != nullptr && Gif().EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
            Gif().EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y) {
    ok = Gif().EGifPutLine(gif, &indexes[size_t(y) * width], width) == GIF_OK;
  }
  if (map != nullptr) Gif().GifFreeMapObject(map);
  ok = Gif().EGifCloseFile(gif, &status) == GIF_OK && ok;
  return ok && std::ferror(out) == 0;
}

void PutBig32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

bool WriteChunk(FILE* out, const char* type, const unsigned char* data, size_t length) {
  std::vector<unsigned char> head;
  PutBig32(head, uint32_t(length));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (length > 0) crc = crc32(crc, data, uInt(length));
  std::vector<unsigned char> tail;
  PutBig32(tail, uint32_t(crc));
  return std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
         (length == 0 || std::fwrite(data, 1, length, out) == length) &&
         std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

// What a run of bitmaps reuses from one to the next on a thread: the pixels (up to a size)
// and the compressor's state. Graphs are written one after another, and having the system
// make fresh pages for every graph's few megabytes was a seventh of a run of them.
class BitmapScratch {
 public:
  ~BitmapScratch() {
    if (deflating_) deflateEnd(&z_);
  }
  // Pixels for bytes, cleared to zero as a new surface's are; null when refused.
  unsigned char* Pixels(size_t bytes) {
    if (bytes > kKeptBytes) {
      once_.reset(new (std::nothrow) unsigned char[bytes]());
      return once_.get();
    }
    if (bytes > size_) {
      kept_.reset(new (std::nothrow) unsigned char[bytes]);
      size_ = kept_ != nullptr ? bytes : 0;
      if (kept_ == nullptr) return nullptr;
    }
    std::memset(kept_.get(), 0, bytes);
    return kept_.get();
  }
  void Done() { once_.reset(); }
  // The compressor at the start of a stream; null when it cannot be made.
  z_stream* Compressor() {
    if (deflating_) return deflateReset(&z_) == Z_OK ? &z_ : nullptr;
    z_ = z_stream{};
    deflating_ = deflateInit2(&z_, 1, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK;
    return deflating_ ? &z_ : nullptr;
  }

 private:
  static constexpr size_t kKeptBytes = size_t(32) << 20;
  std::unique_ptr<unsigned char[]> kept_, once_;
  size_t size_ = 0;
  z_stream z_{};
  bool deflating_ = false;
};

BitmapScratch& Scratch() {
  thread_local BitmapScratch scratch;
  return scratch;
}

}  // namespace

// Every row takes the Up filter (a graph's rows mostly repeat the one above) and the
// compressor its fastest level on runs, which is what graphs are made of; a PNG is then
// written in a few milliseconds rather than deflated at length for a few per cent.
bool WritePng(const unsigned char* data, int stride, int width, int height, FILE* out) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBig32(header, uint32_t(width));
  PutBig32(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
  if (std::fwrite(kSignature, 1, 8, out) != 8 || !WriteChunk(out, "IHDR", header.data(), header.size()))
    return false;
  z_stream* compressor = Scratch().Compressor();
  if (compressor == nullptr) return false;
  z_stream& z = *compressor;
  const size_t rowBytes = size_t(width) * 3 + 1;
  std::vector<unsigned char> row(rowBytes), previous(rowBytes, 0), filtered(rowBytes), chunk(1 << 16);
  z.next_out = chunk.data();
  z.avail_out = uInt(chunk.size());
  bool ok = true;
  for (int y = 0; ok && y <= height; ++y) {
    const bool last = y == height;
    if (!last) {
      const uint32_t* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      row[0] = 2;
      for (int x = 0; x < width; ++x) {
        unsigned char* p = &row[1 + size_t(x) * 3];
        p[0] = (pixels[x] >> 16) & 0xFF;
        p[1] = (pixels[x] >> 8) & 0xFF;
        p[2] = pixels[x] & 0xFF;
      }
      // Up: each byte less the one above it; the raw row is kept for the next.
      filtered[0] = 2;
      for (size_t i = 1; i < rowBytes; ++i) filtered[i] = uint8_t(row[i] - previous[i]);
      previous.swap(row);
      z.next_in = filtered.data();
      z.avail_in = uInt(rowBytes);
      while (ok && z.avail_in > 0) {
        ok = deflate(&z, Z_NO_FLUSH) != Z_STREAM_ERROR;
        if (z.avail_out == 0) {
          ok = ok && WriteChunk(out, "IDAT", chunk.data(), chunk.size());
          z.next_out = chunk.data();
          z.avail_out = uInt(chunk.size());
        }
      }
      continue;
    }
    for (int status = Z_OK; ok && status != Z_STREAM_END;) {
      status = deflate(&z, Z_FINISH);
      ok = status != Z_STREAM_ERROR;
      const size_t used = chunk.size() - z.avail_out;
      if (used > 0 && (z.avail_out == 0 || status == Z_STREAM_END)) {
        ok = ok && WriteChunk(out, "IDAT", chunk.data(), used);
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
      }
    }
  }
  return ok && WriteChunk(out, "IEND", nullptr, 0) && std::ferror(out) == 0;
}

bool WriteBitmap(GraphSource& source, int width, int height, double pixelsPerInch,
                 BitmapKind kind, FILE* out) {
  if (width < kSmallestBitmapSide || height < kSmallestBitmapSide || width > kLargestBitmapSide ||
      height > kLargestBitmapSide) {
    return false;
  }
  const int stride = Drawing().cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  unsigned char* pixels = stride > 0 ? Scratch().Pixels(size_t(stride) * size_t(height)) : nullptr;
  if (pixels == nullptr) return false;
  cairo_surface_t* surface =
      Drawing().cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, stride);
  if (Drawing().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Drawing().cairo_surface_destroy(surface);
    Scratch().Done();
    return false;
  }
  cairo_t* cr = Drawing().cairo_create(surface);
  if (kind == BitmapKind::kGif) Drawing().cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  {
    CairoPlayer player(cr, width, height, pixelsPerInch / 72, true);
    player.deviceMode = GENERALMODE{1};  // no screen to ask: bitmaps are in colour
    GraphRenderer(&player, &source).Play();
    source.player = nullptr;
  }
  Drawing().cairo_destroy(cr);
  Drawing().cairo_surface_flush(surface);
  bool ok = false;
  if (kind == BitmapKind::kPng) {
    ok = WritePng(Drawing().cairo_image_surface_get_data(surface),
                  Drawing().cairo_image_surface_get_stride(surface), width, height, out);
  } else {
    const unsigned char* data = Drawing().cairo_image_surface_get_data(surface);
    const int stride = Drawing().cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < width; ++x) {
        unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
        p[0] = (row[x] >> 16) & 0xFF;
        p[1] = (row[x] >> 8) & 0xFF;
        p[2] = row[x] & 0xFF;
      }
    }
    ok = kind == BitmapKind::kJpeg ? WriteJpeg(rgb, width, height, out) : WriteGif(rgb, width, height, out);
  }
  Drawing().cairo_surface_destroy(surface);
  Scratch().Done();
  return ok;
}

}  // namespace zota
