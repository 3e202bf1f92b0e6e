// Qt's own texts follow the interface language.

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "app/qt_translations.h"
#include "common/test_env.h"
#include "platform/prompts.h"

// Each case installs Qt's translations for one language and reads the Yes and Cancel captions of a
// Yes/No/Cancel box; "en" reports that nothing was installed and keeps the English captions.
TEST(QtTranslations, StandardButtonsSpeakTheInterfaceLanguage) {
  struct Case {
    const char* language;
    bool translated;
    const char* yes;
    const char* cancel;
  } cases[] = {
      {"nl", true, "&Ja", "Annuleren"}, {"fr", true, "&Oui", "Annuler"}, {"en", false, "&Yes", "Cancel"}};
  for (const Case& c : cases) {
    // The language is streamed after each check so that a failure names its case.
    EXPECT_EQ(InstallQtTranslations(c.language), c.translated) << c.language;
    testenv::LookAtMessageBox(vb::vbYesNoCancel, [&](QMessageBox& box) {
      EXPECT_EQ(box.button(QMessageBox::Yes)->text(), c.yes) << c.language;
      EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), c.cancel) << c.language;
    });
  }
}
