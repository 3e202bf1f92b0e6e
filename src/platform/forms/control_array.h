#pragma once
// ControlArray<T>: a control array whose element 0 is the design-time template.
//
//   ControlArray<Frame> frmPicPage{"frmPicPage", picPages};   // makes element 0
//   frmPicPage.Load(i);            // a hidden copy of element 0's current state
//   frmPicPage[i].Move(l, t, w, h);
//   frmPicPage[i].Visible(true);
//   frmPicPage.Events().MouseDown = [](int Index, int Button, int Shift, float X, float Y) {...};
//   frmPicPage.Unload(i);
//
// Loading a loaded index raises error 360, using or unloading an element that is not
// loaded raises 340, unloading element 0 raises 362. IsLoaded is O(1); iteration
// visits the loaded elements (template included) in ascending index order.
// An element unloaded by one of its own events (a menu command run from its press)
// is gone from the array at once and freed when that event is done.

#include <QString>

#include <cstdint>
#include <vector>

#include "platform/forms/control.h"
#include "platform/vb_error.h"

namespace vb {

class ContainerWidget;
void DeliverShowRequests();

template <class T>
class ControlArray : public ControlArrayBase {
 public:
  ControlArray(const QString& name, ContainerWidget* container) : name_(name) {
    T* t = new T(name, container);
    Attach(t, 0);
  }
  ~ControlArray() override {
    // Elements go before the template, highest index first.
    for (int i = UBound(); i >= 0; --i) Destroy(i);
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  const QString& Name() const { return name_; }
  T& operator[](int i) const { return *Get(i); }
  T& operator()(int i) const { return *Get(i); }
  // The template; error 91 once it died with its container.
  T* Template() const {
    if (!slots_[0]) Raise(ErrObjectNotSet);
    return slots_[0];
  }
  ControlEvents& Events() const { return Template()->Events(); }

  bool IsLoaded(int i) const override {
    return i >= 0 && i < int(slots_.size()) && slots_[size_t(i)] != nullptr;
  }
  // Loaded elements, template included.
  int Count() const { return count_; }
  int UBound() const { return ubound_; }
  int LBound() const { return 0; }

  T& Load(int i) {
    if (i < 0 || i > 32767) Raise(ErrSubscript);
    if (IsLoaded(i)) Raise(ErrAlreadyLoaded);
    T* tmpl = Template();
    Control::ConstructHidden() = true;
    T* e;
    try {
      e = new T(name_, tmpl->Container());
    } catch (...) {
      Control::ConstructHidden() = false;
      throw;
    }
    Control::ConstructHidden() = false;
    e->CopyFrom(*tmpl);
    Attach(e, i);
    return *e;
  }
  void Unload(int i) {
    if (i == 0) Raise(ErrCannotUnloadDesign);
    if (!IsLoaded(i)) Raise(ErrElementMissing);
    Destroy(i);
  }
  void UnloadIndex(int index) override { Unload(index); }

  class iterator {
   public:
    iterator(const ControlArray* a, int i) : a_(a), i_(i) { Skip(); }
    T& operator*() const { return *a_->slots_[size_t(i_)]; }
    T* operator->() const { return a_->slots_[size_t(i_)]; }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ <= a_->ubound_ && !a_->slots_[size_t(i_)]) ++i_;
    }
    const ControlArray* a_;
    int i_;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, ubound_ + 1); }

 private:
  T* Get(int i) const {
    if (!IsLoaded(i)) Raise(ErrElementMissing);
    return slots_[size_t(i)];
  }
  void Attach(T* e, int i) {
    if (size_t(i) >= slots_.size()) slots_.resize(size_t(i) + 1 + slots_.size() / 2, nullptr);
    slots_[size_t(i)] = e;
    static_cast<Control*>(e)->index_ = i;
    static_cast<Control*>(e)->array_ = this;
    ++count_;
    if (i > ubound_) ubound_ = i;
  }
  void Destroy(int i) {
    T* e = slots_[size_t(i)];
    if (!e) return;
    Forget(i);
    static_cast<Control*>(e)->array_ = nullptr;
    if (static_cast<Control*>(e)->IsWindowed()) DeliverShowRequests();
    DisposeControl(e);
  }
  void Forget(int i) override {
    if (!IsLoaded(i)) return;
    slots_[size_t(i)] = nullptr;
    --count_;
    while (ubound_ > 0 && !slots_[size_t(ubound_)]) --ubound_;
  }

  QString name_;
  std::vector<T*> slots_;
  int count_ = 0;
  int ubound_ = 0;
};

}  // namespace vb
