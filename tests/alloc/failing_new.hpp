#ifndef KORTEST_FAILING_NEW_HPP
#define KORTEST_FAILING_NEW_HPP

namespace kortest {

// The nth allocation from now fails with std::bad_alloc; 0 turns it off.
void failAllocation(long nth);
// Whether the chosen allocation has come and failed.
bool allocationFailed();

}  // namespace kortest

#endif
