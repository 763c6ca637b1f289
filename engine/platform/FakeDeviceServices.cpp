#include "engine/platform/FakeDeviceServices.h"

namespace engine {

FakeDeviceServices::FakeDeviceServices()
    : now(std::chrono::sys_days{std::chrono::year{2025} / 1 / 15} + std::chrono::hours{10}) {}

}  // namespace engine
