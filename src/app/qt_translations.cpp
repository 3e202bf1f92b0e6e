/*
 * Swaps Qt's own translator. The one kept from an earlier call is removed first, then the qtbase
 * file for the language is loaded from Qt's translations folder and kept installed.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

bool InstallQtTranslations(const QString& language) {
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  // The earlier translation is already gone at this point, so "en" or "" brings back Qt's English.
  if (language.isEmpty() || language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLatin1String("qtbase_") + language.toLower(),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}
