#pragma once
// The error handling the decodes through libjpeg share: a fatal error jumps back to the
// caller's set point, and the warnings that mean damaged data are counted.

#include <cstdio>

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

#include <csetjmp>
#include <cstddef>

namespace imaging {

struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  // The data being decoded, where the bytes a warning counts are looked at.
  const unsigned char* data = nullptr;
  size_t size = 0;
};

inline void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

inline void Quiet(j_common_ptr, int) {}

// Stray bytes between the last scan's coded data and the end marker that leave the
// picture whole: padding, one byte value repeated (the zeros some cameras and editors
// pad a scan or a file with). Measured on 2,400 scans with 40 bytes changed (colour,
// grey, four-colour, arithmetic; 300 x 200 to 1200 x 800): a scan that lost its sync
// ends its last block from 3 to over 400,000 bytes before the end marker, bytes of coded
// data that never were one value repeated; a count alone cannot tell the two apart.
// (Bytes the decoder had already taken into its bit buffer are not counted at all.)
inline bool PaddingBeforeEnd(const jpeg_decompress_struct& dec, const ErrorJump& err, int count) {
  // The counted bytes lie just before where the reading stands (at the end marker's
  // first 0xFF).
  const unsigned char* at = dec.src ? dec.src->next_input_byte : nullptr;
  if (count <= 0 || !err.data || !at || at < err.data + count || at > err.data + err.size) return false;
  const unsigned char* first = at - count;
  for (const unsigned char* b = first + 1; b < at; ++b)
    if (*b != *first) return false;
  return true;
}

// The decoder's warnings are counted: data that ends early or is damaged, whose missing
// or wrong part would be shown; padding before the end marker does not count.
inline void CountWarnings(j_common_ptr cinfo, int level) {
  jpeg_error_mgr* err = cinfo->err;
  if (level >= 0) return;
  if (err->msg_code == JWRN_EXTRANEOUS_DATA && err->msg_parm.i[1] == 0xD9 && cinfo->is_decompressor &&
      PaddingBeforeEnd(*reinterpret_cast<j_decompress_ptr>(cinfo), *reinterpret_cast<ErrorJump*>(err),
                       err->msg_parm.i[0]))
    return;
  ++err->num_warnings;
}

// Gives the decompressor of `data` the handling above; the caller sets the jump before
// it creates the decompressor.
inline void UseErrorJump(jpeg_decompress_struct& dec, ErrorJump& err, const unsigned char* data,
                         size_t size) {
  dec.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = CountWarnings;
  err.data = data;
  err.size = size;
}

}  // namespace imaging
