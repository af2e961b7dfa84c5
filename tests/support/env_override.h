/*
 * Remembers a variable's prior state on its first change and restores it on destruction, so the
 * object must outlive the code that reads the changed environment.
 */
#pragma once
// Sets environment variables for one test and puts them back afterwards.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace test {

class EnvOverride {
 public:
  EnvOverride() = default;
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;
  /// value nullptr unsets name.
  void set(const char* name, const char* value) {
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      // Copied into a string before the change below, which may invalidate getenv's pointer;
      // nullopt records an unset variable, distinct from an empty one.
      saved_.emplace(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace test
