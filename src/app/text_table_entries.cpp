/*
 * Splits the text table's plain keys by load stage. The definition list expands into one array of
 * stage-tagged entries. Each stage's list is filtered from that array once, on first use, and
 * keeps the list's order.
 */
#include "app/text_table_entries.h"

namespace {

std::vector<TextEntry> EntriesOfStage(int stage) {
  struct StagedEntry {
    int stage;
    TextEntry entry;
  };
  static const StagedEntry all[] = {
#define LANGUAGE_TEXT(stage, section, key, member) {stage, {section, key, &TextTable::member}},
#define LANGUAGE_KEY(use, section, key)
#include "app/text_keys.def"
  };
  std::vector<TextEntry> entries;
  for (const StagedEntry& s : all)
    if (s.stage == stage) entries.push_back(s.entry);
  return entries;
}

}  // namespace

const std::vector<TextEntry>& Stage1Entries() {
  static const std::vector<TextEntry> e = EntriesOfStage(1);
  return e;
}

const std::vector<TextEntry>& Stage2Entries() {
  static const std::vector<TextEntry> e = EntriesOfStage(2);
  return e;
}
