#pragma once
// The error handling the decodes through libjpeg share: a fatal error jumps back to the
// caller's set point, and the warnings that mean damaged data are counted.

#include <cstdio>

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

#include <csetjmp>

namespace imaging {

struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

inline void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

inline void Quiet(j_common_ptr, int) {}

// The decoder's warnings are counted: data that ends early or is damaged, whose missing
// part would come out grey. Stray bytes after the last scan leave the whole picture and
// do not count.
inline void CountWarnings(j_common_ptr cinfo, int level) {
  jpeg_error_mgr* err = cinfo->err;
  if (level >= 0 || (err->msg_code == JWRN_EXTRANEOUS_DATA && err->msg_parm.i[1] == 0xD9)) return;
  ++err->num_warnings;
}

// Gives the decompressor the handling above; the caller sets the jump before it
// creates the decompressor.
inline void UseErrorJump(jpeg_decompress_struct& dec, ErrorJump& err) {
  dec.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = CountWarnings;
}

}  // namespace imaging
