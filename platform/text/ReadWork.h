#pragma once
// The work a file reader does, counted in steps: a line it reads, a key it looks up, an item it
// compares. A reader that is handed a counter adds its steps to it (one handed none counts
// nothing), so that how its work grows with the file is a number that is the same on every
// machine. A loop of a reader counts its steps, so that a look-up that turns into a search shows
// as the work it is.
#include <cstdint>

namespace txt {

class ReadWork {
  public:
    void Add(std::uint64_t steps = 1) { steps_ += steps; }
    std::uint64_t Steps() const { return steps_; }

  private:
    std::uint64_t steps_ = 0;
};

// Adds `steps` to `work` when there is a counter.
inline void CountWork(ReadWork* work, std::uint64_t steps = 1) {
    if (work)
        work->Add(steps);
}

}  // namespace txt
