#pragma once
// The page-model control arrays of the main window, as the shut-down, closing an
// album and the overview builder unload them. The subsystem that owns an array
// registers it here by name; UnloadPages unloads them in the fixed order below.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace mainform {

struct PageArrayRef {
  QString name;
  std::function<int()> UBound;  // highest index in use (0: only the template)
  std::function<bool(int)> IsLoaded;
  std::function<void(int)> Unload;  // may throw or leave the element in place
};

// Contents before their containers, page frames last.
const std::vector<QString>& PageArrayOrder();

void RegisterPageArray(PageArrayRef ref);
void ClearPageArrays();  // tests
const PageArrayRef* FindPageArray(const QString& name);

// Unloads every element above 0, highest index first. Each element is tried once:
// one that will not unload now is left in place (its owner finishes the removal
// later) and never makes the loop spin. Failures go to report(index, error text).
// Returns the names of the arrays that kept an element above 0.
QStringList UnloadArrays(const std::vector<const PageArrayRef*>& arrays,
                         const std::function<void(const QString& array, int index)>& failed = {});

}  // namespace mainform
