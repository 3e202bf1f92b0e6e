/*
 * Keeps a process-wide list of the open editors: each OpenEditor adds its own address when made
 * and removes it when destroyed. The gate functions scan this list in opening order and stop at
 * the first editor that the gate names.
 */
#include "album/editor_gate.h"

#include <algorithm>
#include <vector>

#include "album/album_state.h"

namespace album {
namespace {

std::vector<const OpenEditor*>& List() {
  static std::vector<const OpenEditor*> open;
  return open;
}

bool Stops(Gate gate, const OpenEditor& e) {
  // Any open editor stops Elements; PictureEditor is stopped only by a picture editor that holds a
  // picture.
  return gate == Gate::Elements || (e.kind == Editor::Picture && !e.vacant);
}

const OpenEditor* Stopping(Gate gate) {
  for (const OpenEditor* e : List())
    if (Stops(gate, *e)) return e;
  return nullptr;
}

}  // namespace

OpenEditor::OpenEditor(Editor k, vb::XmlNode e, QObject* w) : kind(k), element(std::move(e)), window(w) {
  List().push_back(this);
}

OpenEditor::~OpenEditor() {
  std::erase(List(), this);
}

bool EditorOpen(Editor kind) {
  return std::any_of(List().begin(), List().end(), [&](const OpenEditor* e) { return e->kind == kind; });
}

bool EditorOpen(Gate gate) {
  return Stopping(gate) != nullptr;
}

Answer RefuseWhileEditorOpen(Gate gate) {
  const OpenEditor* e = Stopping(gate);
  if (!e) return {};
  if (gate == Gate::Elements) return Say(Said::CloseEditorFirst);
  Answer inUse = Say(Said::EditorInUse);
  inUse.window = e->window;  // the entry may go while the message shows
  return inUse;
}

}  // namespace album
