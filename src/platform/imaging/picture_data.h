#pragma once
// What a picture file's data must hold, judged without decoding its pixels: how much
// coded data a JPEG has, and whether a GIF's or a BMP's data gives as much as its
// headers say (their readers pad a file that ends early without a word).

#include <QByteArray>
#include <QIODevice>

namespace imaging {

// The bytes of JPEG data from its first scan header on (the entropy-coded data and what
// follows it); the whole size when no scan header is found where the segments lead;
// -1 for an arithmetic-coded frame.
qint64 JpegCodedBytes(const QByteArray& data);

// True when the file (read from its position on, which is kept) is a GIF whose first
// picture's data gives fewer pixels than its size or ends without its end code, or a
// BMP shorter than its pixel rows need, each known by its signature. A file of another
// kind, or whose headers cannot be followed, is left to its reader.
bool CutShort(QIODevice& file);

}  // namespace imaging
