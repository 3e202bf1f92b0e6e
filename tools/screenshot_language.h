#pragma once
// The interface language of a screenshot tool run in the tests' environment:
//   SCREENSHOT_LANGUAGE=nl DECOR_SCREENSHOTS=docs build/bin/decor_screenshots
// (en, nl or fr; English when unset). The language file becomes the program folder's
// Text.ini, Qt's own texts follow it, and the pictures' names end in "_nl" or "_fr".

#include <QString>

#include "app/qt_translations.h"
#include "common/test_env.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

// Installs the language and returns the ending of the pictures' names ("" in English).
inline QString UseScreenshotLanguage() {
  const QString lang = qEnvironmentVariable("SCREENSHOT_LANGUAGE", QStringLiteral("en"));
  testenv::WriteFile(vb::ProgramFile("Text.ini"),
                     testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + lang + ".ini"));
  vb::ClearIniCache();
  InstallQtTranslations(lang);
  return lang == "en" ? QString() : "_" + lang;
}
