#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lx {

// The states a colour resource may distinguish, in the order the resources list them.
enum class TlxStyleState : std::uint8_t { Normal, Hot, HotDown, HotSelected, Selected, Focused };

// A set of states, one bit per state in declaration order.
class TlxStyleStates {
 public:
  constexpr TlxStyleStates() = default;
  constexpr void Include(TlxStyleState s) { bits_ |= Bit(s); }
  constexpr bool Contains(TlxStyleState s) const { return (bits_ & Bit(s)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TlxStyleStates&) const = default;

 private:
  static constexpr std::uint8_t Bit(TlxStyleState s) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(s));
  }
  std::uint8_t bits_ = 0;
};

inline constexpr TlxStyleState kAllStyleStates[] = {
    TlxStyleState::Normal,      TlxStyleState::Hot,      TlxStyleState::HotDown,
    TlxStyleState::HotSelected, TlxStyleState::Selected, TlxStyleState::Focused};

// "normal", "hot", "hotdown", "hotselected", "selected", "focused".
std::string_view StyleStateName(TlxStyleState state);
std::optional<TlxStyleState> StyleStateFromName(std::string_view name);

}  // namespace lx
