#pragma once
// The one error reporter. Each failure (number, procedure, line) is reported once
// per run: to the web service when it is reachable, else in a critical box that
// asks the user to mail it to the maker's support address.

#include <QString>

#include "platform/vb_error.h"
#include "platform/xml_doc.h"

// The maker's support address shown in the offline box (the same for every edition).
inline const QString kMakerSupportMail = QStringLiteral("support@albumstudio.example");

void HandleError(const vb::VbError& err, const QString& procedure, int line);

// Registers HandleError as the platform layer's reporter (vb::Trap reports reach it).
void InstallErrorReporter();

// The in-memory log of the failures reported in this run (root ERRORS, one ERROR each).
vb::XmlDoc& oErrorDOM();
// Empties the log (shut-down releases it; tests start afresh).
void ReleaseErrorLog();
