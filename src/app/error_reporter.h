#pragma once
// The one error reporter. Each failure (number, procedure, line) is reported once
// per run: to the web service when it is reachable, else in a critical box that
// asks the user to mail it to the maker's support address.

#include <QString>

#include "platform/vb_error.h"
#include "platform/xml_doc.h"
#include "platform/xml_strict.h"

// The maker's support address shown in the offline box (the same for every edition).
inline const QString kMakerSupportMail = QStringLiteral("support@albumstudio.example");

void HandleError(const vb::VbError& err, const QString& procedure, int line);

// Registers HandleError as the platform layer's reporter (vb::Trap reports reach it).
void InstallErrorReporter();

// The in-memory log of the failures reported in this run (root ERRORS, one ERROR each).
vb::XmlDoc& oErrorDOM();
// Records in the log why a reply of the web service was not read, as a REFUSED element
// after the failures: the procedure that read it (SUB), where the reader stopped in it
// (LINE, COLUMN) and what it found there (REASON). The service's reply is not the
// program's failure: it is neither reported nor shown.
void LogRefusedReply(const QString& procedure, const vb::StrictXmlRefusal& refusal);

// Empties the log (shut-down releases it; tests start afresh).
void ReleaseErrorLog();
