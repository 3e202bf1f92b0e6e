#include "app/text_keys.h"

namespace {

// How a key without a member of its own is read (text_keys.def).
constexpr bool Joined = false;
constexpr bool AtUse = true;

TextKey Key(const char* section, const char* key, bool readAtUse) {
  return {QString::fromLatin1(section), QString::fromLatin1(key), *section == '\0', readAtUse};
}

}  // namespace

const std::vector<TextKey>& AllLanguageKeys() {
  static const std::vector<TextKey> keys = {
#define LANGUAGE_TEXT(stage, section, key, member) Key(section, key, false),
#define LANGUAGE_KEY(use, section, key) Key(section, key, use),
#include "app/text_keys.def"
  };
  return keys;
}
