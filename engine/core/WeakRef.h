#pragma once
// A pointer to a GameObject or Component that reads as null once its target was
// destroyed, like checking a scene object against null.
#include <memory>

namespace engine {

template <typename T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* target) : ptr(target), token(target ? target->AliveToken() : nullptr) {}  // NOLINT

    T* Get() const { return (ptr && token && *token) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }

  private:
    T* ptr = nullptr;
    std::shared_ptr<bool> token;
};

}  // namespace engine
