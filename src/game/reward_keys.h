#pragma once
// The preference keys and values of the advert-funded rewards: the services
// store a pending reward under its key, the game manager collects and deletes
// it at the next drained ball.

#include <string_view>

namespace pl::game::reward {
inline constexpr std::string_view kExtraLife = "Extralife";
inline constexpr std::string_view kExtraLifes = "Extralifes";
inline constexpr std::string_view kExtraBall = "ExtraBall";
inline constexpr std::string_view kBallSaver = "BallSaver";
inline constexpr std::string_view kMultiplier = "Multiplier";
inline constexpr std::string_view kEnabled = "Enabled";
inline constexpr std::string_view kDisabled = "Disabled";
}  // namespace pl::game::reward
