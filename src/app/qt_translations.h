#pragma once
// Qt's own texts (standard buttons, the file dialog) in the interface language.

#include <QString>

// Installs Qt's translation for a language code ("nl", "fr") in place of any installed
// before; English, an empty code or a language Qt has no file for leaves Qt's own English.
// Returns whether a translation is in force.
bool InstallQtTranslations(const QString& language);
