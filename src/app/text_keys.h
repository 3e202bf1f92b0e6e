#pragma once
// Every (section, key) the language file Text.ini holds, as text_keys.def lists them:
// the keys of the text table and the keys read when their text is shown. Language
// files are checked against this list.

#include <QString>

#include <vector>

struct TextKey {
  QString section;  // "" for the partner's own section
  QString key;
  bool partnerSection;  // the section whose name is the partner code ("Partner" / "sPartner")
  bool readAtUse;       // read when its text is shown rather than kept in the text table
};

const std::vector<TextKey>& AllLanguageKeys();

// Keys of the partner's section that configure the web service and the order server.
inline constexpr const char* kKeyWebService = "sWebService";        // web-service endpoint address
inline constexpr const char* kKeyOrderHost = "sOrderHost";          // host name of the order FTP server
inline constexpr const char* kKeyOrderPort = "sOrderPort";          // its port; "" means 21
inline constexpr const char* kKeyOrderUser = "sOrderUser";          // the order account
inline constexpr const char* kKeyOrderPassword = "sOrderPassword";  // its password (never logged or shown)
