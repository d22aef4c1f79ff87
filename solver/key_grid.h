// The key grid: 8 columns by 8 rows of key positions, what each position
// shows, and the ladder order in which the keys' A/D counts rise.
//
// Position index i (0 .. 63) runs along the display rows from the top-left:
// display row i / 8 (0 at the top), column i % 8 (0 at the left). The ladder
// counts rows from the bottom, so the key at column c and row r from the bottom
// has the index (7 - r) * 8 + c. Ladder order is column by column from the
// left, each column from the bottom row up: the order of rising pull-down
// resistance along a well-made ladder.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tanzo {

inline constexpr int64_t kGridSide = 8;
inline constexpr int64_t kKeyPositions = kGridSide * kGridSide;

// --- positions -----------------------------------------------------------------

inline constexpr int64_t KeyIndex(int64_t rowFromBottom, int64_t column) {
  return (kGridSide - 1 - rowFromBottom) * kGridSide + column;
}
inline constexpr int64_t DisplayRowOf(int64_t index) { return index / kGridSide; }
inline constexpr int64_t ColumnOf(int64_t index) { return index % kGridSide; }
inline constexpr int64_t RowFromBottomOf(int64_t index) {
  return kGridSide - 1 - DisplayRowOf(index);
}

// Whether position i lies in the block of the bottom `rows` rows by the left
// `columns` columns.
inline constexpr bool InKeyBlock(int64_t index, int64_t rows, int64_t columns) {
  return RowFromBottomOf(index) < rows && ColumnOf(index) < columns;
}

// The number of columns (rows) a block spans whose largest column (row) index
// is `largest`, kept on the grid whatever `largest` holds: 1 .. 8.
inline constexpr int64_t ExtentOf(int64_t largest) {
  return std::clamp<int64_t>(largest, 0, kGridSide - 1) + 1;
}

// --- ladder order --------------------------------------------------------------

// Positions in ladder order; a block of the grid may hold fewer than 64.
struct LadderPositions {
  std::array<int64_t, kKeyPositions> index{};
  size_t count = 0;
  constexpr const int64_t* begin() const { return index.data(); }
  constexpr const int64_t* end() const { return index.data() + count; }
  constexpr size_t size() const { return count; }
  constexpr int64_t operator[](size_t n) const { return index[n]; }
  constexpr int64_t back() const { return index[count - 1]; }
  constexpr void push_back(int64_t i) { index[count++] = i; }
};

// The positions of the block of the left `columns` columns by the bottom
// `rows` rows (each clamped to 0 .. 8) in ladder order.
inline constexpr LadderPositions LadderOrderOfBlock(int64_t columns, int64_t rows) {
  const int64_t c1 = std::clamp<int64_t>(columns, 0, kGridSide);
  const int64_t r1 = std::clamp<int64_t>(rows, 0, kGridSide);
  LadderPositions order;
  for (int64_t c = 0; c < c1; ++c) {
    for (int64_t r = 0; r < r1; ++r) {
      order.push_back(KeyIndex(r, c));
    }
  }
  return order;
}

// All 64 positions in ladder order.
inline constexpr LadderPositions LadderOrder() { return LadderOrderOfBlock(kGridSide, kGridSide); }

// --- what the positions show ---------------------------------------------------

enum class KeyState : uint8_t {
  Empty,   // no key
  Key,     // a key
  Marked,  // a key whose band overlaps another key's
  Other,   // any other picture: present, but neither good nor overlapping
};
using KeyGrid = std::array<KeyState, kKeyPositions>;

inline constexpr bool IsPresent(KeyState s) { return s != KeyState::Empty; }

// The keys of a fresh window: columns 0 and 1 of the three bottom rows.
inline constexpr int64_t kDefaultKeys[] = {40, 41, 48, 49, 56, 57};

// The grid of a fresh window: kDefaultKeys present, every other place empty.
inline constexpr KeyGrid DefaultKeyGrid() {
  KeyGrid keys{};
  keys.fill(KeyState::Empty);
  for (int64_t index : kDefaultKeys) {
    keys[static_cast<size_t>(index)] = KeyState::Key;
  }
  return keys;
}

}  // namespace tanzo
