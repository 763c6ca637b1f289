/*
 * Each change first records the variable's prior state, and the destructor undoes those records
 * when the guard goes out of scope.
 */
#pragma once
// Sets environment variables for one test and puts the old values back after.
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

class EnvGuard {
  public:
    EnvGuard() = default;
    ~EnvGuard() {
        // Newest first, so a variable set twice ends at its original value: 1, set to 2 then 3,
        // goes back to 2, then 1.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    // nullptr unsets the variable.
    void Set(const std::string& name, const char* value) {
        const char* old = ::getenv(name.c_str());
        // Copied before the change, which may invalidate the pointer from getenv; nullopt means
        // unset, unlike an empty value.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace enginetest
