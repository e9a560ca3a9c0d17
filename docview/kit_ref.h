// Holds one object that the document kit handed out and gives it back with its release() when the
// holder goes, on every path:
//
//   KitRef<embed::Location> location(document->getLocationFromPagePosition(page));
//   if (location) renderer->navigateToLocation(location.get());
#pragma once

template <typename T>
class KitRef {
 public:
  explicit KitRef(T* object) : object_(object) {}
  ~KitRef() {
    if (object_ != nullptr) object_->release();
  }
  KitRef(const KitRef&) = delete;
  KitRef& operator=(const KitRef&) = delete;

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};
