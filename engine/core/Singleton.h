#pragma once
// The `instance` rule of managers, written once.
//
//   class AudioManager : public PersistentSingleton<AudioManager> {
//   public:
//       static constexpr std::string_view duplicateMessage = "AudioManager already exists, destory
//       object";
//   };
//
// PersistentSingleton: the first copy becomes `instance` and moves to the persistent
//   root (it survives scene loads); a later copy logs T::duplicateMessage (when not
//   empty) and destroys its own object, before its Awake runs.
// ReplacingSingleton: every new copy becomes `instance` and survives scene loads.
// SceneSingleton: a screen or presenter of one scene; the newest copy is `instance`.
// `instance` is cleared when that copy is destroyed. Required<T> below is the checked
// way to a manager that must be there.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
template <typename T>
constexpr std::string_view DuplicateMessageOf() {
    if constexpr (requires { T::duplicateMessage; })
        return T::duplicateMessage;
    else
        return {};
}
template <typename T>
constexpr LogLevel DuplicateLevelOf() {
    if constexpr (requires { T::duplicateLevel; })
        return T::duplicateLevel;
    else
        return LogLevel::Info;
}
}  // namespace detail

template <typename T>
class PersistentSingleton : public Behaviour {
  public:
    inline static T* instance = nullptr;

  protected:
    bool PreAwake() override {
        if (instance && instance != this) {
            constexpr auto message = detail::DuplicateMessageOf<T>();
            if (!message.empty()) {
                switch (detail::DuplicateLevelOf<T>()) {
                    case LogLevel::Info:
                        LogInfo(message);
                        break;
                    case LogLevel::Warning:
                        LogWarning(message);
                        break;
                    case LogLevel::Error:
                        LogError(message);
                        break;
                }
            }
            GetWorld().Destroy(&Object());
            return false;
        }
        instance = static_cast<T*>(this);
        GetWorld().DontDestroyOnLoad(&Object());
        return true;
    }
    ~PersistentSingleton() override {
        if (instance == this) instance = nullptr;
    }
};

template <typename T>
class ReplacingSingleton : public Behaviour {
  public:
    inline static T* instance = nullptr;

  protected:
    bool PreAwake() override {
        instance = static_cast<T*>(this);
        GetWorld().DontDestroyOnLoad(&Object());
        return true;
    }
    ~ReplacingSingleton() override {
        if (instance == this) instance = nullptr;
    }
};

template <typename T>
class SceneSingleton : public Behaviour {
  public:
    inline static T* instance = nullptr;

  protected:
    bool PreAwake() override {
        instance = static_cast<T*>(this);
        return true;
    }
    ~SceneSingleton() override {
        if (instance == this) instance = nullptr;
    }
};

// A manager the caller cannot work without (the save store): its `instance`. A scene
// built without one is a mistake; the caller is told so by `missing`, logged as an
// error ("DataInventory: no PlayerPrefManager, the wallet is empty"), and gets null,
// so that it skips its work instead of crashing. Managers that a scene may well lack
// (the presenters) are checked in place: `if (X::instance) X::instance->...`.
template <typename T>
T* Required(std::string_view missing) {
    if (!T::instance) LogError(missing);
    return T::instance;
}

}  // namespace engine
