/*
 * Reads the album document's shape for the checks and writes attribute defaults and background
 * names back into it. ShapeOfDocument walks the root's PAGE children and counts four element kinds
 * per page. The local Default helper fills an attribute that is missing or empty, and both default
 * setters use it. ResolveBackground looks for the named file, and when it is not found it rewrites
 * BACKGROUND to a fallback name before searching again.
 */
#include "overview/overview_doc.h"

#include "album/album_rules.h"
#include "platform/fs_util.h"

namespace overview {

AlbumShape ShapeOfDocument(const vb::XmlDoc& doc) {
  AlbumShape s;
  vb::XmlNode root = doc.root();
  // A document without a root gives a shape with an empty rootName and no pages.
  if (!root) return s;
  s.rootName = root.name();
  for (const vb::XmlNode& page : root.children(QStringLiteral("PAGE"))) {
    PageCounts pc;
    pc.nr = page.attr(QStringLiteral("NR"));
    // Children with any other name are skipped, so they add to none of the four counts.
    for (const vb::XmlNode& e : page.children()) {
      const QString n = e.name();
      if (n == QLatin1String("PICTURE"))
        ++pc.pictures;
      else if (n == QLatin1String("TEXT"))
        ++pc.texts;
      else if (n == QLatin1String("FIXED_PICTURE"))
        ++pc.fixedPictures;
      else if (n == QLatin1String("FIXED_TEXT"))
        ++pc.fixedTexts;
    }
    s.pages.push_back(pc);
  }
  return s;
}

namespace {

void Default(vb::XmlNode e, const char* name, const QString& value) {
  const QString n = QString::fromLatin1(name);
  // A present but empty attribute is treated as missing; any non-empty value, such as "0", is
  // kept.
  if (e.attr(n).isEmpty()) e.setAttr(n, value);
}

}  // namespace

void ApplyTextDefaults(vb::XmlNode text, const TextDefaults& d) {
  Default(text, "FONT", d.font);
  Default(text, "SIZE", d.size);
  Default(text, "HALIGN", QStringLiteral("CENTER"));
  Default(text, "ROTATION", QStringLiteral("0"));
  Default(text, "UNDERLINE", QStringLiteral("0"));
}

void ApplyPictureDefaults(vb::XmlNode picture) {
  Default(picture, "BORDERWIDTH", QStringLiteral("0.0"));
}

QString ResolveBackground(vb::XmlNode element, const QStringList& libraryFolders, const QString& albumFolder,
                          const QString& defaultName) {
  const QString attr = QStringLiteral("BACKGROUND");
  auto find = [&](const QString& name) -> QString {
    // A name that is not plain yields "" before any FileExists call, so the fallback is used
    // instead.
    if (!album::IsPlainFileName(name)) return {};
    if (!albumFolder.isEmpty() && vb::FileExists(albumFolder + name)) return albumFolder + name;
    for (const QString& library : libraryFolders)
      if (vb::FileExists(library + name)) return library + name;
    return {};
  };
  QString name = element.attr(attr);
  // With no BACKGROUND, or an empty one, the attribute is left untouched and nothing is searched.
  if (name.isEmpty()) return {};
  QString path = find(name);
  if (path.isEmpty()) {
    // The attribute is rewritten before the second search, so it holds defaultName even when that
    // file is not found either and "" is returned.
    element.setAttr(attr, defaultName);
    path = find(defaultName);
  }
  return path;
}

}  // namespace overview
