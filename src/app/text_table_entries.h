#pragma once
// The plain keys of the text table (one key, one variable) per load stage, in load
// order, as text_keys.def lists them. Joined texts are built in text_table.cpp.

#include <vector>

#include "app/text_table.h"

struct TextEntry {
  const char* section;
  const char* key;
  QString TextTable::*member;
};

const std::vector<TextEntry>& Stage1Entries();
const std::vector<TextEntry>& Stage2Entries();
